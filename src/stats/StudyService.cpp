/*
 * Runs the review log for the session. start() opens the log, replays its answers into the word
 * schedule, and registers this object as the study recorder and as the service that studyService()
 * returns. record() applies each answer to the schedule before appending it to the log, so due
 * counts stay current even when a write fails. A one-minute timer and the destructor flush elapsed
 * study time into the log. Only the first write failure is shown to the learner.
 */
#include "stats/StudyService.h"

#include "app/Clock.h"
#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "content/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hoshi::stats {

namespace {
StudyService *running = nullptr;
constexpr int StudyFlushMs = 60 * 1000;
} // namespace

StudyService *studyService()
{
    return running;
}

bool moveLogFile(const QString &from, const QString &to)
{
    // Nothing moves when the paths match, the source is missing or the target already exists, so
    // an existing file at the target is never overwritten.
    if (from == to || !QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    // Rename within one file system; else copy, and remove the old file only once the copy is whole.
    if (!QFile::rename(from, to) && !(QFile::copy(from, to) && QFile::remove(from))) {
        // Reached when the rename fails and then either the copy or the removal of the old file
        // fails. Any copy is deleted, so the log stays only at its old path.
        QFile::remove(to);
        return false;
    }
    // Each companion present is renamed, or failing that copied and its original removed.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFileInfo::exists(from + suffix) && !QFile::rename(from + suffix, to + suffix)
            && QFile::copy(from + suffix, to + suffix))
            QFile::remove(from + suffix);
    return true;
}

QString defaultLogPath()
{
    const QString path = writablePath(QStringLiteral("ReviewLog.db"));
    // Earlier versions kept the log beside the settings file, in the configuration folder.
    const QString settingsFile =
        g::settingsFile ? g::settingsFile->fileName() : writablePath(QStringLiteral("Config.ini"));
    // The writable path is returned whether or not a move happened.
    moveLogFile(QFileInfo(settingsFile).absoluteDir().filePath(QStringLiteral("ReviewLog.db")), path);
    return path;
}

StudyService::StudyService(const QString &logPath, QObject *parent) : QObject(parent), m_log(logPath)
{
    m_studyTimer.setInterval(StudyFlushMs);
    connect(&m_studyTimer, &QTimer::timeout, this, &StudyService::flushStudyTime);
}

StudyService::~StudyService()
{
    flushStudyTime();
    // Each registration is cleared only if it still points at this object.
    if (studyRecorder() == this)
        setStudyRecorder(nullptr);
    if (running == this)
        running = nullptr;
}

void StudyService::start()
{
    try {
        m_log.open();
        m_schedule.applyAll(m_log.answers());
    } catch (const DbError &e) {
        reportFailure(e.message());
    }
    // Study time counts from here even when opening the log failed. flushStudyTime() writes
    // nothing while the log is closed.
    m_countedSince = clock::tickCount();
    m_studyTimer.start();
    setStudyRecorder(this);
    running = this;
}

QString StudyService::recoveryNote() const
{
    if (m_log.keptAs().isEmpty())
        return {};
    return QStringLiteral("学习记录文件已损坏，已另存为 %1，并重新开始记录。")
        .arg(QFileInfo(m_log.keptAs()).fileName());
}

void StudyService::reportFailure(const QString &what)
{
    // Only the first failure is shown. Later ones are dropped so practice is not interrupted
    // again.
    if (m_failureReported)
        return;
    m_failureReported = true;
    showError(QStringLiteral("学习记录无法写入，本次的练习结果不会被记录，练习可以照常进行。\n") + what);
}

void StudyService::record(const QString &item, Drill drill, bool right, int answerMs)
{
    const Answer answer{item, drill, QDateTime::currentMSecsSinceEpoch(), right, answerMs};
    m_schedule.apply(answer);
    if (m_log.isOpen()) {
        try {
            m_log.append(answer);
        } catch (const DbError &e) {
            reportFailure(e.message());
        }
    }
    emit answerRecorded();
}

QStringList StudyService::dueWords()
{
    return m_schedule.dueOn(QDate::currentDate());
}

int StudyService::dueCount() const
{
    return int(m_schedule.dueOn(QDate::currentDate()).size());
}

void StudyService::flushStudyTime()
{
    const qint64 now = clock::tickCount();
    // Only whole seconds are written. After 61,500 ms, 61 s are stored and m_countedSince moves on
    // by 61,000 ms, so the remaining 500 ms count toward the next flush.
    const qint64 seconds = (now - m_countedSince) / 1000;
    if (seconds <= 0 || !m_log.isOpen())
        return;
    try {
        m_log.addStudySeconds(QDate::currentDate(), int(seconds));
        // The start point advances only after a successful write, so after a failed write the time
        // is kept for a later try.
        m_countedSince += seconds * 1000;
    } catch (const DbError &e) {
        reportFailure(e.message());
    }
}

} // namespace hoshi::stats
