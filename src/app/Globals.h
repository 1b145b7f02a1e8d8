#pragma once
#include <QPointer>
#include <QWidget>

namespace hoshi {

class SettingsFile;
class WorkFrame;
class AboutForm;
class MainForm;

// Program-wide state shared by the windows and frames (all on the user-interface thread).
namespace g {
extern SettingsFile *SettingsFile;        // the open settings file
extern QPointer<WorkFrame> CurrentFrame;  // the work-area frame on show, null on the start page
extern QPointer<WorkFrame> RetiredFrame;  // the previous frame while a switch releases it
extern QPointer<QWidget> CurrentBarFrame; // the side-bar group frame on show
extern int BarGroupIndex;                 // side-bar group 0..2 whose frame was created last
extern int HintShowCount;                 // System/Hint_TS at start-up
extern AboutForm *AboutForm;
extern MainForm *MainForm;
} // namespace g

// Shortcut to the settings file; it exists from the splash window's creation on.
hoshi::SettingsFile &settings();

// (Re)opens the settings file on "Config.ini" of the current program folder.
void openSettingsFile();

} // namespace hoshi
