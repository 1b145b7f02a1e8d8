// The word and sentence rows of the working tables: every layout the tools use stores each field
// under its column, NULL only for a null value, the learner's mark cleared, and rows in insertion
// order.

#include "TestMain.h"
#include "content/CourseSchema.h"
#include "content/Sql.h"
#include "content/WorkingTable.h"

#include <QtTest>

using namespace hoshi;
using namespace hoshi::content;
namespace WT = schema::WordTemp;

// Registers Mark as a metatype so a QTest data row can hold it as a column and QFETCH can read it
// back.
Q_DECLARE_METATYPE(hoshi::content::WorkingWordInsert::Mark)

class tst_WorkingTable : public QObject
{
    Q_OBJECT
private slots:
    void rowsAreStoredAsGiven_data();
    void rowsAreStoredAsGiven();
    void sentenceTableIsMadeAfreshAndKeepsTypes();
};

// Each row gives the layout's first column, the mark mode, eight input values and the expected
// "typeof:value" text for each column. A Mark::Cleared row expects one more entry, "text:0", for
// the mark column that rowsAreStoredAsGiven adds.
void tst_WorkingTable::rowsAreStoredAsGiven_data()
{
    using Mark = WorkingWordInsert::Mark;
    QTest::addColumn<QString>("fullColumn");
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<QVariantList>("values"); // in the order of WorkingWord
    QTest::addColumn<QStringList>("stored");  // typeof:value per column, the mark last

    const QVariantList word{QStringLiteral("学生"),       QStringLiteral("学生"),
                            QStringLiteral("がくせい"),   QStringLiteral("gakusei"),
                            QStringLiteral("名"),         QStringLiteral("10"),
                            QStringLiteral("Hoshi第1课"), QStringLiteral("KZ1D0101001")};
    // Each entry is the matching value of word with "text:" in front, since every input is a
    // non-null string kept as given.
    const QStringList storedWord{"text:学生", "text:学生", "text:がくせい",   "text:gakusei",
                                 "text:名",   "text:10",   "text:Hoshi第1课", "text:KZ1D0101001"};

    QTest::newRow("word frames: mark cleared")
        << WT::JapaneseFull << Mark::Cleared << word << (storedWord + QStringList{"text:0"});
    QTest::newRow("tools without a mark") << WT::JapaneseFull << Mark::None << word << storedWord;
    QTest::newRow("game: its own shown-form column")
        << WT::FlStrDisp << Mark::Cleared << word << (storedWord + QStringList{"text:0"});
    // An invalid QVariant must come back as SQL NULL: typeof gives "null" and the value reads as
    // empty, so the expected entry is "null:".
    QTest::newRow("null values are NULL")
        << WT::JapaneseFull << Mark::None
        << QVariantList{QStringLiteral("です"),
                        QVariant(),
                        QStringLiteral("です"),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant()}
        << QStringList{"text:です", "null:", "text:です", "null:", "null:", "null:", "null:", "null:"};
    // The game passes a null string for the kanji of a word in kana only: stored as empty text.
    QTest::newRow("empty strings stay text")
        << WT::FlStrDisp << Mark::Cleared
        << QVariantList{QStringLiteral("です"),
                        QString(),
                        QStringLiteral("です"),
                        QString(),
                        QString(),
                        QStringLiteral(""),
                        QString(),
                        QString()}
        << QStringList{
               "text:です", "text:", "text:です", "text:", "text:", "text:", "text:", "text:", "text:0"};
}

// The same word is inserted twice into a table that has only this layout's columns, and every
// column of both rows is read back.
void tst_WorkingTable::rowsAreStoredAsGiven()
{
    QFETCH(QString, fullColumn);
    QFETCH(WorkingWordInsert::Mark, mark);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, stored);

    // The order here must match the order of the values and stored lists. The mark column is added
    // only for Mark::Cleared, matching that row's extra "text:0".
    QStringList columns{fullColumn, WT::HanZi, WT::JiaMing, WT::Roma,
                        WT::CiXing, WT::CiYi,  WT::Lesson,  WT::SoundCode};
    if (mark == WorkingWordInsert::Mark::Cleared)
        columns << WT::GD_Flag;
    Database db = Database::memory();
    // With columns {a, b}, the join and the trailing type give "a VARCHAR(200), b VARCHAR(200)".
    // AUTOINCREMENT makes the ids of the two inserts follow each other.
    db.exec(QStringLiteral("create table Work (ID INTEGER PRIMARY KEY AUTOINCREMENT, %1 VARCHAR(200))")
                .arg(columns.join(QStringLiteral(" VARCHAR(200), "))));

    WorkingWordInsert insert(db, QStringLiteral("Work"), fullColumn, mark);
    const WorkingWord word{values[0], values[1], values[2], values[3],
                           values[4], values[5], values[6], values[7]};
    // insert returns the new row's id. In a fresh table the second id must be exactly one higher,
    // which checks both the returned id and the insertion order.
    const qint64 first = insert.insert(word);
    QCOMPARE(insert.insert(word), first + 1);

    for (const qint64 id : {first, first + 1}) {
        QStringList row;
        for (const QString &column : std::as_const(columns)) {
            // typeof is read next to the value so that a NULL ("null:") and an empty text
            // ("text:") can be told apart, because both appear in the expected rows.
            Statement read(db, QStringLiteral("select typeof(%1), %1 from Work where ID = :id").arg(column));
            read.bindInt(QStringLiteral("id"), id);
            QVERIFY(read.step());
            row << read.text(0) + QLatin1Char(':') + read.text(1);
        }
        QCOMPARE(row, stored);
    }
}

// The sentence tables: made empty again each time, a numeral sentence stays text, a null
// lesson stays NULL.
void tst_WorkingTable::sentenceTableIsMadeAfreshAndKeepsTypes()
{
    namespace TT = schema::TextTemp;
    Database db = Database::memory();
    // Both passes use the same database. If createSentenceTable kept the first pass's row,
    // count(*) would be 2 on the second pass, so the expected count of 1 shows the table starts
    // empty each time.
    for (int pass = 0; pass < 2; ++pass) {
        createSentenceTable(db, TT::Table);
        WorkingSentenceInsert insert(db, TT::Table);
        // The typeof checks below expect the numeral sentence "10" to be stored as text and the
        // invalid QVariant to be stored as NULL.
        insert.insert(
            {QStringLiteral("10"), QStringLiteral("十"), QVariant(), QStringLiteral("KZ1K0201001")});
        Statement read(db,
                       QStringLiteral("select count(*), typeof(JuZi), JuZi, typeof(Lesson), SoundCode from "
                                      "TextTemp"));
        QVERIFY(read.step());
        QCOMPARE(read.text(0), QStringLiteral("1"));
        QCOMPARE(read.text(1), QStringLiteral("text"));
        QCOMPARE(read.text(2), QStringLiteral("10"));
        QCOMPARE(read.text(3), QStringLiteral("null"));
        QCOMPARE(read.text(4), QStringLiteral("KZ1K0201001"));
    }
}

HOSHI_TEST_GUILESS_MAIN(tst_WorkingTable)
#include "test_workingtable.moc"
