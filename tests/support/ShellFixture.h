#pragma once
#include "TestHome.h"
#include "app/MessageBox.h"
#include "app/Shell.h"

#include <QList>
#include <functional>
#include <memory>

namespace hoshi {
class AboutForm;
class AudioService;
class MainForm;
class WorkFrame;
} // namespace hoshi

// A whole program under test: a private program folder with the test course, the audio
// service (a test may hand in a subclass), the shell with the modules the test registers,
// the splash window and the main window. Message boxes are answered with `answer` (or the
// first button offered when that is not among them) and recorded in `asked`. Everything is
// put back on destruction, so no test resets globals by hand.
// Registers a frame as a tool of its own behind a side-bar button (captioned with the button's name).
void addFrameTool(hoshi::Shell &shell, const hoshi::BarSlot &slot, hoshi::Shell::FrameFactory create);

class ShellFixture
{
public:
    using Registration = std::function<void(hoshi::Shell &)>;

    explicit ShellFixture(Registration registerModules = {}, std::unique_ptr<hoshi::AudioService> audio = {});
    ~ShellFixture();

    // Releases the current frame and opens the one registered for a side-bar button.
    hoshi::WorkFrame *open(int group, const QString &button);
    // Releases the current frame through the main window.
    void closeFrame();
    // The shell's auto-play owner.
    hoshi::AutoPlay &autoPlay() const { return shell->autoPlay(); }

    TestHome home;
    std::unique_ptr<hoshi::AudioService> audio;
    std::unique_ptr<hoshi::Shell> shell;
    hoshi::AboutForm *about = nullptr;
    hoshi::MainForm *main = nullptr;
    QList<hoshi::MessageRequest> asked;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};
