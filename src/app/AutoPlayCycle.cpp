/*
 * A small state machine for an auto-play cycle. start() fills the reading count, readingEnded()
 * spends one reading only while playing, and afterPause() chooses the next step from the count,
 * the row and the loop flag.
 */
#include "app/AutoPlayCycle.h"

#include <algorithm>

namespace hoshi {

void AutoPlayCycle::start(int readings)
{
    m_state = State::Playing;
    m_readingsLeft = std::max(1, readings);
}

void AutoPlayCycle::pause()
{
    if (m_state == State::Playing)
        m_state = State::Paused;
}

void AutoPlayCycle::stop()
{
    m_state = State::Stopped;
}

void AutoPlayCycle::reloaded()
{
    if (m_state == State::Paused)
        m_state = State::Stopped;
}

bool AutoPlayCycle::readingEnded()
{
    if (m_state != State::Playing)
        return false;
    --m_readingsLeft;
    return true;
}

AutoPlayCycle::Step AutoPlayCycle::afterPause(bool atLastRow, bool loop, int readings)
{
    if (m_state != State::Playing)
        return Step::Idle;
    if (m_readingsLeft > 0)
        return Step::ReadAgain;
    // The count is refilled before moving on, so the next item starts full; e.g. readings 0 or
    // below still gives 1.
    m_readingsLeft = std::max(1, readings);
    if (!atLastRow)
        return Step::NextRow;
    if (loop)
        return Step::FirstRow;
    m_state = State::Stopped;
    return Step::Stop;
}

} // namespace hoshi
