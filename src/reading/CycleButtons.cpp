/*
 * Maps the auto-play cycle's state and the current record position to what each reader button
 * shows. The result is a plain value that callers can compare with ==.
 */
#include "reading/CycleButtons.h"

namespace hoshi::reading {

CycleButtons cycleButtons(AutoPlayCycle::State state, int recNo, int count)
{
    using State = AutoPlayCycle::State;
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
    // Examples: record 1 of 3 disables previous and enables next; record 3 of 3 disables next; an
    // empty list (0 of 0) disables next and start.
    b.previousEnabled = !playing && recNo > 1;
    b.nextEnabled = !playing && recNo >= 1 && recNo < count;
    return b;
}

} // namespace hoshi::reading
