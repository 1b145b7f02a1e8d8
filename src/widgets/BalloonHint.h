#pragma once
#include <QFrame>
#include <QTimer>

class QLabel;

namespace hoshi {

// A small frameless popup with a title and a text that hides itself after its time.
class BalloonHint : public QFrame
{
    Q_OBJECT
public:
    explicit BalloonHint(QWidget *parent = nullptr);
    // Shows the hint with its top-left corner at globalPos for timeoutMs milliseconds.
    void showHint(const QPoint &globalPos, const QString &title, const QString &text, int timeoutMs);
    QString title() const;
    QString text() const;

private:
    QLabel *m_title;
    QLabel *m_text;
    QTimer m_hideTimer;
};

} // namespace hoshi
