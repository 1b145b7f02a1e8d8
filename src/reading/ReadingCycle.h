#pragma once
// Bookkeeping of the text reader's auto-play cycle: every sentence is read a number of
// times, each reading followed by a pause; after the last reading of the last sentence the
// cycle loops to the first sentence or stops. The frame owns the timer and the player and
// asks this class what comes next.

#include <QString>

namespace hoshi::reading {

class ReadingCycle
{
public:
    enum class State {
        Ready,   // nothing played yet since the list was loaded
        Playing, // the cycle runs
        Paused,  // halted; starting again reads the current sentence from its first reading
        Stopped, // ended by stop or by the end of a non-looping cycle
    };
    // What to do when the pause after a reading is over.
    enum class Step { Idle, ReadAgain, NextRow, FirstRow, Stop };

    State state() const { return m_state; }
    bool isPlaying() const { return m_state == State::Playing; }
    int readingsLeft() const { return m_readingsLeft; }

    // Starts (or resumes) with `readings` readings of the current sentence.
    void start(int readings);
    void pause();
    void stop();
    // The list was reloaded: a halted cycle is over.
    void reloaded();

    // A reading ended: true when the pause before the next step should begin.
    bool readingEnded();
    // The pause is over; `readings` is the count for the next sentence.
    Step afterPause(bool atLastRow, bool loop, int readings);

private:
    State m_state = State::Ready;
    int m_readingsLeft = 0;
};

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
CycleButtons cycleButtons(ReadingCycle::State state, int recNo, int count);

} // namespace hoshi::reading
