#pragma once
// Who owns the program's auto-play and whether its cycle plays. One view at a time owns it
// (the word browse page, the text reader, the mini word strip, or none); only the owner's
// cycle follows the end of the clips on the clip channel, and the others' pending steps
// stand still. The cycle's playing state is one for the program: any view's stop ends it.

#include <QObject>

namespace hoshi {

class AutoPlayHost;

class AutoPlay : public QObject
{
    Q_OBJECT
public:
    AutoPlay() = default;

    // The owning view (null: none), and whether a cycle plays.
    AutoPlayHost *owner() const { return m_owner; }
    bool owns(const AutoPlayHost *host) const { return host && m_owner == host; }
    bool isPlaying() const { return m_playing; }

    // `host` owns auto-play from now on (null: no view does, as for a view without a cycle);
    // the owner before it is kept for giveBack().
    void take(AutoPlayHost *host);
    // `host` hands ownership back to the owner it took it from; nothing when it no longer owns.
    void giveBack(const AutoPlayHost *host);

    void start() { m_playing = true; }
    void stop() { m_playing = false; }

    // The end of a clip on the clip channel: to the owner while a cycle plays.
    void clipFinished();

private:
    friend class AutoPlayHost;
    void forget(const AutoPlayHost *host);

    AutoPlayHost *m_owner = nullptr;
    AutoPlayHost *m_previous = nullptr; // the owner before the last take()
    bool m_playing = false;
};

} // namespace hoshi
