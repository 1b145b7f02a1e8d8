#pragma once
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;

namespace hoshi {

class SoundPlay;
class SoundRecorder;

// The splash window: shown for 4000 ms at start, again as the about box; it opens the
// settings file, applies the skin tint and owns the shared player and recorder.
class AboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);
    ~AboutForm() override;

    // Empties a folder: deletes every file and empties every sub-folder (entries starting
    // with "." are skipped); the folders themselves stay.
    static bool Deltree(const QString &path);

    SoundPlay *soundPlay() const { return m_soundPlay; }
    // The mini word window's end-of-sound handler (study mode 8), set by that window.
    void setMiniSoundDone(std::function<void()> handler) { m_miniSoundDone = std::move(handler); }
    // Drops the learner's previous recording (before a new one, on a change of item, on release).
    void releaseRecording();
    SoundRecorder *soundRecorder() const { return m_soundRecorder; }

    QLabel *TitleLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void setFrameStyle();
    void initSound();
    void onSoundDone(int player);
    void onWaveAnalysisStop(int player, int totalPeaks);
    SoundPlay *m_soundPlay = nullptr;
    std::function<void()> m_miniSoundDone;
    SoundRecorder *m_soundRecorder = nullptr;
};

// The shared player and recorder (owned by the splash window).
SoundPlay &soundPlay();
SoundRecorder &soundRecorder();

} // namespace hoshi
