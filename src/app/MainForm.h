#pragma once
#include "content/CourseData.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class QActionGroup;
class QToolButton;
class QStatusBar;
class QVBoxLayout;

namespace hoshi {

class BalloonHint;
class BarFrame;
class HelpViewer;
class SetupForm;
class Shell;
class SideBar;
class WorkFrame;
struct BarSlot;

// The main window: start page or one work-area frame, the side bar on the right and the
// status bar with greeting, skin colours, study time and the home button.
class MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainForm(Shell &shell, QWidget *parent = nullptr);
    ~MainForm() override;

    // Frame switching.
    void updateFrame();
    // Releases a frame: its release step (saving), its release actions, then the frame.
    enum class Release { Saving, WithoutSaving };
    void releaseFrame(QPointer<WorkFrame> &slot, Release release = Release::Saving);
    void buildLessonMenu();
    void onLessonMenuTriggered(QAction *item);
    void changeSkinColor(int presetIndex);
    // Releases the current frame and opens the frame registered for a side-bar button;
    // false when none is.
    bool openFrame(const BarSlot &slot);
    // Closes as the close button does, without the exit question (the session is ending).
    void closeWithoutQuestion();

    static QString romanisationText(const QString &text);
    // "时间［hh:mm:ss］" for the elapsed milliseconds.
    static QString studyTimeText(qint64 elapsedMs);
    // The feedback mail (mailto) for the given date.
    static QUrl feedbackMailUrl(const QDate &date);

    QRect workAreaScreenRect() const;
    // Moves a dialog to the centre of the work area.
    void centreOnWorkArea(QWidget *dialog) const;
    Shell &shell() const { return m_shell; }
    QWidget *workArea() const { return m_workArea; }
    SideBar *sideBar() const { return m_sideBar; }
    QMenu *lessonMenu() const { return m_lessonMenu; }

    // Controls (objectNames as given).
    SideBar *m_sideBar = nullptr;
    QWidget *m_workArea = nullptr;
    QWidget *startPage = nullptr;
    QLabel *titleLabel = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *greetingPanel = nullptr;
    QLabel *studyTimePanel = nullptr;
    QToolButton *homeButton = nullptr;
    QList<QToolButton *> skinButtons;  // the skin colour presets
    QList<QToolButton *> startButtons; // the tools' tiles, from the left
    BalloonHint *homeHint = nullptr;
    QMenu *m_lessonMenu = nullptr;
    QPointer<hoshi::SetupForm> m_setupForm;
    QPointer<hoshi::HelpViewer> m_helpViewer;
    QTimer studyTimeTimer;
    QTimer homeHintTimer;
    QTimer homeKeyTimer;
    QTimer startCommandTimer;

    // Fields.
    bool homeHintDue = false;
    bool homeHintNotShownYet = true;
    bool m_firstShowDone = false; // the run's first show counted the home-button hint
    qint64 startedAt = 0;
    QString pendingStartTool; // the tool whose side-bar button the start page presses next

signals:
    // The window has closed for good (the exit question's Yes, or the session ending).
    void closed();

public slots:
    void showHelp();
    void onHomeClicked();
    // Opens a tool's side-bar group and, 100 ms later, presses its button.
    void openToolFromStartPage(const QString &id);
    // Opens the tool that shows the words due today on them, by the same road.
    void openDueReview();
    // Places a widget on the start page under the row of tiles; the page takes it.
    void addStartPageItem(QWidget *item);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Rejects the open modal dialogs; true when there was one.
    bool closeOpenDialogs();
    bool m_closeWithoutQuestion = false;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStartPage();
    void buildStatusBar();
    void barButtonClicked(int group, const QString &button);
    void groupOpened(int group, BarFrame *frame);
    void placeCurrentFrame();
    void centreStartPage();
    void centreOnScreen();
    void writeFormState();
    void showAboutBox();

    void registerOwnTools();
    void onClipFinished();
    void showSettingsDialog();
    void updateStudyTime();
    void showHomeHint();
    Shell &m_shell;
    QActionGroup *m_lessonGroup = nullptr;
    std::optional<content::Catalogue> m_lessonCatalogue; // the last one a frame listed
    QVBoxLayout *m_startPageItems = nullptr;             // under the tiles
    bool m_dueReviewPending = false;                     // the pending start-page command opens the due words
};

} // namespace hoshi
