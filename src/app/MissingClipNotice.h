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

class MissingClipNotice : public QObject
{
    Q_OBJECT
public:
    MissingClipNotice(AudioService &audio, QWidget *window);

    // The text for a sound code: names the item (its word or sentence) and says what to do.
    static QString text(const QString &soundCode, bool autoPlaying);

private:
    void onClipMissing(const QString &soundCode);

    QWidget *m_window;
    bool m_showing = false;
    // The view and study mode whose auto-play has had its message.
    QPointer<QObject> m_reportedView;
    int m_reportedMode = 0;
    bool m_reportedWithoutView = false;
};

} // namespace hoshi
