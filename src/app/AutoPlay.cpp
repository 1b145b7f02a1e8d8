#include "app/AutoPlay.h"

#include "app/AutoPlayHost.h"

namespace hoshi {

AutoPlayHost::~AutoPlayHost()
{
    if (m_autoPlay)
        m_autoPlay->forget(this);
}

void AutoPlay::take(AutoPlayHost *host)
{
    // Taken again by its owner (the strip shown twice): the view to give it back to stays.
    if (host && host == m_owner)
        return;
    m_previous = m_owner;
    m_owner = host;
    if (host)
        host->m_autoPlay = this;
}

void AutoPlay::giveBack(const AutoPlayHost *host)
{
    if (owns(host))
        m_owner = m_previous;
}

void AutoPlay::clipFinished()
{
    if (m_playing && m_owner)
        m_owner->autoPlayClipDone();
}

void AutoPlay::forget(const AutoPlayHost *host)
{
    if (m_owner == host)
        m_owner = nullptr;
    if (m_previous == host)
        m_previous = nullptr;
}

} // namespace hoshi
