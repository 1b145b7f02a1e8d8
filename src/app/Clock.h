#pragma once
#include <QtGlobal>
#include <functional>

namespace hoshi::clock {

// Milliseconds of a steady clock: the tick count the study time and the drills' countdowns
// are measured with. Tests replace its source; an empty source restores the real clock.
qint64 tickCount();
void setTickSource(std::function<qint64()> source);

} // namespace hoshi::clock
