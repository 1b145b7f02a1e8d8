#pragma once
// The full-screen window "浏览记忆全屏": the current item of the text reader or the word
// browse page, white on black over the whole screen, with the lesson bar, the Japanese and
// Chinese halves and the previous / replay / next buttons. It mirrors the current frame when
// that frame is a FullScreenHost and drives the host's commands.

#include "app/FullScreenHost.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace hoshi {
class AutoPlay;
}

namespace hoshi::reading {

class FullScreenForm : public QWidget, public FullScreenDisplay
{
    Q_OBJECT
public:
    // `mainWindow` owns the window and its popup menu; `autoPlay` tells which view owns
    // auto-play and whether its cycle plays.
    FullScreenForm(const AutoPlay &autoPlay, QWidget *mainWindow);
    ~FullScreenForm() override;

    // The program's window (null before it is created or after the main window is gone).
    static FullScreenForm *instance();

    // FullScreenDisplay.
    bool displayShowing() const override { return isVisible(); }
    void openDisplay() override { show(); }
    void showItem(const QString &japanese, const QString &chinese, const QString &position) override;
    void showLesson(const QString &lesson) override;
    void stopPlayback() override;
    void focusDisplay() override;
    // Adds "选择课程" with the main window's lesson menu as its sub-menu, once.
    void insertLessonMenu(QMenu *lessonMenu);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildPanels();
    void buildMenu(QWidget *owner);
    // The current frame when it is a host (menu commands) and when it also owns auto-play
    // (buttons and keys).
    FullScreenHost *menuHost() const;
    FullScreenHost *buttonHost() const;
    void fillFromHost();
    void setMenuPlaying(bool playing);

    void onReplayClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onAutoPlayTriggered();
    void onEscTriggered();

    QWidget *m_workPanel = nullptr;
    QWidget *m_lessonPanel = nullptr;
    QLabel *m_lessonLabel = nullptr;
    QWidget *m_lessonSidePanel = nullptr;
    QWidget *m_learnPanel = nullptr;
    QWidget *m_learnMargin = nullptr;
    QLabel *m_japaneseLabel = nullptr;
    QWidget *m_chinesePanel = nullptr;
    QWidget *m_chineseMargin = nullptr;
    QLabel *m_chineseLabel = nullptr;
    QWidget *m_ctrlPanel = nullptr;
    QWidget *m_buttonGroup = nullptr;
    QToolButton *m_previousButton = nullptr;
    QToolButton *m_replayButton = nullptr;
    QLabel *m_positionLabel = nullptr;
    QToolButton *m_nextButton = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_autoPlayAction = nullptr;
    QAction *m_stopAction = nullptr;
    QPointer<QMenu> m_insertedLessonMenu;
    const AutoPlay &m_autoPlay;
};

} // namespace hoshi::reading
