#pragma once
// The contract between the full-screen window and the study views it shows (the text reader,
// the word browse page). The window has no data of its own: it asks the current host for the
// item to show and performs the host's commands; the host mirrors every change of its item
// into the window while it shows.

#include <QString>

class QWidget;

namespace hoshi::reading {

class FullScreenHost
{
public:
    virtual ~FullScreenHost() = default;

    // The study mode under which this host drives the window (1 word browse, 9 text reader).
    virtual int fullScreenMode() const = 0;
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

} // namespace hoshi::reading
