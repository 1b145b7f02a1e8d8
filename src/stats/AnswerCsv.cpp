/*
 * Writes the answer log as one CSV text built in memory, with each item's word, reading and
 * meaning filled in by a lookup function. The course lookup keeps a cache shared by every copy of
 * the returned function.
 */
#include "stats/AnswerCsv.h"

#include "content/CourseData.h"
#include "content/CourseSchema.h"
#include "content/Sql.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>

#include <memory>

namespace hoshi::stats {

namespace {

ItemTexts readItem(const QString &code)
{
    // Word codes are recognised by their prefix alone; any other code is tried as a kana, and a
    // code that is neither yields three empty texts.
    if (code.startsWith(schema::WordSoundPrefix)) {
        const std::optional<content::Word> w = content::word(code);
        if (!w)
            return {};
        // A word with no kanji form, or an empty one, is shown by its kana.
        const QString word = w->hanZi && !w->hanZi->isEmpty() ? *w->hanZi : w->jiaMing;
        return {word, w->jiaMing, w->ciYi.value_or(QString())};
    }
    if (const std::optional<content::Kana> k = content::kana(code))
        return {k->hiragana + QLatin1Char(' ') + k->katakana, k->roma, {}};
    return {};
}

} // namespace

void writeAnswersCsv(const QString &file, const QList<Answer> &answers, const ItemLookup &lookup)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // export leaves any earlier file whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw DbError(file + QStringLiteral(": ") + out.errorString());
    QByteArray text = "\xEF\xBB\xBF"
                      "item,word,reading,meaning,time,drill,right,answer_ms\r\n";
    for (const Answer &a : answers) {
        // An empty lookup function is allowed and leaves word, reading and meaning blank.
        const ItemTexts item = lookup ? lookup(a.item) : ItemTexts{};
        // Only the item and its texts pass through csvField; the time, drill name, 0/1 flag and
        // number are written as they are.
        const QStringList fields{
            csvField(a.item),
            csvField(item.word),
            csvField(item.reading),
            csvField(item.meaning),
            QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            drillName(a.drill),
            a.right ? QStringLiteral("1") : QStringLiteral("0"),
            a.answerMs >= 0 ? QString::number(a.answerMs) : QString()};
        text += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    out.write(text);
    if (!out.commit())
        throw DbError(file + QStringLiteral(": ") + out.errorString());
}

ItemLookup courseItemLookup()
{
    // The cache is held through shared_ptr, so copies of the returned function share one cache.
    // Codes not found are cached too, as empty texts.
    auto cache = std::make_shared<QHash<QString, ItemTexts>>();
    return [cache](const QString &code) {
        auto found = cache->constFind(code);
        if (found == cache->cend())
            found = cache->insert(code, readItem(code));
        // Returns a copy, so later inserts into the hash cannot invalidate what the caller holds.
        return *found;
    };
}

} // namespace hoshi::stats
