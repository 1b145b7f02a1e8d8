#pragma once
// The program-wide place where drills report judged answers and read the words due today. The
// statistics module installs the recorder; without one (tests of a single tool) every call is
// a no-op, so a drill never depends on the review log being there.

#include <QString>
#include <QStringList>

namespace hoshi {

// A drill whose answers are recorded, by the number the review log stores for it. Each module
// names its own drills and describes them with its tools (Tool::drills).
enum class Drill : int {};

// What the review log knows of a drill besides its number.
struct DrillInfo
{
    Drill drill{};
    QString name{};        // in exported answers: "recall", ...
    bool wordItems = true; // its items are words' sound codes (kana codes otherwise)
};

// Enters a drill's description (the shell does it for each tool's drills); a second one for the
// same number replaces the first.
void describeDrill(const DrillInfo &info);
// The description of a drill; null for a number no tool describes.
const DrillInfo *drillInfo(Drill drill);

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
