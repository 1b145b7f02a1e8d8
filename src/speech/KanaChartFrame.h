#pragma once
// The kana chart (日语五十音): every kana as a button on three tabs; a choice shows the kana
// large, its pronunciation rules and example words, plays the model on the kana player and
// draws its waveform. The learner records an attempt of at most 3500 ms, sees its waveform
// under the model's, hears it back and gets a verdict of how close it is to the model.

#include "app/WorkFrame.h"
#include "speech/PronunciationJudge.h"

#include <QImage>
#include <QStringList>

#include <array>
#include <deque>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTextBrowser;

namespace hoshi {
class ElidedComboBox;
}

namespace hoshi::speech {

class WaveformPanel;

class KanaChartFrame : public WorkFrame
{
    Q_OBJECT
public:
    // The longest recording, in milliseconds (also the progress bar's full scale).
    static constexpr int MaxRecordingMs = 3500;

    explicit KanaChartFrame(Shell &shell, QWidget *parent = nullptr);

    void initializeFrame() override;
    // A recording still running when the chart is left is stopped.
    void releaseStep() override;
    ReleaseActions releaseActions() const override { return Release::StopKanaPlayer | Release::EmptyTemp; }
    QRect placement(QSize area) const override { return centredPlacement(area, QSize(804, 626)); }

    // Chooses the kana of a code: shows its material and plays its model (`SpeakVoice`).
    void speakVoice(const QString &code);
    QString chosenCode() const { return m_chosenCode; }
    bool isRecording() const { return m_recording; }

private:
    enum class WaveTarget { Model = 0, Recording = 1 };

    void buildChart(QWidget *page, int tab);
    QWidget *buildControlPage();
    QWidget *buildRulesPage();

    void updateInputCombos();
    void setSliderFromVolume();
    void drawWaveform(WaveTarget target);
    void requestAnalysis(WaveTarget target);
    WaveformPanel *panelOf(WaveTarget target) const;
    void stopRecorder();
    void showExample(int row);
    void judgeRecording();
    void prepareModels(const QString &group);

    void onTabChanged();
    void onReadAgainClicked();
    void onRecordClicked();
    void onListenClicked();
    void onDeviceChanged(int index);
    void onChannelChanged(int index);
    void onVolumeChanged(int position);
    void onRecordingDuration(int ms);
    void onRecordingFinished(int result);
    void onWaveAnalysisStop(int player, int peaks);

    QTabWidget *m_chartTabs = nullptr; // the kana chart, a tab per table
    QTabWidget *m_lowerTabs = nullptr; // recording controls and rules
    QLabel *m_hiraganaPanel = nullptr;
    QLabel *m_katakanaPanel = nullptr;
    WaveformPanel *m_modelPanel = nullptr;     // the recorded model
    WaveformPanel *m_recordingPanel = nullptr; // the learner's recording
    QLabel *m_verdictLabel = nullptr;
    QProgressBar *m_recordingGauge = nullptr;
    QPushButton *m_readAgainButton = nullptr;
    QPushButton *m_recordButton = nullptr;
    QPushButton *m_listenButton = nullptr;
    ElidedComboBox *m_deviceCombo = nullptr;  // input devices
    ElidedComboBox *m_channelCombo = nullptr; // the device's input channels
    QSlider *m_volumeSlider = nullptr;        // input volume
    QTextBrowser *m_rulesView = nullptr;      // pronunciation rules of the chosen kana
    QTableView *m_exampleGrid = nullptr;      // example words
    QStandardItemModel *m_examples = nullptr;
    QLabel *m_exampleWritten = nullptr;
    QLabel *m_exampleKana = nullptr;
    QLabel *m_exampleMeaning = nullptr;

    QString m_chosenCode;                        // sound code of the chosen kana
    WaveTarget m_waveTarget = WaveTarget::Model; // the panel the next analysis draws in
    int m_totalWavePeaks = 0;                    // peaks of the last analysis
    std::array<QImage, 2> m_wavePictures;        // the last rendered analysis of each panel
    std::deque<WaveTarget> m_pendingAnalyses;    // analyses asked for, oldest first
    int m_currentDevice = 0;                     // index of the chosen input device
    bool m_recording = false;                    // the record button reads "停 止"
    bool m_filling = false;                      // the frame fills its own controls
    bool m_listenWhenFinished = false;           // "试 听" stopped the recording: play it once it is final

    PronunciationJudge m_judge;
    QString m_judgeGroup; // the group whose models m_judge holds
    QString m_chosenRoman;
    QString m_chosenGroup;
    QString m_chosenKana;
};

} // namespace hoshi::speech
