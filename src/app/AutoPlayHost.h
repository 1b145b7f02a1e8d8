#pragma once

namespace hoshi {

// A view that runs an auto-play cycle on the clip channel (the word browse page, the text
// reader, the mini word strip). While `AutoPlaying` is set, the end of each clip goes to
// the host whose mode is the current study mode.
class AutoPlayHost
{
public:
    virtual ~AutoPlayHost() = default;
    // The study mode this host's cycle runs under (0: it runs none).
    virtual int autoPlayMode() const { return 0; }
    // A clip of the cycle ended: one reading less, then the pause before the next step.
    virtual void autoPlayClipDone() {}
};

} // namespace hoshi
