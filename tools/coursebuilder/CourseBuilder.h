#pragma once
// Builds the data files of a program folder from a course source folder (course/FORMAT.md):
// reads and checks every source table, enciphers the word and sentence texts with freshly
// generated keys, makes a recording for every word, sentence and kana, and writes all files
// into a staging folder inside the output folder, moving them into place only when
// everything succeeded.

#include <QString>

namespace hoshi::course {

enum class Voice { Tone, Speech };

struct BuildOptions
{
    QString source;
    QString out;
    Voice voice = Voice::Tone;
    int jobs = 0;        // worker threads for recordings; 0 = by the number of cores (2..4)
    QString htsVoice;    // Open JTalk voice file; speech falls back to espeak-ng when it is missing
    QString speechCache; // folder for the compiled speech dictionary; empty = the system's temp folder
    QString clipCopies;  // when set, every recording is also written there as CODE.mp3 (to listen, measure)
    QString systemDictionary = QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic");
};

struct BuildSummary
{
    int lessons = 0;
    int words = 0;
    int sentences = 0;
    int kana = 0;
    int clips = 0;
    int documents = 0;
    int pictures = 0;
    qint64 milliseconds = 0;
    // Speech by Open JTalk: items whose reading was checked, sentence pace in morae per second.
    int readingsChecked = 0;
    double paceMedian = 0, paceMax = 0;
    QString text() const;
};

// Throws SourceError ("file:line: message") for a fault in the source, std::runtime_error
// for anything else. The output folder is untouched on failure.
//
// With speech, every word, sentence and kana is spoken by Open JTalk from its written form, with
// the course dictionary course/speech/userdict.csv added to the system dictionary; the reading
// Open JTalk used must match the item's kana (Reading.h), else the build stops listing every
// mismatch as "file:line: CODE: expected ..., synthesised ...". A kana of the chart is spoken
// from its katakana and its phonemes must spell its romanisation; two kana of different
// romanisations must not share a recording. Sentences faster than MaxPace morae per second are
// spoken again more slowly. Each word's accent type (the optional `accent` column, else the
// accent of its one accent phrase) is stored with it.
BuildSummary buildCourse(const BuildOptions &options);

} // namespace hoshi::course
