#pragma once
// What the text reader's cycle buttons show for the state of its auto-play cycle.

#include "app/AutoPlayCycle.h"

#include <QString>

namespace hoshi::reading {

// What the play, pause, stop, previous and next buttons and the option panel show.
struct CycleButtons
{
    QString startCaption;
    bool startVisible = true;
    bool startEnabled = true;
    bool pauseVisible = false;
    bool stopEnabled = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool optionsEnabled = true;
    bool operator==(const CycleButtons &) const = default;
};

// Button states for the cycle's state with the current record `recNo` of `count` (1-based,
// 0 when the list is empty).
CycleButtons cycleButtons(AutoPlayCycle::State state, int recNo, int count);

} // namespace hoshi::reading
