#pragma once
// The spelling page of the first-memorisation frame (拼写记忆): the learner hears the word,
// sees what the hint level allows and types it; a right word leaves, a wrong one comes back
// at the end of the list.

#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace hoshi::words {

class FirstMemoHost;
class FittedLabel;
class HintLevelButtons;
struct WordTexts;

class SpellingPage : public QWidget
{
    Q_OBJECT
public:
    SpellingPage(FirstMemoHost &host, QWidget *parent = nullptr);

    void reset();
    // Entering the mode: the stored hint level.
    void enter();
    // A load ends the drill at once: a pending result must not act on the new list.
    void stopDrill();
    void showFirstWord(bool restored);
    void showWord();
    void showTexts(const WordTexts &texts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrent(bool first, bool restored);
    void applyHintLevel();
    void clearResult();
    void onAnswerEntered();
    void onResultShown();

    FirstMemoHost &m_host;
    HintLevelButtons *m_hintLevels;
    FittedLabel *m_wordLabel;
    FittedLabel *m_romaLabel;
    FittedLabel *m_meaningLabel;
    QLabel *m_doneLabel;
    QLabel *m_totalLabel;
    QLineEdit *m_answerEdit;
    QLabel *m_resultPicture;
    QPushButton *m_playButton;
    QPixmap m_rightPicture;
    QPixmap m_wrongPicture;
    QTimer *m_resultTimer; // the answer's result shows until it fires
    bool m_lastAnswerRight = false;
    bool m_queueMoving = false; // the put-back's own moves are not shown
};

} // namespace hoshi::words
