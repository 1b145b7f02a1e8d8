#pragma once
#include "app/AutoPlay.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace hoshi {

class AudioService;
class AutoPlayHost;
class MainForm;
class WorkFrame;
class Shell;

// A button of the side bar: its group (0..4) and its object name ("BarButton1" ...).
struct BarSlot
{
    int group = 0;
    QString button;
    bool operator==(const BarSlot &) const = default;
};

// What the subsystems register with the program: work-area frames behind side-bar buttons,
// commands behind side-bar buttons (dialogs and windows), long-lived windows created once the
// main window exists, auto-play hosts outside the work area, and a few shared services. The
// main window asks it what a button does; it never names a frame or window itself.
class Shell
{
public:
    using FrameFactory = std::function<WorkFrame *(Shell &shell, QWidget *parent)>;
    using FolderChooser = std::function<QString(const QString &current, QWidget *parent)>;

    explicit Shell(AudioService &audio);
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // Registration, done by each subsystem's registerModule(Shell &) before the main window
    // is created.
    void addFrame(BarSlot slot, FrameFactory create);
    void addCommand(BarSlot slot, std::function<void()> run);
    void addWindow(std::function<void()> create);
    void addAutoPlayHost(AutoPlayHost *host);
    void removeAutoPlayHost(AutoPlayHost *host);
    // Called with the lesson menu each time the main window rebuilds it.
    void onLessonMenuRebuilt(std::function<void(QMenu *)> handler);
    // The chooser the settings dialog's output-folder button uses (a plain folder dialog
    // when none is registered).
    void setFolderChooser(FolderChooser chooser) { m_folderChooser = std::move(chooser); }

    // Services for the registered parts.
    AudioService &audio() const { return m_audio; }
    // Which view owns auto-play and whether its cycle plays.
    AutoPlay &autoPlay() { return m_autoPlay; }
    MainForm *mainWindow() const { return m_main; }
    QMenu *lessonMenu() const;
    const FolderChooser &folderChooser() const { return m_folderChooser; }

    // Used by the main window.
    const FrameFactory *frameAt(const BarSlot &slot) const;
    const std::function<void()> *commandAt(const BarSlot &slot) const;
    bool hasSlot(const BarSlot &slot) const { return frameAt(slot) || commandAt(slot); }
    void attachMainWindow(MainForm *main) { m_main = main; }
    void createWindows();
    void lessonMenuRebuilt(QMenu *menu) const;
    const QList<AutoPlayHost *> &autoPlayHosts() const { return m_hosts; }

private:
    AudioService &m_audio;
    MainForm *m_main = nullptr; // set while the main window exists
    std::vector<std::pair<BarSlot, FrameFactory>> m_frames;
    std::vector<std::pair<BarSlot, std::function<void()>>> m_commands;
    std::vector<std::function<void()>> m_windows;
    std::vector<std::function<void(QMenu *)>> m_lessonMenuHandlers;
    QList<AutoPlayHost *> m_hosts;
    AutoPlay m_autoPlay;
    FolderChooser m_folderChooser;
};

} // namespace hoshi
