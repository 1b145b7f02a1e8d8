#pragma once
// The word first-memorisation frame (单词初记): browse with auto-play, follow-read with
// recording, the timed word-by-word self-check and spelling. The word list, its loading,
// the queue moves, the typed-answer check and the unfinished-word store come from the
// drill machinery in words/drill; this frame owns the controls and the timers.

#include "app/WorkFrame.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace hoshi {
class BalloonHint;
class FrequencyBarsView;
class TableCursor;
class TableCursorModel;
} // namespace hoshi

namespace hoshi::words {

class TWordFrame01 : public WorkFrame
{
    Q_OBJECT
public:
    TWordFrame01(Shell &shell, QWidget *parent = nullptr);
    ~TWordFrame01() override;

    void InitializationFrame() override;
    void releaseStep() override;
    QString lessonCatalogue() const override { return QStringLiteral("D_Lesson"); }
    void selectLesson(const QString &lesson, const QString &parentCaption) override;
    void skinChanged() override;

    // End of a clip while auto-play runs in browse mode (study mode 1): one reading less,
    // then the pause of WordCJ/JGTime seconds before the next step.
    int autoPlayMode() const override { return 1; }
    void autoPlayClipDone() override;
    ReleaseActions releaseActions() const override
    {
        return Release::EndAutoPlay | Release::StopClipPlayer | Release::FreeRecording | Release::EmptyTemp;
    }

    // Refills the part list for a lesson and selects its first item.
    void ListLearnNR(const QString &LessonStr);
    // Shows the follow-read neighbours of row GD_RecNo of GD_RecCount.
    void YX_JX_Disp(int GD_RecNo, int GD_RecCount);

    // The working table of the current load (null before the first load).
    TableCursor *workingTable() const;
    // Image index shown on a mode button (0 other, 1 current, 2 learnt).
    static int modeImage(const QToolButton *button);

    // Options row.
    QWidget *sPanel1 = nullptr;
    QSpinBox *sSpinEdit1 = nullptr;
    QSpinBox *sSpinEdit2 = nullptr;
    QSlider *sTrackBar1 = nullptr;
    QComboBox *sComboBox1 = nullptr;
    QCheckBox *sCheckBox1 = nullptr;
    QCheckBox *sCheckBox2 = nullptr;
    // Mode buttons and pages.
    QToolButton *sSpeedButton1 = nullptr;
    QToolButton *sSpeedButton2 = nullptr;
    QToolButton *sSpeedButton3 = nullptr;
    QToolButton *sSpeedButton4 = nullptr;
    QStackedWidget *sPageControl1 = nullptr;
    QWidget *sTabSheet1 = nullptr;
    QWidget *sTabSheet2 = nullptr;
    QWidget *sTabSheet3 = nullptr;
    QWidget *sTabSheet4 = nullptr;
    // Browse page.
    QLabel *LL_DispLabel = nullptr;
    QLabel *LL_ChineseLabel = nullptr;
    QLabel *LL_JSPanel = nullptr;
    QPushButton *sBitBtn1 = nullptr;
    QPushButton *sBitBtn2 = nullptr;
    QPushButton *sBitBtn3 = nullptr;
    QPushButton *sBitBtn4 = nullptr;
    QPushButton *sBitBtn5 = nullptr;
    QToolButton *sSpeedButton5 = nullptr;
    QTableView *DBGridEh1 = nullptr;
    // Follow-read page.
    QWidget *GD_WordArea = nullptr;
    QLabel *GD_DispLabel = nullptr;
    QLabel *GD_RomanLabel = nullptr;
    QLabel *GD_ChineseLabel = nullptr;
    QLabel *GD_YiXueLabel = nullptr;
    QLabel *GD_WeiXueLabel = nullptr;
    QLabel *GD_JSLabel = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *ComboInputDevices = nullptr;
    QComboBox *ComboInputChannels = nullptr;
    QSlider *SliderVolume1 = nullptr;
    QWidget *sPanel_SpectrumDisp = nullptr;
    QToolButton *sSpeedButton13 = nullptr;
    QToolButton *sSpeedButton14 = nullptr;
    QToolButton *sSpeedButton15 = nullptr;
    QToolButton *sSpeedButton16 = nullptr;
    QToolButton *sSpeedButton17 = nullptr;
    QPushButton *sBitBtn7 = nullptr;
    // Word-by-word page.
    QWidget *ZC_WordArea = nullptr;
    QRadioButton *ZC_sRadioButton1 = nullptr;
    QRadioButton *ZC_sRadioButton2 = nullptr;
    QRadioButton *ZC_sRadioButton3 = nullptr;
    QLabel *ZC_DispLabel = nullptr;
    QLabel *ZC_RomanLabel = nullptr;
    QLabel *ZC_ChineseLabel = nullptr;
    QLabel *ZC_JSLabel = nullptr;
    QLabel *ZC_RecCount_Label = nullptr;
    QLabel *sLabel7 = nullptr;
    QStackedWidget *sPageControl2 = nullptr;
    QToolButton *sSpeedButton6 = nullptr;
    QToolButton *sSpeedButton7 = nullptr;
    QToolButton *sSpeedButton8 = nullptr;
    QToolButton *sSpeedButton9 = nullptr;
    QToolButton *sSpeedButton10 = nullptr;
    QPushButton *sSpeedButton11 = nullptr;
    // Spelling page.
    QWidget *PX_WordArea = nullptr;
    QRadioButton *PX_sRadioButton1 = nullptr;
    QRadioButton *PX_sRadioButton2 = nullptr;
    QRadioButton *PX_sRadioButton3 = nullptr;
    QLabel *PX_DispLabel = nullptr;
    QLabel *PX_RomanLabel = nullptr;
    QLabel *PX_ChineseLabel = nullptr;
    QLabel *PX_JSLabel = nullptr;
    QLabel *PX_RecCount_Label = nullptr;
    QLineEdit *sEdit1 = nullptr;
    QLabel *Image2 = nullptr;
    QPushButton *sSpeedButton12 = nullptr;
    QPixmap Image_OK;
    QPixmap Image_NO;
    // Frame-wide.
    BalloonHint *CnHintWindow1 = nullptr;
    QTimer Timer1;
    QTimer Timer_AutoSpeak;
    QTimer Timer_Hint;
    QTimer ZC_JSTimer;
    QTimer PX_Timer;

