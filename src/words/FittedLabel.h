#pragma once
// A word or meaning label that shows its whole text in the room its layout gives it: the
// font shrinks from its nominal size (down to a floor) until the wrapped text fits. The
// layout sizes the label by its stretch and minimum height, never by its text, so a long
// word cannot push the page around.
#include <QLabel>

namespace hoshi::words {

class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    FittedLabel(const QFont &nominal, int minimumPointSize, QWidget *parent = nullptr);

    void setFittedText(const QString &text);
    // The layout gives the label its room; the text never asks for more.
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refit();

    QFont m_nominal;
    int m_minimumPointSize;
};

} // namespace hoshi::words
