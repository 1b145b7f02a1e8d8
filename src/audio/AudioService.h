#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

namespace hoshi {

class SoundPlay;
class SoundRecorder;

// The program's sound, owned by the application: three players with fixed roles, the
// playback of a recording by its sound code, feedback sounds and the recorder. Frames and
// windows are handed this service; tests hand them a subclass that records the calls.
class AudioService : public QObject
{
    Q_OBJECT
public:
    // The players: the kana chart's model and the learner's recording, the recordings of
    // words and sentences (the auto-play cycles follow its end), feedback and effect sounds.
    enum class Channel { Kana = 1, Clip = 2, Effect = 3 };

    explicit AudioService(QObject *parent = nullptr);
    ~AudioService() override;

    // Plays the recording of a word or sentence on the clip channel, at a tempo of
    // -50..+50 % and muted or not; the clip playing before stops. The clip goes through
    // Temp/Sound.mp3, or memory when that file cannot be written. Throws schema::SoundCodeError for a
    // code of no clip database and std::runtime_error for a clip that cannot be decoded.
    // A recording that is missing from its database or empty plays nothing: clipMissing is
    // emitted, then the clip channel finishes on the next turn of the event loop as if the
    // item had played, so that a cycle moves on (a stop before that cancels it).
    virtual void playClip(const QString &soundCode, double tempo, bool mute);
    // Plays a sound file on a channel at full volume (the previous sound there stops);
    // false when it cannot be loaded.
    virtual bool playFile(Channel channel, const QString &path);

    virtual void stop(Channel channel);
    // Stops and unloads.
    virtual void stopAndClose(Channel channel);
    virtual bool isPlaying(Channel channel) const;
    // Drops the learner's last recording (before a new one, on a change of item, on release).
    virtual void releaseRecording();

    SoundPlay &player() { return *m_player; }
    SoundRecorder &recorder() { return *m_recorder; }

signals:
    // A sound played to its end on `channel` (not after stop()).
    void finished(hoshi::AudioService::Channel channel);
    // The recording of `soundCode` is missing or empty (see playClip).
    void clipMissing(const QString &soundCode);

private:
    SoundPlay *m_player = nullptr;
    SoundRecorder *m_recorder = nullptr;
    QString m_lastClipDatabase;
    QTimer m_missingClipDone;
};

} // namespace hoshi
