/*
 * Declares the repeat-after frame as a WorkFrame that overrides the shell's hooks for setup,
 * release, lesson catalogue, lesson choice and skin changes. It has one build step for each bar of
 * its interface, a load step with its own timer, and one handler for each control. Its state is
 * the chosen content (words unless changed), a random-order flag, a flag for setup in progress,
 * and pointers to its child controls, all of which start as null.
 */
#pragma once
#include "app/WorkFrame.h"
#include "speech/RepeatList.h"

#include <QPointer>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace hoshi {
class BalloonHint;
class FrequencyBarsView;
class TableCursor;
} // namespace hoshi

namespace hoshi::speech {

// Repeat-after: steps through the words or the sentences of one lesson, shows and plays each
// item, and records the learner's imitation (no time limit) with a live spectrum of the
// input, for playing back.
class VoiceRepeatFrame : public WorkFrame
{
    Q_OBJECT
public:
    VoiceRepeatFrame(Shell &shell, QWidget *parent);
    ~VoiceRepeatFrame() override;

    void initializeFrame() override;
    ReleaseActions releaseActions() const override;
    std::optional<content::Catalogue> lessonCatalogue() const override;
    void selectLesson(const QString &lesson, const QString &parentCaption) override;
    void skinChanged() override;

    LearnContent learnContent() const { return m_content; }

signals:
    // The list of the lesson has been rebuilt and its first item shown.
    void listBuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildOptionBar();
    QWidget *buildDisplay();
    QWidget *buildBottomBar();
    void fillInputDevices();
    void attachSpectrum();

    void startLoad();
    void buildList();
    void showItem();
    void clearDisplay();
    void setDisplayText(QLabel *label, const QString &text);
    void fitDisplayFonts();
    void updateNavigation();
    void playCurrent(bool mute);
    void setLessonCaption();

    void onPreviousClicked();
    void onNextClicked();
    void onPlayClicked();
    void onRecordClicked();
    void onListenClicked();
    void onRandomOrderToggled();
    void onTempoChanged(int value);
    void onContentChosen(LearnContent content);
    void onLessonLabelActivated();
    void showLessonHint();
    void stopRecorderByStatus();

    bool m_initializing = false;
    // The value learnContent() returns by copy; the frame starts on words.
    LearnContent m_content = LearnContent::Words;
    bool m_randomOrder = false;

    // Both timers are held by value, so they are destroyed with the frame and cannot fire on a
    // frame that is gone.
    QTimer m_loadTimer;
    QTimer m_hintTimer;
    // Starts as null, so any code that reads it must allow for there being no item list yet.
    TableCursor *m_items = nullptr;

    QSpinBox *m_speakTimesSpin = nullptr;
    QSpinBox *m_pauseSpin = nullptr;
    QCheckBox *m_muteCheck = nullptr;
    QCheckBox *m_randomOrderCheck = nullptr;
    QSlider *m_tempoSlider = nullptr;
    QRadioButton *m_wordsRadio = nullptr;
    QRadioButton *m_sentencesRadio = nullptr;
    QLabel *m_japaneseLabel = nullptr;
    QLabel *m_romanLabel = nullptr;
    QLabel *m_chineseLabel = nullptr;
    QLabel *m_positionLabel = nullptr;
    QPushButton *m_previousButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_recordButton = nullptr;
    QPushButton *m_listenButton = nullptr;
    QWidget *m_spectrumPanel = nullptr;
    // This is a guarded pointer, unlike the plain pointers beside it: it reads as null once the
    // view it points to is destroyed, so check it before each use.
    QPointer<FrequencyBarsView> m_spectrumView;
    QComboBox *m_deviceCombo = nullptr;
    QComboBox *m_channelCombo = nullptr;
    QSlider *m_volumeSlider = nullptr;
    BalloonHint *m_hint = nullptr;
};

} // namespace hoshi::speech
