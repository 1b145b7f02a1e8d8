#pragma once
#include <QComboBox>

namespace hoshi {

// A combo box for long names (input devices): the closed box shows the current name cut in
// the middle with "…" when it is wider than the box, so that its start and its distinctive
// end both stay readable; the whole name is its tooltip, its accessible value and what the
// open list shows.
class ElidedComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget *parent = nullptr);

    // The text the closed box shows for the current item.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;

private:
    void onCurrentChanged();
    QRect textRect() const;
};

} // namespace hoshi
