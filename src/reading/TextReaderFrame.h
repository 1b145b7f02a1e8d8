#pragma once
// The text reader (阅读课文): the sentences of one part of a lesson's texts with their
// translations, read one by one by hand or in the auto-play cycle (readings per sentence,
// pause after each reading, loop), the current sentence large above the list and on the
// full-screen window.

#include "app/FullScreenHost.h"
#include "app/WorkFrame.h"
#include "reading/CycleButtons.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableView;
class QTimer;
class QToolButton;

namespace hoshi {
class BalloonHint;
class TableCursor;
class TableCursorModel;
} // namespace hoshi

namespace hoshi::reading {

class TextReaderFrame : public WorkFrame, public FullScreenHost
{
    Q_OBJECT
public:
    TextReaderFrame(Shell &shell, QWidget *parent = nullptr);
    ~TextReaderFrame() override;

    void initializeFrame() override;
    void releaseStep() override;
    ReleaseActions releaseActions() const override
    {
        return Release::EndAutoPlay | Release::StopClipPlayer | Release::EmptyTemp;
    }
    std::optional<content::Catalogue> lessonCatalogue() const override { return content::Catalogue::Texts; }
    void selectLesson(const QString &lesson, const QString &parentCaption) override;

    void autoPlayClipDone() override;

    // Refills the part list for a lesson and selects its first part.
    void fillLessonParts(const QString &lesson);

    // FullScreenHost.
    QString fullScreenLesson() const override;
    QString fullScreenJapanese() const override;
    QString fullScreenChinese() const override;
    int fullScreenRecNo() const override;
    int fullScreenCount() const override;
    void replayItem() override { playCurrent(); }
    void startAutoPlay() override;
    void stopAutoPlay() override { onStopClicked(); }
    void previousItem() override { onPreviousClicked(); }
    void nextItem() override { onNextClicked(); }
    void firstItem() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildOptions();
    QWidget *buildSentenceArea();
    QWidget *buildButtons();
    void buildSentenceList();
    void connectControls();

    void loadSentences();
    void onRowChanged();
    void showCurrent();
    void playCurrent();
    void updateButtons();
    void moveFocus();
    void onGridRowChanged(int row);

    void onStartClicked();
    void onPauseClicked();
    void onStopClicked();
    void onPreviousClicked();
    void onNextClicked();
    void onStepTimeout();
    void onHintTimeout();
    void popUpLessonMenu(const QPoint &globalPos);

    void onSpeakTimesChanged(int value);
    void onPauseChanged(int value);
    void onLoopToggled(bool checked);
    void onMuteToggled(bool checked);
    void onTempoChanged(int value);

    // Controls.
    QWidget *m_optionsPanel = nullptr;
    QComboBox *m_partCombo = nullptr;
    QSpinBox *m_readingsSpin = nullptr;
    QSpinBox *m_pauseSpin = nullptr;
    QCheckBox *m_loopCheck = nullptr;
    QCheckBox *m_muteCheck = nullptr;
    QSlider *m_tempoSlider = nullptr;
    QWidget *m_sentenceArea = nullptr;
    QLabel *m_japaneseLabel = nullptr;
    QLabel *m_chineseLabel = nullptr;
    QLabel *m_positionPanel = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_pauseButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    QTableView *m_sentenceList = nullptr;
    BalloonHint *m_hint = nullptr;
    QTimer *m_loadTimer = nullptr;
    QTimer *m_stepTimer = nullptr;
    QTimer *m_hintTimer = nullptr;

    // State.
    TableCursor *m_cursor = nullptr;
    TableCursorModel *m_model = nullptr;
    AutoPlayCycle m_cycle;
    bool m_loading = false;     // filling own controls or loading: option handlers stay quiet
    bool m_syncingList = false; // the list follows the working table's row
    int m_rowAtPress = -1;      // the current row when a mouse press on the list began
};

} // namespace hoshi::reading
