/*
 * Host-side helpers that reach the single full-screen form through FullScreenForm::instance().
 * Each acts only when the form exists (and, except openFullScreen, is visible), so hosts can call
 * them after every change without checking first.
 */
#include "reading/FullScreenHost.h"

#include "reading/FullScreenForm.h"

#include <QWidget>

namespace hoshi::reading {

void FullScreenHost::openFullScreen()
{
    // Does nothing when no form has been created or it is gone.
    if (FullScreenForm *form = FullScreenForm::instance())
        form->show();
}

bool FullScreenHost::fullScreenShowing()
{
    FullScreenForm *form = FullScreenForm::instance();
    return form && form->isVisible();
}

void FullScreenHost::mirrorToFullScreen(bool withLesson) const
{
    if (!fullScreenShowing())
        return;
    FullScreenForm *form = FullScreenForm::instance();
    // Texts are passed untrimmed here, while fillFromHost trims them.
    form->showItem(fullScreenJapanese(), fullScreenChinese(),
                   positionText(fullScreenRecNo(), fullScreenCount()));
    if (withLesson)
        form->showLesson(fullScreenLesson());
}

void FullScreenHost::focusAfterCommand(QWidget *fallback)
{
    if (fullScreenShowing()) {
        FullScreenForm *form = FullScreenForm::instance();
        form->activateWindow();
        form->setFocus();
    } else if (fallback) {
        fallback->setFocus();
    }
}

void FullScreenHost::stopFromFullScreen()
{
    if (fullScreenShowing())
        FullScreenForm::instance()->stopPlayback();
}

QString positionText(int recNo, int count)
{
    // Plain numbers joined by a slash: 3 and 10 give "3/10", and an empty list gives "0/0".
    return QStringLiteral("%1/%2").arg(recNo).arg(count);
}

} // namespace hoshi::reading