    // Fields.
    bool init_BZ = false;
    int JGTime = 1;
    bool RandomOrder = false;
    bool Mute = false;
    int Tempo = 0;
    int SpeakTimes = 0;
    int RecCount = 0;
    qint64 Old_Time = 0;
    int ZC_QS_Time = 15;
    bool ZC_PX_LearnWCQK_BZ = false;
    short PX_Jieguo = 0;
    int m_nCurrDeviceIndex = 0;
    std::unique_ptr<QStringList> GD_LearnStrList;

    // The clock of the word-by-word countdown in milliseconds (tests replace it).

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Construction of the pages.
    void buildOptions();
    void buildModeButtons();
    QWidget *buildBrowsePage();
    QWidget *buildFollowReadPage();
    QWidget *buildWordByWordPage();
    QWidget *buildSpellingPage();
    void connectControls();

    // Modes, load step and options.
    void enterMode(int mode);
    void Timer1Timer();
    void showFirstWord(bool restored);
    void afterScroll();
    void setModeImages(int current);
    void sSpinEdit1Change();
    void sSpinEdit2Change();
    void sCheckBox1Click();
    void sCheckBox2Click();
    void sTrackBar1Change();
    void SelLessonLabelClick();
    void Timer_HintTimer();

    // Browse page.
    void browseShowWord();
    void browseFirstWord();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();
    void sBitBtn4Click();
    void sBitBtn5Click();
    void Timer_AutoSpeakTimer();
    void gridCellClicked(int row);
    void setBrowseMoveButtons();
    void focusBrowse();
    void connectGrid(bool on);
    void layoutGridColumns();

    // Follow-read page.
    void followShowWord(bool first, bool restored);
    void setFollowMoveButtons();
    void sSpeedButton13Click();
    void sSpeedButton14Click();
    void sSpeedButton15Click();
    void sSpeedButton16Click();
    void sSpeedButton17Click();
    void fillInputDevices();
    void ComboInputDevicesChange(int index);
    void ComboInputChannelsChange(int index);
    void SliderVolume1Change(int position);
    void refreshChannels();
    void stopRecorderByStatus();

    // Word-by-word and spelling pages.
    void drillShowWord(bool first, bool restored);
    void applyHintLevel(int page);
    int hintLevel(int page) const;
    void hintLevelClicked(int page, int level);
    void ZC_JSTimerTimer();
    void startCountdown();
    void sSpeedButton6Click();
    void sSpeedButton7Click();
    void sSpeedButton8Click();
    void sSpeedButton9Click();
    void sSpeedButton10Click();
    void sEdit1Enter();
    void PX_TimerTimer();

    // Shared helpers.
    void playCurrentWord();
    double tempo() const;
    void clearAllWordLabels();
    void showAnswerLabels(QLabel *word, QLabel *roma, QLabel *meaning);
    bool fullScreenShowing() const;
    void resizeWordArea(QWidget *area);

    TableCursor *ABSQuery_Temp = nullptr; // the working table WordTemp
    bool m_syncingGrid = false;
    TableCursorModel *m_gridModel = nullptr;
    QPointer<FrequencyBarsView> m_spectrumView;
};

} // namespace hoshi::words
