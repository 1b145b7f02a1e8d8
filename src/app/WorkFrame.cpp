/*
 * Gives every work frame the shell's audio, the shell's lesson menu popped up next to the frame's
 * label, and the rectangles the main window places frames in.
 */
#include "app/WorkFrame.h"

#include "app/Rounding.h"
#include "app/Shell.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace hoshi {

WorkFrame::WorkFrame(const QString &componentName, Shell &shell, QWidget *parent)
    : QFrame(parent), m_shell(shell)
{
    setObjectName(componentName);
}

AudioService &WorkFrame::audio() const
{
    return m_shell.audio();
}

void WorkFrame::popUpLessonMenu() const
{
    QMenu *menu = m_shell.lessonMenu();
    if (!menu || !lessonMenuLabel)
        return;
    QPoint at = QCursor::pos();
    // When the cursor is outside the label, the menu opens at the label's bottom-left corner, in
    // global coordinates.
    if (!lessonMenuLabel->rect().contains(lessonMenuLabel->mapFromGlobal(at)))
        at = lessonMenuLabel->mapToGlobal(lessonMenuLabel->rect().bottomLeft());
    menu->popup(at);
}

QRect WorkFrame::placement(QSize area) const
{
    return QRect(5, 5, area.width() - 10, area.height() - 10);
}

QRect WorkFrame::centredPlacement(QSize area, QSize size)
{
    // An area of 800×600 and a size of 400×300 give the origin (200, 150). An area only 10 px
    // wider than the frame falls back to the full placement.
    if (area.width() > size.width() + 10 && area.height() > size.height() + 10)
        return QRect(roundHalfEven((area.width() - size.width()) / 2.0),
                     roundHalfEven((area.height() - size.height()) / 2.0), size.width(), size.height());
    return QRect(5, 5, area.width() - 10, area.height() - 10);
}

} // namespace hoshi
