/*
 * Warns the learner when AudioService reports a missing clip. The constructor connects clipMissing
 * to onClipMissing, which builds the text with text() and shows a modal warning box. During
 * auto-play, the last reported owner and work-area view are remembered, so the same owner on the
 * same view reports only once. m_showing blocks a second box while one is open.
 */
#include "app/MissingClipNotice.h"

#include "app/AutoPlay.h"
#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/CourseData.h"

#include <QApplication>

#include <exception>

namespace hoshi {

MissingClipNotice::MissingClipNotice(AudioService &audio, const AutoPlay &autoPlay, QWidget *window)
    : QObject(window), m_autoPlay(autoPlay), m_window(window)
{
    connect(&audio, &AudioService::clipMissing, this, &MissingClipNotice::onClipMissing);
}

QString MissingClipNotice::text(const QString &soundCode, bool autoPlaying)
{
    QString item;
    // The item lookup may throw; item then stays empty and the message names only the sound code.
    try {
        item = content::itemText(soundCode);
    } catch (const std::exception &) {
        // The item cannot be named: the sound code still tells which one it is.
    }
    QString text =
        item.isEmpty()
            ? QStringLiteral("声音代码为 %1 的录音在课程数据中缺失，无法播放。").arg(soundCode)
            : QStringLiteral("“%1”的录音在课程数据中缺失（声音代码 %2），无法播放。").arg(item, soundCode);
    text += QStringLiteral("\n请重新安装课程数据。");
    if (autoPlaying)
        text += QStringLiteral("\n自动播放将跳过没有录音的内容，继续播放。");
    return text;
}

void MissingClipNotice::onClipMissing(const QString &soundCode)
{
    // The modal box runs a nested event loop, in which further clipMissing signals can arrive.
    if (m_showing)
        return;
    const AutoPlayHost *owner = m_autoPlay.owner();
    const bool autoPlaying = m_autoPlay.isPlaying() && owner;
    if (autoPlaying) {
        QObject *view = g::currentFrame.data();
        const bool sameView =
            m_reportedOwner == owner && (view ? m_reportedView == view : m_reportedWithoutView);
        if (sameView)
            return;
        m_reportedView = view;
        m_reportedWithoutView = !view;
        m_reportedOwner = owner;
    }
    m_showing = true;
    const QPointer<MissingClipNotice> alive(this); // the window may close while the box is open
    QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : m_window;
    showMessage(QStringLiteral("提示"), text(soundCode, autoPlaying), QMessageBox::Warning, QMessageBox::Ok,
                parent);
    // If this object was destroyed while the box was open, its members must not be touched.
    if (alive)
        m_showing = false;
}

} // namespace hoshi
