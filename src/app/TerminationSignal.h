#pragma once
// The end of the session ends the program the way the main window's close does, without the
// exit question, whatever window shows (also the word strip with the main window hidden):
// SIGTERM, SIGINT and SIGHUP, the session manager's request to save (commitDataRequest), and
// a request to quit the application (the session manager's end, QCoreApplication::quit()).
// The frames save their work first; nothing is opened in the browser.

namespace hoshi {

class MainForm;

// Routes every such request to main->closeWithoutQuestion() through the event loop, until the
// window has closed; call once.
void closeWithTheSession(MainForm *main);

} // namespace hoshi
