#pragma once
// The game's words: the lesson's words loaded into the working tables WordTemp (words still
// to be played, in play order) and SoundTemp (the text a left cell shows and the recording of
// each of those words, row for row), the words of the next round taken from WordTemp, and the
// game's icons.

#include "game/MatchBoard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QRandomGenerator;

namespace hoshi {
class Database;
}

namespace hoshi::game {

inline constexpr int MaxPairsPerRound = RowsPerSide;

// How a left cell shows a word: "written 『kana』", or the kana alone.
QString wordDisplayForm(const QString &written, const QString &kana);
// The same with the word's accent mark after the kana (none when the accent is unknown).
QString wordDisplayForm(const QString &written, const QString &kana, std::optional<int> accent);

// The numbers 1..count in a random order (each step takes a uniformly random one of the
// numbers left).
QList<int> shuffledNumbers(int count, QRandomGenerator &random);
// The same, from a generator seeded from the clock.
QList<int> shuffledNumbers(int count);

struct LoadedLesson
{
    int found = 0; // words of the lesson in the word table
    int kept = 0;  // words with a meaning, now in WordTemp
};

// Recreates WordTemp and SoundTemp in `memory` and fills them with the words of every word
// group of `lesson` in `words` (table DanCi), decoded with `wordKey`, in table order or in a
// random order; SoundTemp's display text carries the word's accent mark when the table has one.
// Words without a meaning are left out.
LoadedLesson loadLessonWords(Database &words, Database &memory, const QString &wordKey, const QString &lesson,
                             bool randomOrder);

// Takes up to `max` words from the front of WordTemp (removing them) for the next round, each
// with its display text from SoundTemp and its sound code.
QList<RoundWord> takeRoundWords(Database &memory, int max = MaxPairsPerRound);
int wordsLeft(Database &memory);

// The pictures of the icon table ICO, in row order (PNG data).
QList<QByteArray> loadIcons(Database &resource);

} // namespace hoshi::game
