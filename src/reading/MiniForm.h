#pragma once
#include "app/AutoPlayCycle.h"
#include "app/AutoPlayHost.h"
#include "reading/MiniWordCycle.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

namespace hoshi {

class BalloonHint;
class Shell;
class TableCursor;

namespace reading {

// "迷你单词": a small borderless strip on top of every window that cycles through the words
// of one lesson while the main window is hidden. It shows a word and plays its recording,
// shows the meaning a second later, reads the word the stored number of times with the
// stored pause after each reading and goes on to the next word, round the lesson without
// end. Every command is in its popup menu (a click on the strip); the grip "+" moves it.
class MiniForm : public QWidget, public AutoPlayHost
{
    Q_OBJECT
public:
    explicit MiniForm(Shell &shell);
    ~MiniForm() override;

    // The side-bar command: the strip sized to its content at the top of the screen,
    // centred, shown; the main window hides until the strip closes.
    void showStrip();

    void autoPlayClipDone() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStrip();
    void buildMenu();
    QTimer *makeTimer(const char *name, int interval);

    // Showing and closing.
    void rebuildLessonMenu();
    void removeLessonMenu();

    // The cycle.
    void readOptions();
    void loadWords();
    void onRowChanged();
    void showAndPlayWord();
    void showMeaning();
    void nextStep();
    void playCurrentWord();
    void clearLabels();
    void setLabelText(QLabel *label, const QString &text);
    bool hasWord() const;

    // The popup menu.
    void popupMenu(const QPoint &globalPos);
    void updateMenu();
    void onAutoPlay();
    void onStop();
    void onRandomOrderToggled(bool checked);
    void onMuteToggled(bool checked);
    void onCountChanged(int delta);
    void onPauseChanged(int delta);
    void onLessonChosen(QAction *item, const QString &lesson);

    void showHint();
    void startMove(const QPoint &globalPos);

    Shell &m_shell;

    QFrame *m_strip = nullptr; // the word strip
    QLabel *m_grip = nullptr;  // the handle that moves the window
    QLabel *m_wordLabel = nullptr;
    QLabel *m_meaningLabel = nullptr;
    BalloonHint *m_hint = nullptr;

    QMenu *m_menu = nullptr; // the strip's context menu
    QAction *m_autoPlayAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_lessonsEnd = nullptr; // the lesson sub-menu goes before this separator
    QMenu *m_lessonMenu = nullptr;   // "选择课程"
    QActionGroup *m_lessonGroup = nullptr;
    QAction *m_randomAction = nullptr;
    QAction *m_muteAction = nullptr;
    QAction *m_countDecAction = nullptr;
    QAction *m_countAction = nullptr;
    QAction *m_pauseDecAction = nullptr;
    QAction *m_pauseAction = nullptr;

    QTimer *m_loadTimer = nullptr;     // loads the lesson's words
    QTimer *m_wordTimer = nullptr;     // shows and plays the word
    QTimer *m_meaningTimer = nullptr;  // the meaning a second later
    QTimer *m_nextStepTimer = nullptr; // the pause after a reading
    QTimer *m_hintTimer = nullptr;     // the first-use hint

    TableCursor *m_wordMini = nullptr;
    AutoPlayCycle m_cycle; // always running: the shell's auto-play says whether the strip plays
    QString m_lessonName;
    bool m_randomOrder = false;
    bool m_mute = false;
    int m_tempo = 0;

    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace reading
} // namespace hoshi
