// Review-log benchmark: fills a log with 100 000 answers on 600 words over a year (one
// transaction per answer, as the drills write them), then times what the statistics page does
// when it opens: read every answer and the study time and compute the chart data.
//
//   bench_reviewlog [answers] [folder]
//
// Prints the append cost per answer and the median of five loads in ms.

#include "stats/ReviewLog.h"
#include "stats/StatsData.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace hoshi;
using namespace hoshi::stats;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    QTextStream out(stdout);

    QStringList course;
    for (int lesson = 1; lesson <= 20; ++lesson)
        for (int n = 1; n <= 30; ++n)
            course << QStringLiteral("KZ1D%1%2%3")
                          .arg(lesson, 2, 10, QLatin1Char('0'))
                          .arg(n <= 15 ? 1 : 2, 2, 10, QLatin1Char('0'))
                          .arg(n, 3, 10, QLatin1Char('0'));

    const QString path = folder + QStringLiteral("/ReviewLog.db");
    QFile::remove(path);
    ReviewLog log(path);
    log.open();
    QRandomGenerator random(7);
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(365) * 24 * 3600 * 1000;
    const qint64 step = qint64(365) * 24 * 3600 * 1000 / count;

    // The append cost: the first 2 000 answers one transaction each, as in a drill.
    const int timed = std::min(count, 2000);
    QElapsedTimer t;
    t.start();
    int i = 0;
    for (; i < timed; ++i)
        log.append({course[int(random.bounded(course.size()))], Drill(1 + random.bounded(7)),
                    start + i * step, random.bounded(4) != 0, int(random.bounded(8000))});
    const double appendMs = double(t.nsecsElapsed()) / 1e6 / timed;
    // The rest in one transaction, only to fill the log quickly.
    {
        Database db(path, Database::Mode::ReadWrite);
        Transaction tx(db);
        Statement insert(db, QStringLiteral("insert into Answers (Item, Drill, Time, Right, AnswerMs) "
                                            "values (:item, :drill, :time, :right, :ms)"));
        for (; i < count; ++i) {
            insert.bindText(QStringLiteral("item"), course[int(random.bounded(course.size()))]);
            insert.bindInt(QStringLiteral("drill"), 1 + random.bounded(7));
            insert.bindInt(QStringLiteral("time"), start + i * step);
            insert.bindInt(QStringLiteral("right"), random.bounded(4) != 0);
            insert.bindInt(QStringLiteral("ms"), random.bounded(8000));
            insert.run();
            insert.reset();
        }
        for (int d = 0; d < 365; ++d) {
            Statement s(db, QStringLiteral("insert into StudyTime (Day, Seconds) values (:day, :s)"));
            s.bindText(QStringLiteral("day"), QDate::currentDate().addDays(-d).toString(Qt::ISODate));
            s.bindInt(QStringLiteral("s"), random.bounded(3600));
            s.run();
        }
        tx.commit();
    }

    std::vector<double> loads;
    std::vector<double> reads;
    std::vector<double> cpu; // processor time: the machine may be shared
    int due = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer load;
        load.start();
        const std::clock_t cpuStart = std::clock();
        ReviewLog reader(path);
        reader.open();
        const QList<Answer> answers = reader.answers();
        const QMap<QDate, int> study = reader.studySeconds();
        reads.push_back(double(load.nsecsElapsed()) / 1e6);
        const StatsData data = computeStats(answers, study, course, QDate::currentDate());
        loads.push_back(double(load.nsecsElapsed()) / 1e6);
        cpu.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        due = data.dueToday();
    }
    std::sort(reads.begin(), reads.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(loads.begin(), loads.end());
    out << "answers: " << count << "\n"
        << "append per answer (own transaction, full sync): " << QString::number(appendMs, 'f', 3) << " ms\n"
        << "statistics load (open, read, compute), median of 5: " << QString::number(loads[2], 'f', 1)
        << " ms (min " << QString::number(loads.front(), 'f', 1) << ", max "
        << QString::number(loads.back(), 'f', 1) << "; reading alone " << QString::number(reads[2], 'f', 1)
        << ")\n"
        << "statistics load, processor time, median of 5: " << QString::number(cpu[2], 'f', 1) << " ms\n"
        << "due today: " << due << "\n";
    return 0;
}
