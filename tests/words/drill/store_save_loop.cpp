// Saves the first-memorisation frame's unfinished words in a loop until it is killed. Before
// each save it prints "begin <save> <words>", after it "end <save>", unbuffered, so that the
// test that kills it knows which save was cut off. Save numbers start at argv[1].

#include "QuietPrompt.h"

#include "app/Globals.h"
#include "content/ContentDatabases.h"
#include "content/TableCursor.h"
#include "words/drill/UnfinishedStore.h"

#include <QCoreApplication>

#include <unistd.h>

using namespace hoshi;
using namespace hoshi::words;

namespace {

void say(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    [[maybe_unused]] const auto n = ::write(STDOUT_FILENO, text.constData(), size_t(text.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ContentDatabases::instance().configure();
    openSettingsFile();
    Database &memory = ContentDatabases::instance().database(dbname::Memory);
    TableCursor wordTemp(memory, WordTempTable);
    QuietPrompt prompt;
    for (qint64 save = argc > 1 ? QByteArray(argv[1]).toLongLong() : 0;; ++save) {
        const int words = int(save % 6); // 0: nothing left
        wordTemp.close();
        memory.exec(QStringLiteral("drop table if exists WordTemp; create table WordTemp (ID INTEGER PRIMARY "
                                   "KEY AUTOINCREMENT, SoundCode VARCHAR, HanZi VARCHAR)"));
        Statement add(memory, QStringLiteral("insert into WordTemp (SoundCode, HanZi) values (:c, :h)"));
        for (int w = 0; w < words; ++w) {
            add.bindText(QStringLiteral("c"), QString::number(save));
            add.bindText(QStringLiteral("h"), QString::number(w));
            add.run();
            add.reset();
        }
        wordTemp.open();
        say("begin " + QByteArray::number(save) + ' ' + QByteArray::number(words));
        saveOnClose(WordFrameKind::FirstMemorisation, cjmode::Spelling, wordTemp, prompt);
        say("end " + QByteArray::number(save));
    }
}
