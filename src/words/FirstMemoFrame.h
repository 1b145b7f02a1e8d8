#pragma once
// The word first-memorisation frame (单词初记): the options row, the four mode buttons and one
// page per mode (browse with auto-play, follow-read with recording, the timed word-by-word
// self-check, spelling). The word list, its loading, the queue moves, the typed-answer check
// and the unfinished-word store come from words/drill; the pages own their controls and
// drills; the frame owns the modes, the load step, the options and the lesson choice.

#include "app/FullScreenHost.h"
#include "app/WorkFrame.h"
#include "words/FirstMemoHost.h"

#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace hoshi {
class BalloonHint;
class TableCursor;
} // namespace hoshi

namespace hoshi::words {

class BrowsePage;
class FollowReadPage;
class SpellingPage;
class WordByWordPage;

class FirstMemoFrame : public WorkFrame, public FullScreenHost, private FirstMemoHost
{
    Q_OBJECT
public:
    FirstMemoFrame(Shell &shell, QWidget *parent = nullptr);
    ~FirstMemoFrame() override;

    void initializeFrame() override;
    void releaseStep() override;
    std::optional<content::Catalogue> lessonCatalogue() const override { return content::Catalogue::Words; }
    void selectLesson(const QString &lesson, const QString &parentCaption) override;
    void skinChanged() override;
    ReleaseActions releaseActions() const override
    {
        return Release::EndAutoPlay | Release::StopClipPlayer | Release::FreeRecording | Release::EmptyTemp;
    }
    // End of a clip while auto-play runs in browse mode.
    void autoPlayClipDone() override;
    // The current mode (the browse mode before the first).
    StudyMode mode() const { return m_mode; }

    // FullScreenHost: the browse page on the full-screen window.
    QString fullScreenLesson() const override;
    QString fullScreenJapanese() const override;
    QString fullScreenChinese() const override;
    int fullScreenRecNo() const override;
    int fullScreenCount() const override;
    void replayItem() override { playCurrentWord(); }
    void startAutoPlay() override;
    void stopAutoPlay() override;
    void previousItem() override;
    void nextItem() override;
    void firstItem() override;

    // The working table of the current load.
    TableCursor *workingTable() const { return m_wordTable; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static inline const QString LessonHintText = QStringLiteral("点击这里，选择学习课程！");

    // FirstMemoHost
    TableCursor &wordTable() const override { return *m_wordTable; }
    int loadedCount() const override { return m_loadedCount; }
    bool isLoading() const override { return m_initialising; }
    QString lessonName() const override { return currentLesson; }
    AudioService &sound() const override { return audio(); }
    AutoPlay &autoPlay() const override;
    bool ownsAutoPlay() const override;
    void playCurrentWord() override;
    void enterMode(StudyMode mode) override;
    void reload() override;
    void pointAtLessonChoice(int delayMs) override;
    void autoPlayRunning(bool running) override;

    void buildOptions();
    void buildModeButtons();
    QToolButton *modeButton(StudyMode mode) const;
    void setModeImages(StudyMode current, bool anyCurrent = true);
    void onModeClicked(StudyMode mode);
    void showLesson();
    void fillParts();
    void onLoadDue();
    void onLessonLabelClicked();
    void onHintDue();
    bool otherHintShowing() const;

    // Options row.
    QWidget *m_optionsPanel;
    QSpinBox *m_speakTimesBox;
    QSpinBox *m_pauseBox;
    QSlider *m_tempoSlider;
    QComboBox *m_partBox;
    QCheckBox *m_randomBox;
    QCheckBox *m_muteBox;
    QLabel *m_lessonLabel;
    // Modes and pages.
    QToolButton *m_modeButtons[4];
    QStackedWidget *m_pages;
    BrowsePage *m_browsePage;
    FollowReadPage *m_followReadPage;
    WordByWordPage *m_wordByWordPage;
    SpellingPage *m_spellingPage;
    BalloonHint *m_hint;
    QTimer *m_loadTimer; // the load step, 200 ms after a mode is entered
    QTimer *m_hintTimer; // the first-use hint

    TableCursor *m_wordTable;
    StudyMode m_mode = StudyMode::Browse;
    bool m_initialising = false; // while the frame fills its own controls or loads
    bool m_mute = false;         // the learner's mute choice, put back in browse mode
    int m_loadedCount = 0;
    bool m_hintWaiting = false; // the hint waits for another balloon to go
};

} // namespace hoshi::words
