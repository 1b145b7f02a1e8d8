#pragma once
// The browse page of the first-memorisation frame (浏览记忆): the word and its meaning, the
// word list, stepping through it, and auto-play, which reads every word SpeakTimes times with
// a pause of JGTime seconds after each reading and runs round the list until it is paused or
// stopped.

#include "app/AutoPlayCycle.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace hoshi {
class FullScreenHost;
class TableCursorModel;
} // namespace hoshi

namespace hoshi::words {

class FirstMemoHost;
class FittedLabel;
struct WordTexts;

class BrowsePage : public QWidget
{
    Q_OBJECT
public:
    // `fullScreen` is the frame as the full-screen window's host: the page mirrors into the
    // window through it.
    BrowsePage(FirstMemoHost &host, FullScreenHost &fullScreen, QWidget *parent = nullptr);

    // The word list shows the working table only in browse mode.
    void connectGrid(bool on);
    // Clears the word, the meaning and the position.
    void clearTexts();
    // A mode change: a running cycle ends and the buttons are those of a stopped cycle.
    void resetPlayback();
    void showFirstWord();
    // After every move of the working table.
    void showWord();
    // Shows a word's texts as the page shows them.
    void showTexts(const WordTexts &texts);
    // End of a clip while auto-play runs: one reading less, then the pause.
    void clipDone();
    // Readings of the current word still to come in auto-play.
    int readingsLeft() const { return m_cycle.readingsLeft(); }

    // The word and meaning shown, and the buttons as the full-screen window performs them.
    QString wordText() const;
    QString meaningText() const;
    void play() { onPlayClicked(); }
    void stop() { onStopClicked(); }
    void previous() { onPreviousClicked(); }
    void next() { onNextClicked(); }
    void first();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onPlayClicked();
    void onPauseClicked();
    void onStopClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onPauseOver();
    void onGridClicked(int row);
    void showPosition();
    void setMoveButtons();
    void focusList();
    void layoutGridColumns();

    FirstMemoHost &m_host;
    FullScreenHost &m_fullScreen;
    QWidget *m_displayArea; // the word and the meaning: a double-click shows them full screen
    FittedLabel *m_wordLabel;
    FittedLabel *m_meaningLabel;
    QLabel *m_positionPanel;
    QPushButton *m_playButton;
    QPushButton *m_pauseButton;
    QPushButton *m_stopButton;
    QPushButton *m_previousButton;
    QPushButton *m_nextButton;
    QToolButton *m_fullScreenButton;
    QTableView *m_grid;
    TableCursorModel *m_gridModel = nullptr;
    bool m_syncingGrid = false;
    QTimer *m_pauseTimer; // the pause after a reading
    AutoPlayCycle m_cycle;
};

} // namespace hoshi::words
