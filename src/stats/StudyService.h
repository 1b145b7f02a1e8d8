#pragma once
// The review log at work: the recorder the drills report to, the word schedule kept up to date
// with every answer, and the study-time counter written to the log once a minute and at the end.
// A log that cannot be written never stops a drill: the learner is told once and studies on.

#include "app/StudyRecord.h"
#include "stats/ReviewLog.h"
#include "stats/WordSchedule.h"

#include <QObject>
#include <QTimer>

namespace hoshi::stats {

class StudyService : public QObject, public StudyRecorder
{
    Q_OBJECT
public:
    explicit StudyService(const QString &logPath, QObject *parent = nullptr);
    ~StudyService() override;

    // Opens the log (a damaged one is kept aside) and reads the schedule; installs the recorder.
    void start();
    // The notice for the learner when the log was damaged and started afresh; empty otherwise.
    QString recoveryNote() const;

    void record(const QString &item, Drill drill, bool right, int answerMs) override;
    QStringList dueWords() override;
    int dueCount() const;

    ReviewLog &log() { return m_log; }
    // Writes the study time counted since the last write.
    void flushStudyTime();

signals:
    void answerRecorded();

private:
    void reportFailure(const QString &what);

    ReviewLog m_log;
    WordSchedule m_schedule;
    QTimer m_studyTimer;
    qint64 m_countedSince = 0; // tick count of the last study-time write
    bool m_failureReported = false;
};

// The service of the running program; null before the statistics module started it.
StudyService *studyService();

// Moves a review log and its journal files to `to` unless `to` exists already; false when
// nothing was moved. A failed copy leaves the old file as it was.
bool moveLogFile(const QString &from, const QString &to);

// "ReviewLog.db" with the learner's data: the program folder when portable, else the user's
// data folder. A log left beside the settings file by an earlier version is moved there once.
QString defaultLogPath();

} // namespace hoshi::stats
