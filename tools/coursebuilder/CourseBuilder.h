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
    int jobs = 0; // worker threads for recordings; 0 = by the number of cores (2..4)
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
    QString text() const;
};

// Throws SourceError ("file:line: message") for a fault in the source, std::runtime_error
// for anything else. The output folder is untouched on failure.
BuildSummary buildCourse(const BuildOptions &options);

} // namespace hoshi::course
