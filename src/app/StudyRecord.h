#pragma once
// The program-wide place where drills report judged answers and read the words due today. The
// statistics module installs the recorder; without one (tests of a single tool) every call is
// a no-op, so a drill never depends on the review log being there.

#include <QString>
#include <QStringList>

namespace hoshi {

// The drills whose answers are recorded. The numbers are stored in the review log: never renumber.
enum class Drill {
    WordByWord = 1,
    Spelling = 2,
    Recall = 3,
    ListenChoose = 4,
    Dictation = 5,
    KanaQuiz = 6,
    Game = 7,
};

class StudyRecorder
{
public:
    virtual ~StudyRecorder() = default;
    // One judged answer on `item` (a word's sound code or a kana code); `answerMs` < 0 when the
    // drill does not time its answers.
    virtual void record(const QString &item, Drill drill, bool right, int answerMs) = 0;
    // Sound codes of the words due by the end of today, most overdue first.
    virtual QStringList dueWords() = 0;
};

// The installed recorder (null when none); the installer keeps ownership.
StudyRecorder *studyRecorder();
void setStudyRecorder(StudyRecorder *recorder);

// Records an answer through the installed recorder; does nothing without one or for an empty item.
void recordAnswer(const QString &item, Drill drill, bool right, int answerMs = -1);
// The installed recorder's due words; empty without one.
QStringList dueWordsToday();

} // namespace hoshi
