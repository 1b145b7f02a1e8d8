#pragma once
#include <QFrame>
#include <QTimer>

class QBoxLayout;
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
    // Where a balloon shown beside a target would best go.
    enum class Side { Right, Above };
    // Shows the hint as one line, title before text, beside `target`: right of its text (a
    // lesson label) or above it (a button) when that room is free, else at the nearest place
    // in target's window that covers no control, no caption, no other balloon and not the
    // target's own text.
    void showBeside(QWidget *target, const QString &title, const QString &text, int timeoutMs,
                    Side side = Side::Right);
    QString title() const;
    QString text() const;

    // Where showBeside puts a balloon of `size`, in global coordinates.
    QRect freePlaceBeside(const QWidget *target, QSize size, Side side = Side::Right) const;

private:
    void setTexts(const QString &title, const QString &text);

    QBoxLayout *m_layout;
    QLabel *m_title;
    QLabel *m_text;
    QTimer m_hideTimer;
};

} // namespace hoshi
