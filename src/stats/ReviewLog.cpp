/*
 * Keeps judged answers and daily study time in a SQLite file through the Database and Statement
 * wrappers. open() first tries openChecked(). That runs an integrity check and verifies the
 * Answers columns before anything is written, then turns on write-ahead logging and creates any
 * missing tables. If openChecked() throws DbError, open() moves the file and its -wal and -shm
 * companions aside and tries once more. Each write runs in a Transaction of its own. exportCsv()
 * writes through QSaveFile, so a failed export leaves any earlier file at that path in place.
 */
#include "stats/ReviewLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace hoshi::stats {

namespace {

// Both statements use "if not exists", so running Schema on an existing log keeps its rows.
// StudyTime has one row per day, keyed on the day's ISO date text.
const QString Schema = QStringLiteral("create table if not exists Answers(\n"
                                      "  ID integer primary key,\n"
                                      "  Item text not null,\n"
                                      "  Drill integer not null,\n"
                                      "  Time integer not null,\n"
                                      "  Right integer not null,\n"
                                      "  AnswerMs integer);\n"
                                      "create table if not exists StudyTime(\n"
                                      "  Day text primary key,\n"
                                      "  Seconds integer not null)");

} // namespace

// Returns the text unchanged unless it holds a comma, quote, CR or LF. Otherwise each quote is
// doubled and the whole is wrapped in quotes, so a"b becomes "a""b".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString drillName(Drill drill)
{
    // A drill value without an entry in drillInfo is exported as "unknown" rather than failing.
    const DrillInfo *info = drillInfo(drill);
    return info ? info->name : QStringLiteral("unknown");
}

ReviewLog::ReviewLog(QString path) : m_path(std::move(path)) {}

void ReviewLog::openChecked()
{
    // ReadWriteCreate turns a missing file into a new, empty log.
    m_db = Database(m_path, Database::Mode::ReadWriteCreate, {}, QStringLiteral("ReviewLog"));
    // Checked before anything is written, so a file that is no log is kept as it was.
    {
        Statement check(m_db, QStringLiteral("pragma quick_check"));
        // Damage is a step that yields no row, or any result other than "ok". The throw reaches
        // open(), which then sets the file aside.
        if (!check.step() || check.text(0) != QLatin1String("ok"))
            throw DbError(QStringLiteral("ReviewLog: the file fails its check"));
    }
    // Only an existing Answers table is checked, since a fresh file gets the whole schema below.
    // Extra columns are allowed, and names match case-insensitively.
    if (m_db.tableExists(QStringLiteral("Answers"))) {
        const QStringList columns = m_db.columnNames(QStringLiteral("Answers"));
        for (const QString &column : {QStringLiteral("Item"), QStringLiteral("Drill"), QStringLiteral("Time"),
                                      QStringLiteral("Right"), QStringLiteral("AnswerMs")})
            if (!columns.contains(column, Qt::CaseInsensitive))
                throw DbError(QStringLiteral("ReviewLog: the answers table has no column ") + column);
    }
    m_db.exec(QStringLiteral("pragma journal_mode=wal; pragma synchronous=full"));
    m_db.exec(Schema);
}

void ReviewLog::open()
{
    m_keptAs.clear();
    try {
        openChecked();
        return;
    } catch (const DbError &) {
        // The database is closed first so the file is no longer held open when it is renamed.
        m_db.close();
    }
    // Keep the damaged file (and its journal files) aside, then start afresh.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // The copy's name carries the local time to the second. A leftover file of that name is
    // removed first so the rename can succeed.
    m_keptAs = m_path + QStringLiteral(".damaged-") + stamp;
    QFile::remove(m_keptAs);
    // If the rename fails, the damaged file is deleted instead, so the retry starts from nothing.
    if (!QFile::rename(m_path, m_keptAs))
        QFile::remove(m_path);
    // The journal companions follow the main file so the new log never picks up the old
    // write-ahead data. Any companion that could not be moved is removed.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(m_keptAs + suffix);
        QFile::rename(m_path + suffix, m_keptAs + suffix);
        QFile::remove(m_path + suffix);
    }
    // A second failure is not caught: the DbError goes to the caller.
    openChecked();
}

