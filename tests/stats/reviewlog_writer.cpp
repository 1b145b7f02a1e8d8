// Helper of test_reviewlog_kill: appends answers "N<k>" to the review log given as argument, k
// counting on from the answers already there, and prints each k once its transaction committed.
// It runs until it is killed.
#include "stats/ReviewLog.h"
#include "words/Drills.h"

#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    hoshi::stats::ReviewLog log(QString::fromLocal8Bit(argv[1]));
    log.open();
    if (!log.keptAs().isEmpty())
        return 3; // the test checks the file after every kill: damage must never be found
    qint64 k = log.answers().size();
    for (;;) {
        ++k;
        log.append({QStringLiteral("N%1").arg(k), hoshi::words::drills::Recall,
                    QDateTime::currentMSecsSinceEpoch(), k % 3 != 0, int(k % 5000)});
        std::printf("%lld\n", static_cast<long long>(k));
        std::fflush(stdout);
    }
}
