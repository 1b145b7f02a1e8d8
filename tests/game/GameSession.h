#pragma once
// The game frame inside a main window on the game's own small course (a lesson of nine
// accented words in two groups), with an audio service that records what it is asked to play
// and plays it on the real output; helpers that click the board as a learner does.

#include "FakeAudio.h"
#include "ShellFixture.h"
#include "TestHome.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "game/GameBoard.h"
#include "game/Module.h"
#include "game/WordGameFrame.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

namespace hoshi::gametest {

using namespace hoshi::game;
using Channel = AudioService::Channel;

inline const QString Game = QStringLiteral("Game01");

// Lesson 9 of the game course in table order (the word without a meaning is left out): the
// texts of the left cells, with the accent mark of every word whose accent is known, and the
// sound codes.
inline const QStringList Lesson9{QStringLiteral("公園 『こうえん⓪』"),
                                 QStringLiteral("図書館 『としょかん②』"),
                                 QStringLiteral("どこ①"),
                                 QStringLiteral("郵便局 『ゆうびんきょく③』"),
                                 QStringLiteral("銀行 『ぎんこう⓪』"),
                                 QStringLiteral("病院 『びょういん⓪』"),
                                 QStringLiteral("そこ"),
                                 QStringLiteral("近く 『ちかく②』"),
                                 QStringLiteral("隣 『となり⓪』")};
inline const QStringList Lesson9Codes{
    QStringLiteral("KZ1D0901001"), QStringLiteral("KZ1D0901002"), QStringLiteral("KZ1D0901003"),
    QStringLiteral("KZ1D0901004"), QStringLiteral("KZ1D0902001"), QStringLiteral("KZ1D0902002"),
    QStringLiteral("KZ1D0902003"), QStringLiteral("KZ1D0902004"), QStringLiteral("KZ1D0902005")};

struct Session : ShellFixture
{
    FakeAudio *sound; // records the sounds asked of it and plays them on the real output

    Session() : ShellFixture(registerModule, std::make_unique<FakeAudio>(FakeAudio::Clips::Played))
    {
        sound = static_cast<FakeAudio *>(audio.get());
        // The game's course in place of the common test course.
        ContentDatabases::instance().closeAll();
        QDir(home.file(QStringLiteral("data"))).removeRecursively();
        copyTree(QStringLiteral(HOSHI_GAME_PROGRAM_DIR "/data"), home.file(QStringLiteral("data")));
        set(QStringLiteral("Lesson"), QStringLiteral("Hoshi第9课"));
        set(QStringLiteral("RandomOrder"), 0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }

    void set(const QString &key, const QVariant &value)
    {
        settings().WriteString(Game, key, value.toString());
    }
    QString get(const QString &key) const
    {
        return settings().ReadString(Game, key, QStringLiteral("<none>"));
    }

    // Opens the game from the side bar and waits for the first round; the pauses are shortened.
    WordGameFrame *open()
    {
        auto *f = qobject_cast<WordGameFrame *>(ShellFixture::open(1, QStringLiteral("BarButton5")));
        if (!f)
            return nullptr;
        for (const char *name : {"Timer3", "Timer5", "Timer_Hint"})
            f->findChild<QTimer *>(QString::fromLatin1(name))->setInterval(10);
        if (!QTest::qWaitFor([f] { return f->board().pairCount() > 0; }, 5000))
            return nullptr;
        return f;
    }
};

inline MatchCell *cell(WordGameFrame *f, CellRef ref)
{
    const int number = ref.row + 1 + (ref.side == Side::Meaning ? RowsPerSide : 0);
    return f->findChild<MatchCell *>(QStringLiteral("Select_sPanel%1").arg(number, 2, 10, QLatin1Char('0')));
}

inline void click(WordGameFrame *f, CellRef ref)
{
    MatchCell *c = cell(f, ref);
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
}

inline int meaningRowOf(WordGameFrame *f, int wordRow)
{
    const int pair = f->board().cell({Side::Word, wordRow}).pair;
    for (int row = 0; row < RowsPerSide; ++row)
        if (f->board().cell({Side::Meaning, row}).pair == pair)
            return row;
    return -1;
}

inline QStringList wordTexts(WordGameFrame *f)
{
    QStringList texts;
    for (int row = 0; row < f->board().pairCount(); ++row)
        texts << cell(f, {Side::Word, row})->dealtText();
    return texts;
}

inline void joinAll(WordGameFrame *f)
{
    for (int row = 0; row < f->board().pairCount(); ++row) {
        click(f, {Side::Word, row});
        click(f, {Side::Meaning, meaningRowOf(f, row)});
    }
}

inline QProgressBar *gauge(WordGameFrame *f)
{
    return f->findChild<QProgressBar *>(QStringLiteral("sGauge1"));
}

inline QCheckBox *box(WordGameFrame *f, int n)
{
    return f->findChild<QCheckBox *>(QStringLiteral("sCheckBox%1").arg(n));
}

} // namespace hoshi::gametest
