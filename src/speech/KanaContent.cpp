/*
 * Reads kana material from the Voice database: one record by code, all records of a group, and the
 * example words of a code from the Word table, each query binding its value as parameter dept1.
 * loadClip hands a sound to a player, through a file when it can and from memory otherwise.
 */
#include "speech/KanaContent.h"

#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/Query.h"

#include <QFile>

namespace hoshi::speech {

namespace {

// The field order must match KanaRecord's member order, since the record is built by aggregate
// initialisation.
KanaRecord recordOf(const Query &q)
{
    return {q.fieldText(schema::Voice::ChaXunBZ), q.fieldText(schema::Voice::PingJia),
            q.fieldText(schema::Voice::PianJia),  q.fieldText(schema::Voice::LuoMa),
            q.fieldText(schema::Voice::Type),     q.fieldBlob(schema::Voice::FaYin),
            q.fieldBlob(schema::Voice::Sound)};
}

} // namespace

// Content indexes 0, 1 and 2 map to group names; any other index gives an empty name, which
// loadKanaGroup treats as no filter.
QString kanaGroupName(int contentIndex)
{
    switch (contentIndex) {
    case 0:
        return QStringLiteral("QingYing");
    case 1:
        return QStringLiteral("ZhuoYing");
    case 2:
        return QStringLiteral("AoYing");
    default:
        return {};
    }
}

// No matching row gives nullopt; otherwise the record is read from the row the query stands on
// after opening.
std::optional<KanaRecord> loadKana(const QString &code)
{
    Query q(dbname::Voice);
    q.setSql(
        {QStringLiteral("select *"), QStringLiteral("From Voice"), QStringLiteral("Where ChaXunBZ=:dept1")});
    q.setParam(QStringLiteral("dept1"), code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return recordOf(q);
}

// An empty group adds no Where clause, so every Voice record is returned.
QVector<KanaRecord> loadKanaGroup(const QString &group)
{
    Query q(dbname::Voice);
    q.setSql({QStringLiteral("select *"), QStringLiteral("From Voice")});
    if (!group.isEmpty()) {
        q.sql() << QStringLiteral("Where Type=:dept1");
        q.setParam(QStringLiteral("dept1"), group);
    }
    q.open();
    QVector<KanaRecord> records;
    for (q.first(); !q.eof(); q.next())
        records << recordOf(q);
    return records;
}

QVector<ExampleWord> loadExamples(const QString &code)
{
    Query q(dbname::Voice);
    q.setSql(
        {QStringLiteral("select *"), QStringLiteral("From Word"), QStringLiteral("Where ChaXunBZ=:dept1")});
    q.setParam(QStringLiteral("dept1"), code);
    q.open();
    QVector<ExampleWord> words;
    for (q.first(); !q.eof(); q.next())
        words << ExampleWord{q.fieldText(schema::Word::Japanese_HanZhi),
                             q.fieldText(schema::Word::Japanese_JiaMing), q.fieldText(schema::Word::Chinese)};
    return words;
}

// Any old file is deleted first, even when the bytes are empty and nothing is loaded. Playing from
// memory is the fallback when the file cannot be opened or fully written, or the player rejects
// it.
bool loadClip(SoundPlay &player, int playerNumber, const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path))
        QFile::remove(path);
    if (bytes.isEmpty())
        return false;
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
            file.close();
            if (player.LoadSound(playerNumber, path))
                return true;
        }
    }
    return player.LoadSoundFromMemory(playerNumber, bytes);
}

} // namespace hoshi::speech
