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
extern SettingsFile *settingsFile;        // the open settings file
extern QPointer<WorkFrame> currentFrame;  // the work-area frame on show, null on the start page
extern QPointer<WorkFrame> retiredFrame;  // the previous frame while a switch releases it
extern QPointer<QWidget> currentBarFrame; // the side-bar group frame on show
extern int barGroupIndex;                 // side-bar group 0..2 whose frame was created last
extern int hintShowCount;                 // System/Hint_TS at start-up
extern AboutForm *aboutForm;
extern MainForm *mainForm;
} // namespace g

// Shortcut to the settings file; it exists from the splash window's creation on.
hoshi::SettingsFile &settings();

// (Re)opens the settings file on "Config.ini" of the current program folder.
void openSettingsFile();

} // namespace hoshi
