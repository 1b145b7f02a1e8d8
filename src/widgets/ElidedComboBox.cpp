#include "widgets/ElidedComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace hoshi {

ElidedComboBox::ElidedComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &ElidedComboBox::onCurrentChanged);
    // Items added or renamed without a change of index.
    connect(model(), &QAbstractItemModel::dataChanged, this, &ElidedComboBox::onCurrentChanged);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &ElidedComboBox::onCurrentChanged);
}

void ElidedComboBox::onCurrentChanged()
{
    setToolTip(currentText());
    update();
}

QRect ElidedComboBox::textRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + 4);
    // The style's label keeps a small margin on either side of the text.
    return field.adjusted(2, 0, -2, 0);
}

QString ElidedComboBox::shownText() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, std::max(0, textRect().width()));
}

void ElidedComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ElidedComboBox::showPopup()
{
    // The open list shows whole names, wider than the box when it must be.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + 2 * view()->frameWidth() + 24);
    QComboBox::showPopup();
}

} // namespace hoshi
