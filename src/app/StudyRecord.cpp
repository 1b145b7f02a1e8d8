/*
 * Holds two process-wide things: the installed recorder pointer, which it does not own, and the
 * list of drill descriptions. recordAnswer and dueWordsToday pass calls to the recorder only while
 * one is set.
 */
#include "app/StudyRecord.h"

#include <vector>

namespace hoshi {

namespace {
StudyRecorder *installed = nullptr;

std::vector<DrillInfo> &describedDrills()
{
    // Built on the first call rather than at load time.
    static std::vector<DrillInfo> drills;
    return drills;
}
} // namespace

void describeDrill(const DrillInfo &info)
{
    for (DrillInfo &known : describedDrills()) {
        if (known.drill == info.drill) {
            known = info;
            return;
        }
    }
    describedDrills().push_back(info);
}

const DrillInfo *drillInfo(Drill drill)
{
    // The returned pointer points into the vector, so a later describeDrill of a new number may
    // move the entry it points to.
    for (const DrillInfo &known : describedDrills())
        if (known.drill == drill)
            return &known;
    return nullptr;
}

StudyRecorder *studyRecorder()
{
    return installed;
}

void setStudyRecorder(StudyRecorder *recorder)
{
    installed = recorder;
}

void recordAnswer(const QString &item, Drill drill, bool right, int answerMs)
{
    if (installed && !item.isEmpty())
        installed->record(item, drill, right, answerMs);
}

QStringList dueWordsToday()
{
    return installed ? installed->dueWords() : QStringList();
}

} // namespace hoshi
