#pragma once
// The word rows of the working tables the tools fill in MEMORY from a lesson (the word
// frames' WordTemp and the tools' copies of it), with the columns schema::WordTemp names.

#include "content/CourseSchema.h"
#include "content/Query.h"
#include "content/Sql.h"

#include <QVariant>

namespace hoshi::content {

// The values of one word row: a null QVariant is stored as NULL, any other value as given.
struct WorkingWord
{
    QVariant full; // the form a list shows: the word's kanji, else its kana
    QVariant hanZi;
    QVariant jiaMing;
    QVariant roma;
    QVariant ciXing;
    QVariant ciYi;
    QVariant lesson;
    QVariant soundCode;
};

// The insert of word rows into a working table, prepared once for many rows.
class WorkingWordInsert
{
public:
    // Whether the table has the learner's mark GD_Flag, which a new row starts cleared ('0').
    enum class Mark { None, Cleared };

    // `fullColumn` is the column of WorkingWord::full (the game's table names it FlStrDisp).
    WorkingWordInsert(Database &db, const QString &table,
                      const QString &fullColumn = schema::WordTemp::JapaneseFull, Mark mark = Mark::None);

    // Inserts one row; returns its rowid.
    qint64 insert(const WorkingWord &word);

private:
    Database &m_db;
    Statement m_insert;
};

// The values of one sentence row (the text reader's TextTemp, repeat-after's sentences).
struct WorkingSentence
{
    QVariant juZi;
    QVariant juYi;
    QVariant lesson;
    QVariant soundCode;
};

// The KeWen row under `row`'s cursor as a sentence row: sentence and translation decoded with
// the text key, lesson and sound code as stored.
WorkingSentence keWenSentence(const Query &row, const QString &textKey);

// Drops `table` when it exists and creates it empty with the sentence columns schema::TextTemp
// names (ID, JuZi, JuYi, Lesson, SoundCode).
void createSentenceTable(Database &db, const QString &table);

// The insert of sentence rows into a working table, prepared once for many rows.
class WorkingSentenceInsert
{
public:
    WorkingSentenceInsert(Database &db, const QString &table);
    // Inserts one row; returns its rowid.
    qint64 insert(const WorkingSentence &sentence);

private:
    Database &m_db;
    Statement m_insert;
};

} // namespace hoshi::content
