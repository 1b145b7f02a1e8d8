#pragma once
// The review log as a CSV file for spreadsheet programs: every answer with the word (or kana)
// it was about, so that a learner reads words rather than sound codes.

#include "stats/ReviewLog.h"

#include <QList>
#include <QString>
#include <functional>

namespace hoshi::stats {

// What a learner knows an answered item by.
struct ItemTexts
{
    QString word;
    QString reading;
    QString meaning;
};
using ItemLookup = std::function<ItemTexts(const QString &item)>;

// Writes `answers` with the columns item, word, reading, meaning, time, drill, right, answer_ms:
// UTF-8 with a byte-order mark (spreadsheet programs otherwise guess a local code page and
// garble the Chinese and Japanese), CRLF line ends, local time "yyyy-MM-dd HH:mm:ss". Throws
// DbError with the file and the reason when it cannot be written.
void writeAnswersCsv(const QString &file, const QList<Answer> &answers, const ItemLookup &lookup);

// Looks items up in the course by their code: a word by its sound code (its kanji form, else
// its kana; its kana; its Chinese meaning), a kana by its kana code (hiragana and katakana; the
// romanisation). Empty texts for a code the course does not have. Each code is read once.
ItemLookup courseItemLookup();

} // namespace hoshi::stats
