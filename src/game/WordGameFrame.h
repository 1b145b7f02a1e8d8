#pragma once
// The word matching game (单词连线): rounds of up to seven words of a lesson whose meanings
// the learner joins to them against a countdown. The rules of a round are in MatchBoard,
// the words in GameWords; this frame owns the controls, the timers and the sounds.

#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "game/GameSettings.h"
#include "game/MatchBoard.h"

#include <QList>
#include <QPixmap>
#include <QTimer>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QSlider;

namespace hoshi {
class BalloonHint;
}

namespace hoshi::game {

class GameBoard;

class WordGameFrame : public WorkFrame
{
    Q_OBJECT
public:
    WordGameFrame(Shell &shell, QWidget *parent = nullptr);

    void initializeFrame() override;
    std::optional<content::Catalogue> lessonCatalogue() const override { return content::Catalogue::Words; }
    void selectLesson(const QString &lesson, const QString &parentCaption) override;
    ReleaseActions releaseActions() const override { return Release::StopClipPlayer | Release::EmptyTemp; }

    // The round on the board (read by tests and the accessibility of the cells).
    const MatchBoard &board() const { return m_board; }
    int secondsLeft() const { return m_countdown.left(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QTimer *makeTimer(const char *name, int interval, bool singleShot);

    void onLoadTimer();
    void onRoundTimer();
    void onNextRoundTimer();
    void onCountdownTick();
    void onGameEndTimer();
    void onHintTimer();
    void onCellClicked(CellRef ref);
    void onSpeakToggled(bool on);
    void onSoundsToggled(bool on);
    void onIconsToggled(bool on);
    void onUnlimitedToggled(bool on);
    void onLessonLabelClicked();

    void roundComplete();
    void speakWord(const QString &soundCode);
    void playEffect(const QString &file);
    void playEffectIfPresent(AudioService::Channel channel, const QString &file);
    void resetGauge();
    void showSecondsLeft(int seconds);
    void showBoard();
    void showLesson();

    MatchBoard m_board;
    RoundCountdown m_countdown;
    GameOptions m_options;
    QString m_unitName;
    QList<QPixmap> m_icons;
    bool m_initialising = false;

    QCheckBox *m_speakBox = nullptr;
    QCheckBox *m_soundsBox = nullptr;
    QCheckBox *m_iconsBox = nullptr;
    QCheckBox *m_unlimitedBox = nullptr;
    QSlider *m_tempoSlider = nullptr;
    QProgressBar *m_timeGauge = nullptr;
    QFrame *m_optionsPanel = nullptr;
    GameBoard *m_boardView = nullptr;
    BalloonHint *m_hint = nullptr;

    QTimer *m_loadTimer = nullptr;
    QTimer *m_roundTimer = nullptr;
    QTimer *m_nextRoundTimer = nullptr;
    QTimer *m_countdownTimer = nullptr;
    QTimer *m_gameEndTimer = nullptr;
    QTimer *m_hintTimer = nullptr;
};

} // namespace hoshi::game
