/*
 * Creates a horizontal slider under `parent`, sets its range, steps, ticks and names, and returns
 * it; the caller places it in a layout.
 */
#include "widgets/TempoSlider.h"

namespace hoshi {

QSlider *makeTempoSlider(QWidget *parent, QSlider::TickPosition ticks)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QStringLiteral("sTrackBar1"));
    slider->setRange(-50, 50);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(5);
    slider->setTickPosition(ticks);
    slider->setAccessibleName(QStringLiteral("朗读速度"));
    return slider;
}

} // namespace hoshi
