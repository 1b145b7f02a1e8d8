#pragma once
// The learner's review log: every judged answer (item code, time, drill, right or wrong, answer
// time) and the study time of each day, in an unencrypted SQLite file of its own with the
// learner's data. Each write is one transaction in write-ahead-log mode with full syncs, so a
// crash leaves the answers before or after the write, never a damaged file.

#include "app/StudyRecord.h"
#include "content/Sql.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace hoshi::stats {

struct Answer
{
    QString item;
    Drill drill{};
    qint64 timeMs = 0; // milliseconds since the epoch (UTC)
    bool right = false;
    int answerMs = -1; // -1: not timed
};

QString drillName(Drill drill);        // "recall", "dictation", ...
QString csvField(const QString &text); // quoted when it holds a separator, quote or line end

class ReviewLog
{
public:
    explicit ReviewLog(QString path);

    // Opens (creating when missing) and checks the file. A file that is not a sound log is
    // renamed to "<name>.damaged-yyyyMMdd-hhmmss" and a new log is started; keptAs() then names
    // the renamed file. Throws DbError only when no log can be created at all.
    void open();
    bool isOpen() const { return m_db.isOpen(); }
    const QString &path() const { return m_path; }
    const QString &keptAs() const { return m_keptAs; }

    void append(const Answer &answer);
    // Adds seconds to the study time of `day`.
    void addStudySeconds(const QDate &day, int seconds);

    // Every answer in the order written.
    QList<Answer> answers();
    QMap<QDate, int> studySeconds();

    // Writes the answers as CSV (UTF-8, header line, local time "yyyy-MM-dd HH:mm:ss");
    // throws DbError with the reason when the file cannot be written.
    void exportCsv(const QString &file);

private:
    void openChecked();
    Database m_db;
    QString m_path;
    QString m_keptAs;
};

} // namespace hoshi::stats
