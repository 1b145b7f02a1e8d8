/*
 * Tracks text-reading auto-play without any timer of its own. start sets Playing with a reading
 * count of at least 1. readingEnded counts one reading off while playing. afterPause picks the
 * next step from the readings left, whether this is the last row and the loop option. cycleButtons
 * turns a state and position into button captions and flags.
 */
#include "reading/ReadingCycle.h"

#include <algorithm>

namespace hoshi::reading {

void ReadingCycle::start(int readings)
{
    m_state = State::Playing;
    // A count of 0 or less still gives one reading.
    m_readingsLeft = std::max(1, readings);
}

void ReadingCycle::pause()
{
    if (m_state == State::Playing)
        m_state = State::Paused;
}

void ReadingCycle::stop()
{
    m_state = State::Stopped;
}

void ReadingCycle::reloaded()
{
    // Only a Paused cycle ends on reload; Ready and Playing are left as they are.
    if (m_state == State::Paused)
        m_state = State::Stopped;
}

bool ReadingCycle::readingEnded()
{
    if (m_state != State::Playing)
        return false;
    --m_readingsLeft;
    return true;
}

ReadingCycle::Step ReadingCycle::afterPause(bool atLastRow, bool loop, int readings)
{
    if (m_state != State::Playing)
        return Step::Idle;
    // Example with 2 readings: start sets 2, the first readingEnded leaves 1 and afterPause
    // returns ReadAgain; the second leaves 0, so the count is reset to `readings` and the row
    // advances, loops or stops.
    if (m_readingsLeft > 0)
        return Step::ReadAgain;
    m_readingsLeft = std::max(1, readings);
    if (!atLastRow)
        return Step::NextRow;
    if (loop)
        return Step::FirstRow;
    m_state = State::Stopped;
    return Step::Stop;
}

CycleButtons cycleButtons(ReadingCycle::State state, int recNo, int count)
{
    using State = ReadingCycle::State;
    CycleButtons b;
    switch (state) {
    case State::Ready:
        b.startCaption = QStringLiteral("播 放");
        break;
    case State::Paused:
        b.startCaption = QStringLiteral("继续");
        break;
    case State::Playing:
    case State::Stopped:
        b.startCaption = QStringLiteral("播放");
        break;
    }
    const bool playing = state == State::Playing;
    b.startVisible = !playing;
    b.pauseVisible = playing;
    b.startEnabled = count > 0;
    b.stopEnabled = playing || state == State::Paused;
    b.optionsEnabled = !playing;
    // Previous needs a row before the current one and next a row after it. With an empty list,
    // recNo 0 disables both.
    b.previousEnabled = !playing && recNo > 1;
    b.nextEnabled = !playing && recNo >= 1 && recNo < count;
    return b;
}

} // namespace hoshi::reading
