#pragma once
// Typed records of the course tables and the reads the frames make of them: a lesson's words
// and sentences (decoded), the lesson catalogues, the kana, the notes trees and their
// documents, and a recording by sound code. Every value is bound, never pasted into SQL.

#include "content/CourseSchema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace hoshi::content {

class RowReader;

// A row of DanCi with its enciphered fields decoded (word key).
struct Word
{
    std::optional<QString> hanZi; // none for words written in kana only
    QString jiaMing;
    QString roma;
    std::optional<QString> ciXing;
    std::optional<QString> ciYi;
    QString lesson;
    QString soundCode;
    std::optional<int> accent; // none when unknown or in data files without the column
};

// A row of KeWen with its enciphered fields decoded (text key).
struct Sentence
{
    QString juZi;
    QString juYi;
    QString lesson;
    QString soundCode;
};

// A row of Voice.
struct Kana
{
    QString code; // ChaXunBZ, "001".."104"
    QString hiragana;
    QString katakana;
    QByteArray rules; // HTML; empty when the kana has none
    QByteArray sound; // MP3
    QString group;    // QingYing, ZhuoYing or AoYing
    QString roma;
};

// A node of a notes tree (Key, Parent, List).
struct Note
{
    int key = 0;
    std::optional<int> parent; // none for a top-level node
    QString title;
};

// How a lesson's rows are selected: Lesson equal to the text, or containing it.
enum class LessonMatch { Exact, Containing };

// DanCi rows whose Lesson matches `lesson`, in table order.
QList<Word> lessonWords(const QString &lesson, LessonMatch match);
// The DanCi row of a sound code; none when no row has it.
std::optional<Word> word(const QString &soundCode);
// The accent type of the word with `soundCode`; none when the word, its accent or the column is
// missing.
std::optional<int> wordAccent(const QString &soundCode);
// The mark shown after a word's kana for its accent type: ⓪ ① ② … ⑳; empty when unknown.
QString accentMark(std::optional<int> accent);
// KeWen rows of "lesson part" (exact); with an empty part every part of the lesson (containing).
QList<Sentence> lessonSentences(const QString &lesson, const QString &part = {});

enum class Catalogue { Words, Texts };
// The lesson names of D_Lesson (Words) or K_Lesson (Texts) in table order.
QStringList lessonCatalogue(Catalogue catalogue);

// Every kana in table order; one kana by code (none when absent).
QList<Kana> kanaList();
std::optional<Kana> kana(const QString &code);

enum class NotesBook { Pronunciation, Grammar };
// The nodes of a notes tree in table order.
QList<Note> notesTree(NotesBook book);
// The HTML document of a node title; empty when the node is a heading.
QByteArray noteDocument(NotesBook book, const QString &title);

// What a learner sees of the word or sentence of a sound code (the word's kanji, else its
// kana; the sentence); empty when no row has that code.
QString itemText(const QString &soundCode);

// The recording of a sound code from its clip database; none when the code routes nowhere
// or the table does not hold it. Throws schema::SoundCodeError for a malformed lesson number.
std::optional<QByteArray> clip(const QString &soundCode);

} // namespace hoshi::content
