#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace hoshi {

struct AudioClip;

// The shared player: a few independent players addressed by number 1..N. Sounds are
// decoded when loaded and played through the default output device; without a usable
// device a player still "plays" silently on a real-time clock, so soundDone keeps its timing.
class SoundPlay : public QObject
{
    Q_OBJECT
public:
    explicit SoundPlay(int players = 3, QObject *parent = nullptr);
    ~SoundPlay() override;

    // Drops every player and creates `players` new ones.
    void InitDJSystem(int players);
    int playerCount() const;

    // Loading stops the player and decodes the whole sound at once (so that PlaySound starts
    // without delay); the bytes are not kept, the caller may drop them right away.
    bool LoadSound(int player, const QString &path);
    bool LoadSoundFromMemory(int player, const QByteArray &bytes);
    // Loads decoded samples, e.g. a recording (mono at 44100 Hz for loadRecording).
    bool LoadSoundFromSamples(int player, const AudioClip &clip);
    bool loadRecording(int player, const std::vector<float> &mono44100);

    void PlaySound(int player);
    // Stops at once; no soundDone follows.
    void StopSound(int player);
    // Stops and unloads.
    void CloseSound(int player);
    // 1 while playing, 0 otherwise.
    int GetPlayerStatus(int player) const;

    // 0..100; 0 mutes without changing the timing.
    void SetPlayerVolume(int player, int volume0to100);
    // Tempo change in percent, -50..50, pitch kept.
    void SetTempoPerc(int player, double percent);
    // Sounds always play once; the flag is kept only to be read back.
    void PlayListSetLoop(int player, bool loop);

    // Length of the loaded sound at the current tempo, in milliseconds (0 when none).
    qint64 soundLengthMs(int player) const;
    // True when the player plays on its clock only (no output device or it refused to start).
    bool isSilent(int player) const;

    // Splits the loaded sound into 10 ms slices and keeps the peak level of each; the
    // slice count is reported by waveAnalysisStop from the event loop.
    void RequestSoundWaveAnalysis(int player);
    int wavePeakCount(int player) const;
    // Draws the whole analysed sound into an image of `size`: its peaks spread over every
    // column (a column of several peaks shows the loudest), mirrored around the middle,
    // scaled to the loudest peak.
    QImage renderWaveform(int player, QSize size, QColor wave, QColor background) const;
    // Silence detection is not used by anything that reads its result; accepted and ignored.
    void RequestSoundSilenceDetection(int player, int minLevel, int minDurationMs);

signals:
    // A loaded sound has played to its end (also when muted); not sent after StopSound/CloseSound.
    void soundDone(int player);
    void waveAnalysisStop(int player, int totalPeaks);
    // First samples of a PlaySound handed to the output (or its silent clock started).
    void playbackStarted(int player);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace hoshi
