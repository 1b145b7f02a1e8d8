#pragma once
#include "app/AutoPlay.h"
#include "app/Settings.h"
#include "app/StudyRecord.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <span>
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

// A tool's tile on the start page: its button's object name, its place from the left and the
// colour of its picture.
struct StartTile
{
    QString button{};
    int position = 0;
    QColor colour{};
};

// How a tool shows itself and what it does, as its module registers it: the side-bar button
// (group, object name, place from the top, caption and the character of its picture), either a
// work-area frame or a command, and its start-page tile. A tool with neither is shown
// unavailable; a hidden one keeps its button out of sight (it is opened by other roads).
struct Tool
{
    using FrameFactory = std::function<WorkFrame *(Shell &shell, QWidget *parent)>;

    QString id{}; // "module.tool", unique
    BarSlot slot{};
    int position = 0;
    QString caption{};
    QString glyph{};
    bool hidden = false;
    FrameFactory frame{};
    std::function<void()> command{};
    std::optional<StartTile> tile{};
    // The tool that the start page's "due today" link opens on the words due today.
    bool opensDueWords = false;
    // The drills whose answers the tool records.
    std::vector<DrillInfo> drills{};
    // The tool's keys in "Config.ini", in the order the settings dialog's restore step writes them.
    std::span<const cfg::SettingKey> settings{};
};

// What the subsystems register with the program: their tools (side-bar buttons with a frame
// or a command, start-page tiles), long-lived windows created once the main window exists,
// auto-play hosts outside the work area, and a few shared services.
// The main window draws the side bar and the start page from it; it never names a tool itself.
class Shell
{
public:
    using FrameFactory = Tool::FrameFactory;
    using FolderChooser = std::function<QString(const QString &current, QWidget *parent)>;

    explicit Shell(AudioService &audio);
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // Registration, done by each subsystem's registerModule(Shell &) before the main window
    // is created. A tool registered again under the same id replaces the earlier one.
    void addTool(Tool tool);
    void addWindow(std::function<void()> create);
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
    const Tool *tool(const QString &id) const;
    const Tool *toolAt(const BarSlot &slot) const;
    const Tool *toolOpeningDueWords() const;
    // The tools of a side-bar group, from the top.
    std::vector<const Tool *> barTools(int group) const;
    // The tools with a start-page tile, from the left.
    std::vector<const Tool *> startTiles() const;
    // The keys the restore step writes: the shell's own, then each tool's as registered.
    std::vector<cfg::SettingKey> settingKeys() const;
    const FrameFactory *frameAt(const BarSlot &slot) const;
    const std::function<void()> *commandAt(const BarSlot &slot) const;
    bool hasSlot(const BarSlot &slot) const { return frameAt(slot) || commandAt(slot); }
    void attachMainWindow(MainForm *main) { m_main = main; }
    void createWindows();
    void lessonMenuRebuilt(QMenu *menu) const;

private:
    AudioService &m_audio;
    MainForm *m_main = nullptr; // set while the main window exists
    std::vector<Tool> m_tools;
    std::vector<std::function<void()>> m_windows;
    std::vector<std::function<void(QMenu *)>> m_lessonMenuHandlers;
    AutoPlay m_autoPlay;
    FolderChooser m_folderChooser;
};

} // namespace hoshi
