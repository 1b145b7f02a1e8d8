#pragma once
// The contract between the full-screen window and the study views it shows (the text reader,
// the word browse page). The window has no data of its own: it asks the current host for the
// item to show and performs the host's commands; the host mirrors every change of its item
// into the window while it shows. Both sides live here so that the hosts and the window's
// module need not link each other.

#include <QString>

class QWidget;

namespace hoshi {

// The window side: the program's one full-screen window registers itself while it exists.
class FullScreenDisplay
{
public:
    virtual bool displayShowing() const = 0;
    virtual void openDisplay() = 0;
    virtual void showItem(const QString &japanese, const QString &chinese, const QString &position) = 0;
    virtual void showLesson(const QString &lesson) = 0;
    // The menu's "停止播放": stops the host's auto-play.
    virtual void stopPlayback() = 0;
    virtual void focusDisplay() = 0;

    // The registered window (null before it is created or after it is gone).
    static FullScreenDisplay *current();

protected:
    FullScreenDisplay();
    virtual ~FullScreenDisplay();
};

class FullScreenHost
{
public:
    virtual ~FullScreenHost() = default;

    // The lesson bar's text, the current item and its position (1-based, 0 when empty).
    virtual QString fullScreenLesson() const = 0;
    virtual QString fullScreenJapanese() const = 0;
    virtual QString fullScreenChinese() const = 0;
    virtual int fullScreenRecNo() const = 0;
    virtual int fullScreenCount() const = 0;

    // The host's commands, each run as its own button would run it.
    virtual void replayItem() = 0;    // plays the current item with the host's mute and tempo
    virtual void startAutoPlay() = 0; // the play button
    virtual void stopAutoPlay() = 0;  // the stop button
    virtual void previousItem() = 0;  // the previous button
    virtual void nextItem() = 0;      // the next button
    virtual void firstItem() = 0;     // moves to the first item (the move reads it)

    // What a host calls.
    static void openFullScreen();
    static bool fullScreenShowing();
    // Writes the current item (and, with `withLesson`, the lesson bar) into the window when it shows.
    void mirrorToFullScreen(bool withLesson = false) const;
    // Gives the keyboard focus to the window when it shows, else to `fallback`.
    static void focusAfterCommand(QWidget *fallback);
    // Performs the window menu's "停止播放" when the window shows (before a lesson change).
    static void stopFromFullScreen();
};

// "n/N" for a position.
QString positionText(int recNo, int count);

} // namespace hoshi
