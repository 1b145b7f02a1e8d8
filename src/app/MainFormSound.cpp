// Sound clip playback of the main window: look a recording up by its sound code, write it
// to Temp/Sound.mp3 and play it on player 2.
#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/SoundClips.h"
#include "app/SoundHub.h"
#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "content/Query.h"

#include <QFile>

namespace hoshi {

void MainForm::PlaySound(const QString &SoundCode, double Tempo, bool Mute)
{
    if (SoundCode.isEmpty())
        return;
    sound::stopAndClose(2);
    if (!m_lastClipDatabase.isEmpty()) {
        ContentDatabases::instance().close(m_lastClipDatabase);
        m_lastClipDatabase.clear();
    }

    const std::optional<ClipLocation> where = clipLocation(SoundCode);
    const QString path = programPath(QStringLiteral("Temp\\Sound.mp3"));
    if (QFile::exists(path))
        QFile::remove(path);
    if (!where)
        throw SoundCodeError(
            QStringLiteral("声音代码“%1”不属于任何录音库，无法播放。").arg(SoundCode).toStdString());

    Query query(where->databaseName);
    query.setSql({QStringLiteral("select *"), QStringLiteral("From ") + where->table,
                  QStringLiteral("Where SoundCode=:dept1")});
    query.setParam(QStringLiteral("dept1"), SoundCode);
    query.open();
    m_lastClipDatabase = where->databaseName;
    const QByteArray clip = query.isEmpty() ? QByteArray() : query.fieldBlob(QStringLiteral("Sound"));

    SoundPlay &player = soundPlay();
    bool played = false;
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(clip) == clip.size()) {
            file.close();
            played = clip.isEmpty() || player.LoadSound(2, path);
        }
    }
    if (!played) {
        // Memory path: the Temp folder is missing or the file could not be written.
        if (clip.isEmpty())
            return;
        if (!player.LoadSoundFromMemory(2, clip))
            throw std::runtime_error(
                QStringLiteral("声音“%1”的录音无法播放（文件已损坏）。").arg(SoundCode).toStdString());
    }
    if (clip.isEmpty())
        return;
    player.SetPlayerVolume(2, Mute ? 0 : 100);
    player.SetTempoPerc(2, Tempo);
    player.PlaySound(2);
}

} // namespace hoshi