void ReviewLog::append(const Answer &answer)
{
    // The insert counts only once tx.commit() is reached. A throw from run() skips the commit.
    Transaction tx(m_db);
    Statement insert(m_db, QStringLiteral("insert into Answers (Item, Drill, Time, Right, AnswerMs) "
                                          "values (:item, :drill, :time, :right, :ms)"));
    insert.bindText(QStringLiteral("item"), answer.item);
    insert.bindInt(QStringLiteral("drill"), int(answer.drill));
    insert.bindInt(QStringLiteral("time"), answer.timeMs);
    insert.bindInt(QStringLiteral("right"), answer.right ? 1 : 0);
    // A negative answerMs, meaning the answer was not timed, is stored as NULL. answers() reads it
    // back as -1.
    if (answer.answerMs >= 0)
        insert.bindInt(QStringLiteral("ms"), answer.answerMs);
    else
        insert.bindNull(QStringLiteral("ms"));
    insert.run();
    tx.commit();
}

void ReviewLog::addStudySeconds(const QDate &day, int seconds)
{
    // Zero or negative amounts write nothing.
    if (seconds <= 0)
        return;
    Transaction tx(m_db);
    // The SQLite of this build predates upsert: create the day's row, then add to it.
    Statement create(m_db, QStringLiteral("insert or ignore into StudyTime (Day, Seconds) values (:day, 0)"));
    create.bindText(QStringLiteral("day"), day.toString(Qt::ISODate));
    create.run();
    // The update always finds a row, either the one just created or the one the insert kept.
    // Seconds therefore accumulate: 120 and then 45 on one day leave 165.
    Statement add(m_db, QStringLiteral("update StudyTime set Seconds = Seconds + :s where Day = :day"));
    add.bindText(QStringLiteral("day"), day.toString(Qt::ISODate));
    add.bindInt(QStringLiteral("s"), seconds);
    add.run();
    tx.commit();
}

QList<Answer> ReviewLog::answers()
{
    QList<Answer> out;
    // The count only reserves the list's capacity. If the step yields nothing, the rows are still
    // read.
    Statement count(m_db, QStringLiteral("select count(*) from Answers"));
    if (count.step())
        out.reserve(int(count.integer(0)));
    Statement rows(m_db,
                   QStringLiteral("select Item, Drill, Time, Right, AnswerMs from Answers order by ID"));
    // Items repeat: one shared string per item keeps a long log small.
    QHash<QString, QString> items;
    while (rows.step()) {
        Answer a;
        const QString item = rows.text(0);
        // The first sighting stores the string as its own value. Later rows take the stored copy,
        // so equal items share one QString buffer.
        auto it = items.constFind(item);
        if (it == items.constEnd())
            it = items.insert(item, item);
        a.item = *it;
        a.drill = Drill(rows.integer(1));
        a.timeMs = rows.integer(2);
        a.right = rows.integer(3) != 0;
        // NULL marks an untimed answer and becomes -1.
        a.answerMs = rows.isNull(4) ? -1 : int(rows.integer(4));
        out.append(a);
    }
    return out;
}

QMap<QDate, int> ReviewLog::studySeconds()
{
    QMap<QDate, int> out;
    Statement rows(m_db, QStringLiteral("select Day, Seconds from StudyTime"));
    while (rows.step()) {
        // A row whose Day text is not an ISO date is skipped.
        const QDate day = QDate::fromString(rows.text(0), Qt::ISODate);
        if (day.isValid())
            out.insert(day, int(rows.integer(1)));
    }
    return out;
}

void ReviewLog::exportCsv(const QString &file)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw DbError(file + QStringLiteral(": ") + out.errorString());
    // Each line ends in CRLF. The columns are the item through csvField, the local time, the drill
    // by name, right as 1 or 0, and an empty field for an untimed answer.
    QByteArray text = "item,time,drill,right,answer_ms\r\n";
    for (const Answer &a : answers()) {
        const QString line =
            csvField(a.item) + QLatin1Char(',')
            + QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            + QLatin1Char(',') + drillName(a.drill) + QLatin1Char(',')
            + (a.right ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(',')
            + (a.answerMs >= 0 ? QString::number(a.answerMs) : QString()) + QStringLiteral("\r\n");
        text += line.toUtf8();
    }
    // All the text goes out in one write. commit() then puts the file in place, and it also
    // reports a failed write.
    out.write(text);
    if (!out.commit())
        throw DbError(file + QStringLiteral(": ") + out.errorString());
}

} // namespace hoshi::stats
