/*
 * Records every request in the public lists. Clip requests and stopAndClose calls are stamped with
 * the milliseconds on `clock`, which starts at construction. In Timed mode the single-shot `m_end`
 * timer stands in for the clip channel: playClip starts it, stop and stopAndClose on that channel
 * halt it, isPlaying reads whether it is active, and its timeout emits finished for Channel::Clip.
 * Every other channel, and the other modes, go to AudioService.
 */
#include "FakeAudio.h"

#include <QFileInfo>

#include <stdexcept>

FakeAudio::FakeAudio(Clips mode) : m_mode(mode)
{
    clock.start();
    m_end.setSingleShot(true);
    QObject::connect(&m_end, &QTimer::timeout, this, [this] { emit finished(Channel::Clip); });
}

void FakeAudio::playClip(const QString &code, double tempo, bool mute)
{
    // The clip is noted before `failClips` throws, so a test still sees a request whose decoding
    // failed.
    clips.append({code, tempo, mute, clock.elapsed()});
    if (failClips)
        throw std::runtime_error("clip cannot be decoded");
    if (m_mode == Clips::Played)
        AudioService::playClip(code, tempo, mute);
    else if (m_mode == Clips::Timed)
        m_end.start(clipMs);
}

bool FakeAudio::playFile(Channel channel, const QString &path)
{
    // Only the file name is kept, so tests can compare it without knowing the temporary program
    // folder.
    files.append({channel, QFileInfo(path).fileName()});
    return AudioService::playFile(channel, path);
}

void FakeAudio::stop(Channel channel)
{
    if (m_mode == Clips::Timed && channel == Channel::Clip)
        m_end.stop();
    else
        AudioService::stop(channel);
}

void FakeAudio::stopAndClose(Channel channel)
{
    // The time is noted for every channel and mode, before the call is passed on or the timer is
    // stopped.
    stops.append(clock.elapsed());
    if (m_mode == Clips::Timed && channel == Channel::Clip)
        m_end.stop();
    else
        AudioService::stopAndClose(channel);
}

bool FakeAudio::isPlaying(Channel channel) const
{
    if (m_mode == Clips::Timed && channel == Channel::Clip)
        return m_end.isActive();
    return AudioService::isPlaying(channel);
}

QStringList FakeAudio::codes() const
{
    QStringList out;
    for (const Clip &c : clips)
        out << c.code;
    return out;
}

QStringList FakeAudio::fileNames() const
{
    QStringList out;
    for (const auto &f : files)
        out << f.second;
    return out;
}
