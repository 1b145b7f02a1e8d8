/*
 * Plays sounds through a three-player SoundPlay and a SoundRecorder that shares it, and turns a
 * sound code into clip playback. playClip looks up the code's database and table, reads its Sound
 * blob, loads it from a temp file or from memory, and then plays it at the given volume and tempo.
 * Each player's soundDone is re-emitted as finished with the matching Channel. A missing clip
 * fakes that end through a zero-interval single-shot timer, which stop and stopAndClose cancel.
 * The database opened for one clip stays open until the next playClip.
 */
#include "audio/AudioService.h"

#include "audio/SoundPlay.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/ProgramFolder.h"
#include "content/Query.h"

#include <QFile>
#include <stdexcept>

namespace hoshi {

AudioService::AudioService(QObject *parent) : QObject(parent)
{
    // Three players so that Channel values 1..3 are player numbers as they stand; the
    // Channel(player) cast below depends on this.
    m_player = new SoundPlay(3, this);
    m_player->PlayListSetLoop(int(Channel::Kana), false);
    m_player->PlayListSetLoop(int(Channel::Clip), false);
    connect(m_player, &SoundPlay::soundDone, this, [this](int player) { emit finished(Channel(player)); });
    m_recorder = new SoundRecorder(m_player, this);
    m_missingClipDone.setSingleShot(true);
    m_missingClipDone.setInterval(0);
    connect(&m_missingClipDone, &QTimer::timeout, this, [this] { emit finished(Channel::Clip); });
}

AudioService::~AudioService()
{
    // Stopped first so that no queued finished(Clip) fires while the members are being deleted.
    m_missingClipDone.stop();
    // The recorder plays through the player: it goes first. Closing a sink runs pending
    // events, which must still find both whole.
    delete m_recorder;
    m_recorder = nullptr;
    delete m_player;
    m_player = nullptr;
}

void AudioService::playClip(const QString &soundCode, double tempo, bool mute)
{
    if (soundCode.isEmpty())
        return;
    // Unloads the clip channel before the temp file is reused, and cancels a pending missing-clip
    // finish.
    stopAndClose(Channel::Clip);
    if (!m_lastClipDatabase.isEmpty()) {
        ContentDatabases::instance().close(m_lastClipDatabase);
        m_lastClipDatabase.clear();
    }

    const std::optional<schema::ClipLocation> where = schema::clipLocation(soundCode);
    const QString path = programPath(QStringLiteral("Temp\\Sound.mp3"));
    // The old file goes even when the code turns out invalid, so a thrown error leaves no earlier
    // clip behind.
    if (QFile::exists(path))
        QFile::remove(path);
    if (!where)
        throw schema::SoundCodeError(
            QStringLiteral("声音代码“%1”不属于任何录音库，无法播放。").arg(soundCode).toStdString());

    Query query(where->databaseName);
    query.setSql({QStringLiteral("select *"), QStringLiteral("From ") + where->table,
                  QStringLiteral("Where SoundCode=:dept1")});
    query.setParam(QStringLiteral("dept1"), soundCode);
    query.open();
    // Remembered so that the next playClip closes this database.
    m_lastClipDatabase = where->databaseName;
    // An empty result set and an empty blob are treated alike as a missing recording.
    const QByteArray clip = query.isEmpty() ? QByteArray() : query.fieldBlob(schema::ClipTable::Sound);
    if (clip.isEmpty()) {
        emit clipMissing(soundCode);
        m_missingClipDone.start();
        return;
    }

    const int player = int(Channel::Clip);
    bool loaded = false;
    {
        QFile file(path);
        // Loads from the file only when every byte was written; a short write falls through to the
        // memory path.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(clip) == clip.size()) {
            file.close();
            loaded = m_player->LoadSound(player, path);
        }
    }
    // Memory path: the Temp folder is missing or the file could not be written.
    if (!loaded && !m_player->LoadSoundFromMemory(player, clip))
        throw std::runtime_error(
            QStringLiteral("声音“%1”的录音无法播放（文件已损坏）。").arg(soundCode).toStdString());
    // Muting by volume 0 keeps the timing, so finished still arrives at the clip's end.
    m_player->SetPlayerVolume(player, mute ? 0 : 100);
    m_player->SetTempoPerc(player, tempo);
    m_player->PlaySound(player);
}

bool AudioService::playFile(Channel channel, const QString &path)
{
    const int player = int(channel);
    m_player->StopSound(player);
    if (!m_player->LoadSound(player, path))
        return false;
    m_player->SetPlayerVolume(player, 100);
    // Tempo 0 clears any tempo left on this channel, so the file plays without the time stretcher.
    m_player->SetTempoPerc(player, 0);
    m_player->PlaySound(player);
    return true;
}

void AudioService::stop(Channel channel)
{
    // Cancels a pending missing-clip finish, so a stopped clip emits no finished.
    if (channel == Channel::Clip)
        m_missingClipDone.stop();
    m_player->StopSound(int(channel));
}

void AudioService::stopAndClose(Channel channel)
{
    if (channel == Channel::Clip)
        m_missingClipDone.stop();
    m_player->StopSound(int(channel));
    m_player->CloseSound(int(channel));
}

bool AudioService::isPlaying(Channel channel) const
{
    return m_player->GetPlayerStatus(int(channel)) == 1;
}

void AudioService::releaseRecording()
{
    m_recorder->releasePreviousRecording();
}

} // namespace hoshi
