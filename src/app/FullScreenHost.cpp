/*
 * The full-screen window registers itself in one static pointer when constructed and clears it
 * when destroyed. The host's helpers look the window up on each call and do nothing when there is
 * none or it does not show. mirrorToFullScreen() pulls the item through the host's virtual
 * getters.
 */
#include "app/FullScreenHost.h"

#include <QWidget>

namespace hoshi {

namespace {
FullScreenDisplay *s_display = nullptr;
}

FullScreenDisplay::FullScreenDisplay()
{
    s_display = this;
}

FullScreenDisplay::~FullScreenDisplay()
{
    // Cleared only if it is still this one, so a display registered later stays current.
    if (s_display == this)
        s_display = nullptr;
}

FullScreenDisplay *FullScreenDisplay::current()
{
    return s_display;
}

void FullScreenHost::openFullScreen()
{
    if (FullScreenDisplay *display = FullScreenDisplay::current())
        display->openDisplay();
}

bool FullScreenHost::fullScreenShowing()
{
    FullScreenDisplay *display = FullScreenDisplay::current();
    return display && display->displayShowing();
}

void FullScreenHost::mirrorToFullScreen(bool withLesson) const
{
    if (!fullScreenShowing())
        return;
    FullScreenDisplay *display = FullScreenDisplay::current();
    display->showItem(fullScreenJapanese(), fullScreenChinese(),
                      positionText(fullScreenRecNo(), fullScreenCount()));
    if (withLesson)
        display->showLesson(fullScreenLesson().trimmed());
}

void FullScreenHost::focusAfterCommand(QWidget *fallback)
{
    if (fullScreenShowing())
        FullScreenDisplay::current()->focusDisplay();
    else if (fallback)
        fallback->setFocus();
}

void FullScreenHost::stopFromFullScreen()
{
    if (fullScreenShowing())
        FullScreenDisplay::current()->stopPlayback();
}

QString positionText(int recNo, int count)
{
    // E.g. recNo 3 and count 20 give "3/20".
    return QStringLiteral("%1/%2").arg(recNo).arg(count);
}

} // namespace hoshi
