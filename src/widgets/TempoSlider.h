#pragma once
#include <QSlider>

namespace hoshi {

// The reading-speed slider of the frames and the settings dialog: -50..50 (per cent of the
// normal speed), a step of 1, a page of 5, ticks every 5; named "sTrackBar1" and read by a
// screen reader as "朗读速度".
QSlider *makeTempoSlider(QWidget *parent, QSlider::TickPosition ticks = QSlider::TicksBelow);

} // namespace hoshi
