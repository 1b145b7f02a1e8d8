/*
 * Holds the course layout as function-local static lists that are built once on first call and
 * handed out by reference. The lookup functions scan those lists linearly, and lesson names are
 * derived from a lesson number by formatting. Sound-code routing reads a four-character prefix and
 * a two-digit lesson number, then picks the first matching route. toJson walks every list in its
 * stored order and copies it field by field into one JSON object.
 */
#include "content/CourseSchema.h"

#include <QJsonArray>

namespace hoshi::schema {

const QList<DatabaseFile> &databaseFiles()
{
    // Built once and shared; databaseFile hands out pointers into this static list, which stay
    // valid for the program's lifetime. MEMORY comes last, with an empty component and file.
    static const QList<DatabaseFile> files{
        {QStringLiteral("ABSDatabase_Word_Text"), QStringLiteral("data\\KAZEOneData.dat"), dbname::WordText,
         true, false},
        {QStringLiteral("ABSDatabase_Sound01"), QStringLiteral("data\\KAZEOneData01.dat"),
         dbname::WordSound01, true, false},
        {QStringLiteral("ABSDatabase_Sound02"), QStringLiteral("data\\KAZEOneData02.dat"),
         dbname::TextSound01, true, false},
        {QStringLiteral("ABSDatabase_Sound03"), QStringLiteral("data\\KAZEOneData03.dat"),
         dbname::TextSound02, true, false},
        {QStringLiteral("ABSDatabase_Sound04"), QStringLiteral("data\\KAZEOneData04.dat"),
         dbname::TextSound03, true, false},
        {QStringLiteral("ABSDatabase_Voice"), QStringLiteral("data\\VoiceDB.dic"), dbname::Voice, false,
         false},
        {QStringLiteral("ABSDatabase_Grammar"), QStringLiteral("data\\GData.dat"), dbname::Grammar, true,
         false},
        {QStringLiteral("ABSDatabase_Res"), QStringLiteral("data\\Resource.dat"), dbname::Resource, true,
         false},
        {QStringLiteral("ABSDatabase_TempDB"), QStringLiteral("data\\TempDB.dat"), dbname::UnFinished, false,
         true},
        {QString(), QString(), dbname::Memory, false, true},
    };
    return files;
}

const DatabaseFile *databaseFile(const QString &databaseName)
{
    // A linear scan with a case-insensitive compare, so "grammar" finds the Grammar entry; the
    // first match wins.
    for (const DatabaseFile &f : databaseFiles())
        if (f.databaseName.compare(databaseName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QString dataFileName(const QString &databaseName)
{
    const DatabaseFile *f = databaseFile(databaseName);
    // MEMORY's empty file yields the same empty result as an unknown name.
    if (!f || f->file.isEmpty())
        return {};
    // The text after the last backslash: "data\\GData.dat" gives "GData.dat"; a file with no
    // backslash comes back whole.
    return f->file.section(QLatin1Char('\\'), -1);
}

const QList<TableDef> &contentTables()
{
    // These locals matter only inside the static initializer below, which runs on the first call;
    // on later calls they are built and discarded without effect.
    const QString text50 = QStringLiteral("VARCHAR(50)");
    const QString clipCode = QStringLiteral("VARCHAR(50) NOT NULL UNIQUE");
    const QString blob = QStringLiteral("BLOB");
    // Every clip table gets the same two columns. SoundCode is NOT NULL UNIQUE, so a created table
    // rejects a second row with the same code.
    auto clipTable = [&](const QString &db, const QString &table) {
        return TableDef{db, table, {{ClipTable::SoundCode, clipCode}, {ClipTable::Sound, blob}}};
    };
    // Each notes book is a pair of Grammar tables: a tree (Key, Parent, List) and its documents
    // (Title, Data).
    auto notesTables = [](const QString &tree, const QString &data) {
        return QList<TableDef>{
            {dbname::Grammar,
             tree,
             {{Notes::Key, QStringLiteral("INTEGER")},
              {Notes::Parent, QStringLiteral("INTEGER")},
              {Notes::List, QStringLiteral("VARCHAR(200)")}}},
            {dbname::Grammar,
             data,
             {{Notes::Title, QStringLiteral("VARCHAR(200)")}, {Notes::Data, QStringLiteral("BLOB")}}},
        };
    };
    // The immediately invoked lambda fills the static once; the order built here is the order that
    // contentTables returns and toJson exports.
    static const QList<TableDef> tables = [&] {
        QList<TableDef> t{
            {dbname::WordText, D_Lesson::Table, {{D_Lesson::Lesson, text50}}},
            {dbname::WordText, K_Lesson::Table, {{K_Lesson::Lesson, text50}}},
            {dbname::WordText,
             DanCi::Table,
             {{DanCi::HanZi, QStringLiteral("VARCHAR(400)")},
              {DanCi::JiaMing, QStringLiteral("VARCHAR(400)")},
              {DanCi::Roma, QStringLiteral("VARCHAR(200)")},
              {DanCi::CiXing, QStringLiteral("VARCHAR(10)")},
              {DanCi::CiYi, QStringLiteral("VARCHAR(400)")},
              {DanCi::Lesson, text50},
              {DanCi::SoundCode, text50},
              {DanCi::Accent, QStringLiteral("INTEGER")}}},
            {dbname::WordText,
             KeWen::Table,
             {{KeWen::JuZi, QStringLiteral("TEXT")},
              {KeWen::JuYi, QStringLiteral("TEXT")},
              {KeWen::Lesson, text50},
              {KeWen::SoundCode, text50}}},
            clipTable(dbname::WordSound01, ClipTable::Word01),
            clipTable(dbname::TextSound01, ClipTable::Text01),
            clipTable(dbname::TextSound02, ClipTable::Text02),
            clipTable(dbname::TextSound03, ClipTable::Text03),
            {dbname::Voice,
             Voice::Table,
             {{Voice::ChaXunBZ, QStringLiteral("VARCHAR(3)")},
              {Voice::PingJia, QStringLiteral("VARCHAR(10)")},
              {Voice::PianJia, QStringLiteral("VARCHAR(10)")},
              {Voice::FaYin, blob},
              {Voice::Sound, blob},
              {Voice::Type, QStringLiteral("VARCHAR(10)")},
              {Voice::LuoMa, QStringLiteral("VARCHAR(10)")}}},
            {dbname::Voice,
             Word::Table,
             {{Word::ChaXunBZ, QStringLiteral("VARCHAR(3)")},
              {Word::Japanese_HanZhi, QStringLiteral("VARCHAR(100)")},
              {Word::Japanese_JiaMing, QStringLiteral("VARCHAR(100)")},
              {Word::Chinese, QStringLiteral("VARCHAR(200)")}}},
        };
        // The pronunciation pair goes before the grammar pair, and the ICO table is appended last.
        t += notesTables(Notes::PronunciationTree, Notes::PronunciationData);
        t += notesTables(Notes::GrammarTree, Notes::GrammarData);
        t.append(
            {dbname::Resource, ICO::Table, {{ICO::ID, QStringLiteral("INTEGER")}, {ICO::Picture, blob}}});
        return t;
    }();
    return tables;
}

// Unlike databaseFile, this compares names case-sensitively and ignores the database; every table
// name in the list is distinct, so at most one can match.
const TableDef &tableDef(const QString &table)
{
    for (const TableDef &t : contentTables())
        if (t.name == table)
            return t;
    // createTableSql calls this and lets the exception propagate to its caller.
    throw std::out_of_range("unknown content table " + table.toStdString());
}

QString createTableSql(const QString &table)
{
    const TableDef &t = tableDef(table);
    QStringList columns;
    for (const Column &c : t.columns)
        columns << c.name + QLatin1Char(' ') + c.type;
    // For example, createTableSql("ICO") returns "create table ICO (ID INTEGER, ICO BLOB)",
    // because the picture column is also named ICO.
    return QStringLiteral("create table %1 (%2)").arg(t.name, columns.join(QStringLiteral(", ")));
}

QString lessonName(int lesson)
{
    // No zero padding: 7 gives "Hoshi第7课".
    return QStringLiteral("Hoshi第%1课").arg(lesson);
}

// Each number from 1 to LessonCount is formatted and compared exactly, so "Hoshi第07课", a name
// followed by a section, or "Hoshi第21课" all give 0.
int lessonNumber(const QString &name)
{
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        if (name == lessonName(lesson))
            return lesson;
    return 0;
}

bool lessonHasOneWordGroup(int lesson)
{
    // The 0 that lessonNumber returns for a non-lesson name gives false here.
    return lesson == 1 || lesson == 5;
}

bool lessonHasOneWordGroup(const QString &name)
{
    // "Hoshi第5课" gives true, but "Hoshi第5课 单词1" gives false, since the section suffix makes
    // lessonNumber return 0.
    return lessonHasOneWordGroup(lessonNumber(name));
}

const QList<Section> &wordGroups()
{
    // Both word groups declare lesson 1 as their first lesson; this list is not filtered by
    // lessonHasOneWordGroup.
    static const QList<Section> groups{{QStringLiteral("单词1"), QStringLiteral("01"), 1},
                                       {QStringLiteral("单词2"), QStringLiteral("02"), 1}};
    return groups;
}

const QList<Section> &textParts()
{
    // Stored in the order exported by toJson; the first lessons are 2, 2 and 6.
    static const QList<Section> parts{{QStringLiteral("前文"), QStringLiteral("01"), 2},
                                      {QStringLiteral("会话"), QStringLiteral("02"), 2},
                                      {QStringLiteral("读解文"), QStringLiteral("03"), 6}};
    return parts;
}

QString lessonField(int lesson, const QString &section)
{
    // A single blank separates name and section: lessonField(3, "会话") gives "Hoshi第3课 会话"; an
    // empty section gives "Hoshi第3课".
    return section.isEmpty() ? lessonName(lesson) : lessonName(lesson) + QLatin1Char(' ') + section;
}

const QList<KanaGroup> &kanaGroups()
{
    // The ranges are inclusive and contiguous (1-46, 47-71, 72-KanaCount), so every code from 1 to
    // 104 falls in exactly one group.
    static const QList<KanaGroup> groups{{QStringLiteral("QingYing"), 1, 46},
                                         {QStringLiteral("ZhuoYing"), 47, 71},
                                         {QStringLiteral("AoYing"), 72, KanaCount}};
    return groups;
}

const QList<ClipRoute> &clipRoutes()
{
    // The ranges are inclusive. Word lessons 1-20 share one table, while text lessons are split
    // over three tables with no gap or overlap; lesson 0 or any lesson above 20 matches no route.
    static const QList<ClipRoute> routes{
        {WordSoundPrefix, 1, 20, {dbname::WordSound01, ClipTable::Word01}},
        {TextSoundPrefix, 1, 7, {dbname::TextSound01, ClipTable::Text01}},
        {TextSoundPrefix, 8, 14, {dbname::TextSound02, ClipTable::Text02}},
        {TextSoundPrefix, 15, 20, {dbname::TextSound03, ClipTable::Text03}},
    };
    return routes;
}

std::optional<ClipLocation> clipLocation(const QString &soundCode)
{
    // A code shorter than four characters comes back whole from left(4) and fails the prefix test,
    // so it yields nullopt.
    const QString prefix = soundCode.left(4);
    if (prefix != WordSoundPrefix && prefix != TextSoundPrefix)
        return std::nullopt;
    // At most two characters are taken. A code that is only the prefix gives empty digits, which
    // toInt rejects, so it throws instead of returning nullopt.
    const QString digits = soundCode.mid(4, 2);
    bool ok = false;
    // Base 10 means "09" reads as 9. For "KZ1K09…", the prefix KZ1K with lesson 9 falls in the
    // second text route, so the result is TextSound02 / Text02.
    const int lesson = digits.toInt(&ok, 10);
    if (!ok)
        throw SoundCodeError(
            QStringLiteral("“%1”不是有效的整数（声音代码 %2）").arg(digits, soundCode).toStdString());
    // The first route whose prefix matches and whose inclusive range holds the lesson wins; a
    // number that parses but is out of range, such as "-1" or "25", yields nullopt.
    for (const ClipRoute &r : clipRoutes())
        if (r.prefix == prefix && lesson >= r.firstLesson && lesson <= r.lastLesson)
            return r.location;
    return std::nullopt;
}

QJsonObject toJson()
{
    QJsonArray databases;
    // One object per database in configuration order; the password and writable flags become JSON
    // booleans.
    for (const DatabaseFile &f : databaseFiles())
        databases.append(QJsonObject{{QStringLiteral("component"), f.component},
                                     {QStringLiteral("file"), f.file},
                                     {QStringLiteral("databaseName"), f.databaseName},
                                     {QStringLiteral("password"), f.protectedByPassword},
                                     {QStringLiteral("writable"), f.writable}});
    QJsonArray tables;
    for (const TableDef &t : contentTables()) {
        QJsonArray columns;
        for (const Column &c : t.columns)
            columns.append(QJsonObject{{QStringLiteral("name"), c.name}, {QStringLiteral("type"), c.type}});
        tables.append(QJsonObject{{QStringLiteral("databaseName"), t.databaseName},
                                  {QStringLiteral("name"), t.name},
                                  {QStringLiteral("columns"), columns}});
    }
    auto sections = [](const QList<Section> &list) {
        QJsonArray a;
        for (const Section &s : list)
            a.append(QJsonObject{{QStringLiteral("name"), s.name},
                                 {QStringLiteral("digits"), s.digits},
                                 {QStringLiteral("firstLesson"), s.firstLesson}});
        return a;
    };
    QJsonArray oneGroup;
    // This is derived by calling lessonHasOneWordGroup for every lesson, so it gives [1, 5] and
    // stays in step with that function.
    for (int lesson = 1; lesson <= LessonCount; ++lesson)
        if (lessonHasOneWordGroup(lesson))
            oneGroup.append(lesson);
    QJsonArray kana;
    for (const KanaGroup &g : kanaGroups())
        kana.append(QJsonObject{{QStringLiteral("name"), g.name},
                                {QStringLiteral("first"), g.first},
                                {QStringLiteral("last"), g.last}});
    QJsonArray routes;
    for (const ClipRoute &r : clipRoutes())
        routes.append(QJsonObject{{QStringLiteral("prefix"), r.prefix},
                                  {QStringLiteral("firstLesson"), r.firstLesson},
                                  {QStringLiteral("lastLesson"), r.lastLesson},
                                  {QStringLiteral("databaseName"), r.location.databaseName},
                                  {QStringLiteral("table"), r.location.table}});
    return QJsonObject{
        {QStringLiteral("lessonCount"), LessonCount},
        {QStringLiteral("lessonNames"), QJsonArray::fromStringList([] {
             QStringList names;
             for (int lesson = 1; lesson <= LessonCount; ++lesson)
                 names << lessonName(lesson);
             return names;
         }())},
        {QStringLiteral("oneWordGroupLessons"), oneGroup},
        {QStringLiteral("wordGroups"), sections(wordGroups())},
        {QStringLiteral("textParts"), sections(textParts())},
        {QStringLiteral("kanaGroups"), kana},
        {QStringLiteral("kanaCount"), KanaCount},
        {QStringLiteral("soundCodePrefixes"),
         QJsonObject{{QStringLiteral("word"), WordSoundPrefix}, {QStringLiteral("text"), TextSoundPrefix}}},
        {QStringLiteral("databases"), databases},
        {QStringLiteral("tables"), tables},
        {QStringLiteral("clipRoutes"), routes},
    };
}

} // namespace hoshi::schema
