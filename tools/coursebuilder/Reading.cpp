/*
 * Brings kana readings to one katakana form for comparison, counts morae and romanises Open JTalk
 * phonemes. readingsMatch and moraCount both go through normalisedReading, which rewrites each
 * kana by the vowel of the kana already appended, so its rewrites depend on order.
 */
#include "Reading.h"

namespace hoshi::course {

namespace {

QChar toKatakana(QChar c)
{
    const char16_t u = c.unicode();
    // Hiragana U+3041 to U+3096 lie 0x60 below the matching katakana; every other character,
    // katakana included, is returned unchanged.
    return (u >= 0x3041 && u <= 0x3096) ? QChar(char16_t(u + 0x60)) : c;
}

bool isKatakana(QChar c)
{
    const char16_t u = c.unicode();
    // Katakana letters and the long-vowel mark; anything else, such as spaces, punctuation or the
    // middle dot, is dropped by normalisedReading.
    return (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC;
}

// The vowel a katakana ends in ('a', 'i', 'u', 'e', 'o'), or 0 (ン, ッ, ー).
char vowelOf(QChar c)
{
    static const QString rows[5] = {
        QStringLiteral("アカガサザタダナハバパマヤラワァャヵヮ"),
        QStringLiteral("イキギシジチヂニヒビピミリヰィ"),
        QStringLiteral("ウクグスズツヅヌフブプムユルゥュヴッ"),
        QStringLiteral("エケゲセゼテデネヘベペメレヱェヶ"),
        QStringLiteral("オコゴソゾトドノホボポモヨロヲォョ"),
    };
    static const char vowels[5] = {'a', 'i', 'u', 'e', 'o'};
    // ッ also appears in the u row, so it is caught first.
    if (c == QChar(u'ッ'))
        return 0;
    for (int i = 0; i < 5; ++i)
        if (rows[i].contains(c))
            return vowels[i];
    return 0;
}

QChar vowelKana(char v)
{
    switch (v) {
    case 'a':
        return QChar(u'ア');
    case 'i':
        return QChar(u'イ');
    case 'u':
        return QChar(u'ウ');
    case 'e':
        return QChar(u'エ');
    case 'o':
        return QChar(u'オ');
    default:
        return QChar(u'ー');
    }
}

} // namespace

QString normalisedReading(const QString &kana)
{
    QString s;
    for (QChar c : kana) {
        c = toKatakana(c);
        if (!isKatakana(c))
            continue;
        if (c == QChar(u'ヲ'))
            c = QChar(u'オ');
        else if (c == QChar(u'ヂ'))
            c = QChar(u'ジ');
        else if (c == QChar(u'ヅ'))
            c = QChar(u'ズ');
        // The vowel is taken from the last kana after its own rewrite: in センセイ the イ follows セ (e)
        // and becomes エ; a leading ー, or one after ン, has no vowel and stays ー.
        const char previous = s.isEmpty() ? 0 : vowelOf(s.back());
        if (c == QChar(u'ー'))
            c = vowelKana(previous);
        else if (c == QChar(u'イ') && previous == 'e')
            c = QChar(u'エ');
        else if (c == QChar(u'ウ') && previous == 'o')
            c = QChar(u'オ');
        s += c;
    }
    return s;
}

bool readingsMatch(const QString &expectedKana, const QString &usedKana)
{
    const QString e = normalisedReading(expectedKana), u = normalisedReading(usedKana);
    if (e.size() != u.size())
        return false;
    for (qsizetype i = 0; i < e.size(); ++i) {
        if (e[i] == u[i])
            continue;
        // Only an expected ハ or ヘ accepts a used ワ or エ, never the reverse.
        if (e[i] == QChar(u'ハ') && u[i] == QChar(u'ワ'))
            continue;
        if (e[i] == QChar(u'ヘ') && u[i] == QChar(u'エ'))
            continue;
        return false;
    }
    return true;
}

QString katakanaOf(const QString &kana)
{
    QString s;
    for (QChar c : kana)
        s += toKatakana(c);
    return s;
}

QString romanisedPhonemes(const QStringList &phonemes)
{
    QString s;
    bool closure = false;
    for (const QString &p : phonemes) {
        if (p == QLatin1String("cl")) {
            closure = true;
            continue;
        }
        const QString r = p == QLatin1String("N") ? QStringLiteral("n") : p.toLower();
        // A closure repeats the next phoneme's first letter, or gives t before ch: cl, ch, i
        // yields tchi; cl, k, a yields kka.
        if (closure && !r.isEmpty())
            s += r.startsWith(QLatin1String("ch")) ? QChar(u't') : r.front();
        closure = false;
        s += r;
    }
    return s;
}

int moraCount(const QString &kana)
{
    static const QString small = QStringLiteral("ャュョァィゥェォ");
    int n = 0;
    // Counting the normalised form lets ー, ッ and ン count as morae: トーキョー becomes トオキョオ, and
    // without the small ョ that is 4.
    for (QChar c : normalisedReading(kana))
        if (!small.contains(c))
            ++n;
    return n;
}

} // namespace hoshi::course
