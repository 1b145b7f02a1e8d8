// Lesson-load benchmark: query the words of the largest lesson from DanCi, decode them and
// fill the in-memory working table WordTemp, as the word frames do on every load.
//
//   HOSHI_HOME=<program folder with the built course> bench_lessonload [iterations]
//
// Prints the first (cold: opens the database, derives the keys) and the median warm load in ms.

#include "content/ContentDatabases.h"
#include "content/Query.h"
#include "content/TableCursor.h"
#include "words/drill/WordList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace hoshi;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    QTextStream out(stdout);
    auto &dbs = ContentDatabases::instance();
    dbs.configure();

    // Timed cold load of the first lesson, before anything is open.
    words::LoadRequest request;
    request.partIndex = 2; // every group of the lesson
    request.lesson = QStringLiteral("Hoshi第1课");
    TableCursor wordTemp(dbname::Memory, QStringLiteral("WordTemp"));
    QElapsedTimer cold;
    cold.start();
    words::freshLoad(wordTemp, request);
    const double coldMs = cold.nsecsElapsed() / 1e6;

    // The largest lesson by word count.
    Query lessons(dbname::WordText);
    lessons.setSql({QStringLiteral("select *"), QStringLiteral("From D_Lesson")});
    lessons.open();
    int most = 0;
    for (lessons.first(); !lessons.eof(); lessons.next()) {
        Query count(dbname::WordText);
        count.selectContaining(QStringLiteral("DanCi"), lessons.fieldText(QStringLiteral("Lesson")));
        count.open();
        if (count.recordCount() > most) {
            most = count.recordCount();
            request.lesson = lessons.fieldText(QStringLiteral("Lesson"));
        }
    }

    std::vector<double> ms;
    words::LoadResult result;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer t;
        t.start();
        result = words::freshLoad(wordTemp, request);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    out << "lesson load: " << request.lesson << ", " << result.wordCount << " words, working table "
        << wordTemp.rowCount() << " rows; median " << QString::number(ms[ms.size() / 2], 'f', 2)
        << " ms, min " << QString::number(ms.front(), 'f', 2) << " ms, max "
        << QString::number(ms.back(), 'f', 2) << " ms over " << iterations << " loads; first load (cold) "
        << QString::number(coldMs, 'f', 1) << " ms\n";

    // For scale: every word of the course in one load.
    request.partIndex = -1;
    QElapsedTimer all;
    all.start();
    result = words::freshLoad(wordTemp, request);
    out << "all words: " << result.wordCount << " words in "
        << QString::number(all.nsecsElapsed() / 1e6, 'f', 2) << " ms\n";
    return 0;
}
