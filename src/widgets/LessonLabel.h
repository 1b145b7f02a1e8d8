#pragma once
#include <QLabel>

namespace hoshi {

// The label of a lesson-based frame that shows the chosen lesson and opens the lesson menu,
// drawn as a link (highlight colour, underlined, bold) with a hint saying so.
// Besides a mouse click (handled by its frame), it can be reached and opened by keyboard
// (Tab, then Space or Enter) and by a screen reader's Press action; a screen reader hears
// the chosen lesson in its name.
class LessonLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LessonLabel(QWidget *parent = nullptr);
    // Opens the lesson menu as a click would.
    void activate() { emit activated(); }

signals:
    // Keyboard or accessibility activation.
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace hoshi
