#pragma once
// Bookkeeping of an auto-play cycle (the word list, the text reader, the word strip): every item
// is read a number of times, each reading followed by a pause; after the last reading of an
// item comes the next one, and after the last item the cycle loops to the first or stops. The
// view owns the timer and the player and asks this class what comes next. A reading that ends
// when none was due (a stray clip end) never keeps an item read without end.

namespace hoshi {

class AutoPlayCycle
{
public:
    enum class State {
        Ready,   // nothing played yet since the list was loaded
        Playing, // the cycle runs
        Paused,  // halted; starting again reads the current item from its first reading
        Stopped, // ended by stop or by the end of a non-looping cycle
    };
    // What to do when the pause after a reading is over.
    enum class Step { Idle, ReadAgain, NextRow, FirstRow, Stop };

    State state() const { return m_state; }
    bool isPlaying() const { return m_state == State::Playing; }
    int readingsLeft() const { return m_readingsLeft; }

    // Starts (or resumes) with `readings` readings (at least one) of the current item.
    void start(int readings);
    void pause();
    void stop();
    // The list was reloaded: a halted cycle is over.
    void reloaded();

    // A reading ended: true when the pause before the next step should begin.
    bool readingEnded();
    // The pause is over; `readings` is the count for the next item. Reads again while readings
    // are left, otherwise moves on (to the first item after the last one when `loop`).
    Step afterPause(bool atLastRow, bool loop, int readings);

private:
    State m_state = State::Ready;
    int m_readingsLeft = 0;
};

} // namespace hoshi
