#pragma once
#include <QLabel>

namespace hoshi {

// A label drawn as a link (highlight colour, underlined) that runs one command. A mouse click,
// Enter or Space while it has the focus (it takes the focus by Tab) and a screen reader's Press
// all emit activated(). A screen reader reads it as a link named by its accessible name, or by
// its text when it has none.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);
    // Runs the command as a click would.
    void activate() { emit activated(); }

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pressed = false; // the left button went down on the label
};

} // namespace hoshi
