/*
 * Returns the test source's ticks when one is set, else the milliseconds since the real clock's
 * first use.
 */
#include "app/Clock.h"

#include <QElapsedTimer>

namespace hoshi::clock {

static std::function<qint64()> &source()
{
    static std::function<qint64()> s;
    return s;
}

void setTickSource(std::function<qint64()> s)
{
    source() = std::move(s);
}

qint64 tickCount()
{
    if (source())
        return source()();
    // Started lazily on the first call without a source.
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

} // namespace hoshi::clock
