/*
 * Builds one program under test and takes it down again. Settings are opened and content databases
 * closed first. Then the message handler and URL opener are installed, and the shell is built over
 * `audio`. Modules are registered before the windows are created, so the windows are made with
 * every tool in place. The destructor releases frames through the main window before deleting it,
 * drops the shell before the audio service it was built over, and clears the installed hooks, the
 * tick source and the databases.
 */
#include "ShellFixture.h"

#include "app/AboutForm.h"
#include "app/Clock.h"
#include "app/Desktop.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"

using namespace hoshi;

ShellFixture::ShellFixture(Registration registerModules, std::unique_ptr<AudioService> givenAudio)
    : audio(givenAudio ? std::move(givenAudio) : std::make_unique<AudioService>())
{
    openSettingsFile();
    ContentDatabases::instance().closeAll();
    setMessageHandler([this](const MessageRequest &r) {
        asked << r;
        // When `answer` is not offered, `int(buttons) & -int(buttons)` keeps only the lowest set
        // bit. For Yes|No (0x4000|0x10000) that is Yes. An empty button set gives 0.
        return r.buttons.testFlag(answer) ? answer
                                          : QMessageBox::StandardButton(int(r.buttons) & -int(r.buttons));
    });
    // Every URL is reported as opened, so no test starts an outside program.
    setUrlOpener([](const QUrl &) { return true; });
    shell = std::make_unique<Shell>(*audio);
    if (registerModules)
        registerModules(*shell);
    about = new AboutForm;
    main = new MainForm(*shell);
    shell->createWindows();
}

ShellFixture::~ShellFixture()
{
    // The retired frame is released before the current one, and both are released before `main` is
    // deleted.
    if (g::retiredFrame)
        main->releaseFrame(g::retiredFrame);
    if (g::currentFrame)
        main->releaseFrame(g::currentFrame);
    delete main;
    delete about;
    shell.reset();
    audio.reset();
    setMessageHandler({});
    setUrlOpener({});
    clock::setTickSource({});
    ContentDatabases::instance().closeAll();
}

WorkFrame *ShellFixture::open(int group, const QString &button)
{
    main->openFrame({group, button});
    return g::currentFrame;
}

void ShellFixture::closeFrame()
{
    main->releaseFrame(g::currentFrame);
}

void addFrameTool(hoshi::Shell &shell, const hoshi::BarSlot &slot, hoshi::Shell::FrameFactory create)
{
    // The id is "test.<group>.<button>". For example, group 2 and button "Words" give
    // "test.2.Words".
    shell.addTool({.id = QStringLiteral("test.%1.%2").arg(slot.group).arg(slot.button),
                   .slot = slot,
                   .caption = slot.button,
                   .frame = std::move(create)});
}
