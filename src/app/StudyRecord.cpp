#include "app/StudyRecord.h"

namespace hoshi {

namespace {
StudyRecorder *installed = nullptr;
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
