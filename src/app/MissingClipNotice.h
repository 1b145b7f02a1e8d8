#pragma once
// Tells the learner that the recording of an item is missing from the course data. A play
// the learner asks for is answered once per attempt. While an auto-play cycle runs, the
// cycle moves on past items without a recording and only the first one of the view is
// reported (so a lesson without recordings is one message, not one per item); no message
// box opens while another of these is open.

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace hoshi {

class AudioService;
class AutoPlay;
class AutoPlayHost;

class MissingClipNotice : public QObject
{
    Q_OBJECT
public:
    MissingClipNotice(AudioService &audio, const AutoPlay &autoPlay, QWidget *window);

    // The text for a sound code: names the item (its word or sentence) and says what to do.
    static QString text(const QString &soundCode, bool autoPlaying);

private:
    void onClipMissing(const QString &soundCode);

    const AutoPlay &m_autoPlay;
    QWidget *m_window;
    bool m_showing = false;
    // The auto-play owner and the work-area frame of the message given during auto-play
    // (the owner only compared, never called).
    const AutoPlayHost *m_reportedOwner = nullptr;
    QPointer<QObject> m_reportedView;
    bool m_reportedWithoutView = false;
};

} // namespace hoshi
