#pragma once
#include <QPointer>

namespace hoshi {

class AutoPlay;

// A view that runs an auto-play cycle on the clip channel (the word browse page, the text
// reader, the mini word strip). While it owns the program's auto-play and a cycle plays, the
// end of each clip goes to it.
class AutoPlayHost
{
public:
    AutoPlayHost() = default;
    AutoPlayHost(const AutoPlayHost &) = delete;
    AutoPlayHost &operator=(const AutoPlayHost &) = delete;
    // A host that goes away no longer owns auto-play, nor is it given ownership back.
    virtual ~AutoPlayHost();
    // A clip of the cycle ended: one reading less, then the pause before the next step.
    virtual void autoPlayClipDone() {}

private:
    friend class AutoPlay;
    QPointer<AutoPlay> m_autoPlay; // the owner record this host took ownership in last
};

} // namespace hoshi
