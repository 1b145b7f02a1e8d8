#pragma once
// The one definition of the course's layout, shared by the program, the course builder and
// (through the builder's --print-schema) the course checkers: the database files and their
// names, the tables and columns of the content databases, the lesson names and word groups,
// the text parts, the kana groups and the routing of a sound code to its clip database.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace hoshi {

// Database names used throughout the program.
namespace dbname {
inline const QString WordText = QStringLiteral("JapaneseKAZEOneWordText");
inline const QString WordSound01 = QStringLiteral("KAZEOneWordSound01");
inline const QString TextSound01 = QStringLiteral("KAZEOneTextSound01");
inline const QString TextSound02 = QStringLiteral("KAZEOneTextSound02");
inline const QString TextSound03 = QStringLiteral("KAZEOneTextSound03");
inline const QString Voice = QStringLiteral("JapaneseVoice");
inline const QString Grammar = QStringLiteral("Grammar");
inline const QString Resource = QStringLiteral("Resource_Data");
inline const QString UnFinished = QStringLiteral("UnFinishedDB");
inline const QString Memory = QStringLiteral("MEMORY");
} // namespace dbname

namespace schema {

// ---- Database files -------------------------------------------------------------------------

struct DatabaseFile
{
    QString component;    // e.g. "ABSDatabase_Word_Text"; empty for MEMORY
    QString file;         // relative to the program folder, e.g. "data\\KAZEOneData.dat"; empty for MEMORY
    QString databaseName; // e.g. "JapaneseKAZEOneWordText"
    bool protectedByPassword = false;
    bool writable = false; // only the unfinished-word store and MEMORY
};

// The ten databases in configuration order (content files, store, MEMORY).
const QList<DatabaseFile> &databaseFiles();
// The entry of a database name (case-insensitive); nullptr when unknown.
const DatabaseFile *databaseFile(const QString &databaseName);
// The bare file name inside data/ ("KAZEOneData.dat"); empty for MEMORY or an unknown name.
QString dataFileName(const QString &databaseName);

// ---- Tables and columns ---------------------------------------------------------------------

// Lesson catalogues: one Lesson field, one row per lesson in menu order.
namespace D_Lesson {
inline const QString Table = QStringLiteral("D_Lesson");
inline const QString Lesson = QStringLiteral("Lesson");
} // namespace D_Lesson
namespace K_Lesson {
inline const QString Table = QStringLiteral("K_Lesson");
inline const QString Lesson = QStringLiteral("Lesson");
} // namespace K_Lesson

// Words; HanZi, JiaMing (Japanese) and CiYi (Chinese) are enciphered with the word key.
namespace DanCi {
inline const QString Table = QStringLiteral("DanCi");
inline const QString HanZi = QStringLiteral("HanZi");
inline const QString JiaMing = QStringLiteral("JiaMing");
inline const QString Roma = QStringLiteral("Roma");
inline const QString CiXing = QStringLiteral("CiXing");
inline const QString CiYi = QStringLiteral("CiYi");
inline const QString Lesson = QStringLiteral("Lesson");
inline const QString SoundCode = QStringLiteral("SoundCode");
// Accent type of the word: 0 flat, n = the pitch falls after mora n; null when unknown. Older
// data files have no such column.
inline const QString Accent = QStringLiteral("Accent");
} // namespace DanCi

// Sentences; JuZi (Japanese) and JuYi (Chinese) are enciphered with the text key.
namespace KeWen {
inline const QString Table = QStringLiteral("KeWen");
inline const QString JuZi = QStringLiteral("JuZi");
inline const QString JuYi = QStringLiteral("JuYi");
inline const QString Lesson = QStringLiteral("Lesson");
inline const QString SoundCode = QStringLiteral("SoundCode");
} // namespace KeWen

// The recordings tables Word01, Text01..Text03 share these columns.
namespace ClipTable {
inline const QString Word01 = QStringLiteral("Word01");
inline const QString Text01 = QStringLiteral("Text01");
inline const QString Text02 = QStringLiteral("Text02");
inline const QString Text03 = QStringLiteral("Text03");
inline const QString SoundCode = QStringLiteral("SoundCode");
inline const QString Sound = QStringLiteral("Sound"); // the complete MP3 file
} // namespace ClipTable

// Kana sounds ("JapaneseVoice").
namespace Voice {
inline const QString Table = QStringLiteral("Voice");
inline const QString ChaXunBZ = QStringLiteral("ChaXunBZ"); // "001".."104"
inline const QString PingJia = QStringLiteral("PingJia");   // hiragana
inline const QString PianJia = QStringLiteral("PianJia");   // katakana
inline const QString FaYin = QStringLiteral("FaYin");       // HTML rules document, may be null
inline const QString Sound = QStringLiteral("Sound");
inline const QString Type = QStringLiteral("Type"); // kana group
inline const QString LuoMa = QStringLiteral("LuoMa");
} // namespace Voice

// Example words of the kana ("JapaneseVoice").
namespace Word {
inline const QString Table = QStringLiteral("Word");
inline const QString ChaXunBZ = QStringLiteral("ChaXunBZ");
inline const QString Japanese_HanZhi = QStringLiteral("Japanese_HanZhi");
inline const QString Japanese_JiaMing = QStringLiteral("Japanese_JiaMing");
inline const QString Chinese = QStringLiteral("Chinese");
} // namespace Word

// Notes trees ("Grammar"): a tree table (Key, Parent, List) and a documents table (Title, Data).
namespace Notes {
inline const QString PronunciationTree = QStringLiteral("Introduction_TV");
inline const QString PronunciationData = QStringLiteral("Introduction_Data");
inline const QString GrammarTree = QStringLiteral("StarBookCJ_TV");
inline const QString GrammarData = QStringLiteral("StarBookCJ_Data");
inline const QString Key = QStringLiteral("Key");
inline const QString Parent = QStringLiteral("Parent");
inline const QString List = QStringLiteral("List");
inline const QString Title = QStringLiteral("Title");
inline const QString Data = QStringLiteral("Data"); // HTML
} // namespace Notes

// Pictures of the word game ("Resource_Data").
namespace ICO {
inline const QString Table = QStringLiteral("ICO");
inline const QString ID = QStringLiteral("ID");
inline const QString Picture = QStringLiteral("ICO");
} // namespace ICO

// The word frames' working table in MEMORY (its script is the drill code's).
namespace WordTemp {
inline const QString Table = QStringLiteral("WordTemp");
inline const QString ID = QStringLiteral("ID");
inline const QString JapaneseFull = QStringLiteral("JapaneseFull");
inline const QString FlStrDisp = QStringLiteral("FlStrDisp"); // the game's name for JapaneseFull
inline const QString HanZi = QStringLiteral("HanZi");
inline const QString JiaMing = QStringLiteral("JiaMing");
inline const QString Roma = QStringLiteral("Roma");
inline const QString CiXing = QStringLiteral("CiXing");
inline const QString CiYi = QStringLiteral("CiYi");
inline const QString Lesson = QStringLiteral("Lesson");
inline const QString SoundCode = QStringLiteral("SoundCode");
inline const QString GD_Flag = QStringLiteral("GD_Flag");
} // namespace WordTemp

// The sentence rows a tool copies a lesson's KeWen rows into in MEMORY, decoded: the text
// reader's TextTemp, and the repeat tool's working table when it steps through sentences.
namespace TextTemp {
inline const QString Table = QStringLiteral("TextTemp");
inline const QString JuZi = QStringLiteral("JuZi");
inline const QString JuYi = QStringLiteral("JuYi");
inline const QString Lesson = QStringLiteral("Lesson");
inline const QString SoundCode = QStringLiteral("SoundCode");
} // namespace TextTemp

// The unfinished-word store ("UnFinishedDB"): copies of WordTemp per word frame.
namespace UnFinished {
inline const QString FirstMemorisation = QStringLiteral("UnFinishedWord1");
inline const QString Review = QStringLiteral("UnFinishedWord2");
} // namespace UnFinished

struct Column
{
    QString name;
    QString type; // SQL type and constraints, as the builder creates the column
};

struct TableDef
{
    QString databaseName;
    QString name;
    QList<Column> columns;
};

// Every table of the content files, as the course builder creates them.
const QList<TableDef> &contentTables();
// The definition of a table of the content files; throws std::out_of_range for an unknown name.
const TableDef &tableDef(const QString &table);
// "create table NAME (col type, ...)" for a table of contentTables().
QString createTableSql(const QString &table);

// ---- Lessons, groups and parts --------------------------------------------------------------

inline constexpr int LessonCount = 20;

// "Hoshi第" + number + "课".
QString lessonName(int lesson);
// The lesson's number from its bare name ("Hoshi第7课" -> 7); 0 when the text is not a lesson name.
int lessonNumber(const QString &lessonName);

// Lessons 1 and 5 have one word group and use the bare lesson name in DanCi.Lesson.
bool lessonHasOneWordGroup(int lesson);
bool lessonHasOneWordGroup(const QString &lessonName);

struct Section
{
    QString name;    // "单词1", "前文", ...
    QString digits;  // digits 7-8 of the sound codes of the section
    int firstLesson; // the first lesson that has the section
};
// The word groups of the lessons with two ("单词1", "单词2").
const QList<Section> &wordGroups();
// The text parts: "前文", "会话" from lesson 2, "读解文" from lesson 6.
const QList<Section> &textParts();
// The Lesson field of a row: the lesson name, a blank and the section (or the name alone).
QString lessonField(int lesson, const QString &section);

// Kana groups of Voice.Type by code range.
struct KanaGroup
{
    QString name;
    int first;
    int last;
};
const QList<KanaGroup> &kanaGroups();
inline constexpr int KanaCount = 104;

// ---- Sound codes and clip routing -----------------------------------------------------------

inline const QString WordSoundPrefix = QStringLiteral("KZ1D");
inline const QString TextSoundPrefix = QStringLiteral("KZ1K");

// Where the recording of a sound code lives.
struct ClipLocation
{
    QString databaseName;
    QString table;
};

struct ClipRoute
{
    QString prefix;
    int firstLesson;
    int lastLesson;
    ClipLocation location;
};
// "KZ1D" + lesson 1-20 -> Word01; "KZ1K" + lesson 1-7, 8-14, 15-20 -> Text01..Text03.
const QList<ClipRoute> &clipRoutes();

struct SoundCodeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The prefix compares exactly (case-sensitive). nullopt for an unknown prefix or a lesson
// outside the map; throws SoundCodeError when a known prefix is followed by characters that
// are not a decimal number.
std::optional<ClipLocation> clipLocation(const QString &soundCode);

// ---- Export ---------------------------------------------------------------------------------

// The whole schema as JSON, for tools outside the C++ build (course checkers).
QJsonObject toJson();

} // namespace schema
} // namespace hoshi
