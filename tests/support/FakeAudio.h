#pragma once
#include "audio/AudioService.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTimer>

// The audio service tests hand to the program. It notes every clip asked of it (with the time
// since it was made), every sound file and every stopAndClose, and then, by its mode, keeps
// the clip silent, plays it on the real output, or ends it after `clipMs` as a recording of
// that length would. Sound files always play on the real output.
class FakeAudio : public hoshi::AudioService
{
public:
    enum class Clips {
        Silent, // noted only: no end of sound ever steps a cycle
        Played, // noted and played on the real output
        Timed,  // noted and ended on the clip channel after clipMs; the real clip player stays silent
    };
    struct Clip
    {
        QString code;
        double tempo;
        bool mute;
        qint64 atMs; // on `clock`
    };

    explicit FakeAudio(Clips mode = Clips::Silent);

    void playClip(const QString &code, double tempo, bool mute) override;
    bool playFile(Channel channel, const QString &path) override;
    void stop(Channel channel) override;
    void stopAndClose(Channel channel) override;
    bool isPlaying(Channel channel) const override;

    // Ends the sound on `channel` as the player does at the end of a sound.
    void finish(Channel channel) { emit finished(channel); }

    QStringList codes() const;
    QStringList fileNames() const;

    QList<Clip> clips;
    QList<QPair<Channel, QString>> files; // the channel and the file's name
    QList<qint64> stops;                  // when stopAndClose was asked, on `clock`
    QElapsedTimer clock;
    int clipMs = 100;       // the length of a clip in Timed mode
    bool failClips = false; // playClip throws as for a recording that cannot be decoded

private:
    Clips m_mode;
    QTimer m_end;
};
