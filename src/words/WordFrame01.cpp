// The first-memorisation frame: initialisation, mode changes, the load step, the options
// row, the lesson choice, the first-use hint and the release step.
#include "words/WordFrame01.h"
#include "widgets/FrequencyBarsView.h"
#include "words/WordFrameArt.h"
#include "words/drill/DrillModes.h"
#include "words/drill/UnfinishedStore.h"
#include "words/drill/WordList.h"

#include "app/AboutForm.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
#include "content/TableCursor.h"
#include "widgets/BalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

namespace hoshi::words {

namespace {

constexpr auto Kind = WordFrameKind::FirstMemorisation;

// Clears the guard when a handler ends, also when an error ends it early.
struct GuardReset
{
    bool &flag;
    ~GuardReset() { flag = false; }
};

} // namespace

TWordFrame01::~TWordFrame01()
{
    Timer_AutoSpeak.stop();
    ZC_JSTimer.stop();
    PX_Timer.stop();
}

void TWordFrame01::connectControls()
{
    ABSQuery_Temp = new TableCursor(dbname::Memory, WordTempTable, this);
    connect(ABSQuery_Temp, &TableCursor::afterScroll, this, &TWordFrame01::afterScroll);

    for (QToolButton *b : {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4}) {
        const int mode = b->property("mode").toInt();
        connect(b, &QToolButton::clicked, this, [this, mode] { enterMode(mode); });
    }
    connect(&Timer1, &QTimer::timeout, this, &TWordFrame01::Timer1Timer);
    connect(&Timer_AutoSpeak, &QTimer::timeout, this, &TWordFrame01::Timer_AutoSpeakTimer);
    connect(&Timer_Hint, &QTimer::timeout, this, &TWordFrame01::Timer_HintTimer);
    connect(&ZC_JSTimer, &QTimer::timeout, this, &TWordFrame01::ZC_JSTimerTimer);
    connect(&PX_Timer, &QTimer::timeout, this, &TWordFrame01::PX_TimerTimer);

    connect(sSpinEdit1, &QSpinBox::valueChanged, this, &TWordFrame01::sSpinEdit1Change);
    connect(sSpinEdit2, &QSpinBox::valueChanged, this, &TWordFrame01::sSpinEdit2Change);
    connect(sCheckBox1, &QCheckBox::toggled, this, &TWordFrame01::sCheckBox1Click);
    connect(sCheckBox2, &QCheckBox::toggled, this, &TWordFrame01::sCheckBox2Click);
    connect(sTrackBar1, &QSlider::valueChanged, this, &TWordFrame01::sTrackBar1Change);
    connect(sComboBox1, &QComboBox::currentIndexChanged, this, [this] { Timer1.start(); });

    connect(sBitBtn1, &QPushButton::clicked, this, &TWordFrame01::sBitBtn1Click);
    connect(sBitBtn2, &QPushButton::clicked, this, &TWordFrame01::sBitBtn2Click);
    connect(sBitBtn3, &QPushButton::clicked, this, &TWordFrame01::sBitBtn3Click);
    connect(sBitBtn4, &QPushButton::clicked, this, &TWordFrame01::sBitBtn4Click);
    connect(sBitBtn5, &QPushButton::clicked, this, &TWordFrame01::sBitBtn5Click);
    connect(sSpeedButton5, &QToolButton::clicked, this, [] {
        // The full-screen window is not part of the program yet.
    });
    connect(DBGridEh1, &QTableView::clicked, this,
            [this](const QModelIndex &index) { gridCellClicked(index.row()); });

    connect(sBitBtn7, &QPushButton::clicked, this, &TWordFrame01::playCurrentWord);
    connect(sSpeedButton13, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton13Click);
    connect(sSpeedButton14, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton14Click);
    connect(sSpeedButton15, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton15Click);
    connect(sSpeedButton16, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton16Click);
    connect(sSpeedButton17, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton17Click);
    connect(ComboInputDevices, &QComboBox::currentIndexChanged, this, &TWordFrame01::ComboInputDevicesChange);
    connect(ComboInputChannels, &QComboBox::currentIndexChanged, this,
            &TWordFrame01::ComboInputChannelsChange);
    connect(SliderVolume1, &QSlider::valueChanged, this, &TWordFrame01::SliderVolume1Change);

    const QList<QRadioButton *> zc{ZC_sRadioButton1, ZC_sRadioButton2, ZC_sRadioButton3};
    const QList<QRadioButton *> px{PX_sRadioButton1, PX_sRadioButton2, PX_sRadioButton3};
    for (int i = 0; i < 3; ++i) {
        connect(zc[i], &QRadioButton::clicked, this, [this, i] { hintLevelClicked(3, i + 1); });
        connect(px[i], &QRadioButton::clicked, this, [this, i] { hintLevelClicked(4, i + 1); });
    }
    connect(sSpeedButton6, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton6Click);
    connect(sSpeedButton7, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton7Click);
    connect(sSpeedButton8, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton8Click);
    connect(sSpeedButton9, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton9Click);
    connect(sSpeedButton10, &QToolButton::clicked, this, &TWordFrame01::sSpeedButton10Click);
    connect(sSpeedButton11, &QPushButton::clicked, this, &TWordFrame01::playCurrentWord);
    connect(sSpeedButton12, &QPushButton::clicked, this, [this] {
        playCurrentWord();
        sEdit1->setFocus();
    });
}

TableCursor *TWordFrame01::workingTable() const
{
    return ABSQuery_Temp;
}

int TWordFrame01::modeImage(const QToolButton *button)
{
    return button->property("imageIndex").toInt();
}

void TWordFrame01::InitializationFrame()
{
    init_BZ = true;
    fillInputDevices();
    skinChanged();
    audio().recorder().RecordedSoundFreeMemory();

    SpeakTimes = cfg::WordCJ::SpeakTimes.read();
    JGTime = cfg::WordCJ::JGTime.read();
    Mute = cfg::WordCJ::Mute.read();
    Tempo = cfg::System::Tempo.read();
    RandomOrder = cfg::WordCJ::RandomOrder.read();
    Lesson = cfg::WordCJ::Lesson.read();

    sSpinEdit1->setValue(SpeakTimes);
    sSpinEdit2->setValue(JGTime);
    sCheckBox1->setChecked(RandomOrder);
    sCheckBox2->setChecked(Mute);
    sTrackBar1->setValue(Tempo);
    SelLessonLabel->setText(Lesson);
    ListLearnNR(Lesson);

    const OpeningMode opening = modeOnOpening(Kind);
    if (opening.showCompletion) {
        g::CurrentStudyMode = 1;
        sSpeedButton1->click();
        for (QToolButton *b : {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4}) {
            b->setIcon(modePicture(b->property("mode").toInt(), 2));
            b->setProperty("imageIndex", 2);
        }
        const QString main = g::MainForm ? g::MainForm->windowTitle() : QString();
        showMessage(main + QStringLiteral("提示"),
                    Lesson + QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
    } else if (opening.mode >= 1 && opening.mode <= 4) {
        const QList<QToolButton *> buttons{sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4};
        buttons[opening.mode - 1]->click();
    }

    init_BZ = false;
    if (g::HintShowCount < 3)
        Timer_Hint.start();
}

void TWordFrame01::setModeImages(int current)
{
    for (QToolButton *b : {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4}) {
        const int mode = b->property("mode").toInt();
        int image = 0;
        if (mode == current)
            image = 1;
        else if (current != 0 && cfg::WordCJ::Learn(mode).read() != 0)
            image = 2;
        b->setIcon(modePicture(mode, image));
        b->setProperty("imageIndex", image);
        b->setAccessibleDescription(image == 1   ? QStringLiteral("当前")
                                    : image == 2 ? QStringLiteral("已学完")
                                                 : QString());
    }
}

void TWordFrame01::enterMode(int mode)
{
    if (g::CurrentStudyMode == 1 && g::AutoPlaying)
        g::AutoPlaying = false;
    Timer_AutoSpeak.stop();
    audio().stopAndClose(AudioService::Channel::Clip);
    // A running cycle leaves the browse controls as they were: put them back to stopped.
    sPanel1->setEnabled(true);
    sBitBtn1->setText(QStringLiteral("播 放"));
    sBitBtn1->show();
    sBitBtn2->hide();
    sBitBtn3->setEnabled(false);

    clearAllWordLabels();
    ZC_JSTimer.stop();
    PX_Timer.stop();
    sLabel7->clear();
    sPageControl2->setCurrentIndex(0);
    ZC_JSLabel->setText(QStringLiteral("完成:"));
    ZC_RecCount_Label->setText(QStringLiteral("总共:"));
    Image2->clear();
    sEdit1->clear();
    PX_JSLabel->setText(QStringLiteral("完成:"));
    PX_RecCount_Label->setText(QStringLiteral("总共:"));

    sPageControl1->setCurrentIndex(mode - 1);
    g::CurrentStudyMode = mode;
    setModeImages(mode);

    // Showing 1 in the spin boxes and an unchecked mute box in the drill-like modes does not
    // store them: the learner's browse settings stay as they are.
    const auto showSpinValues = [this](int speakTimes, int jgTime) {
        const QSignalBlocker b1(sSpinEdit1), b2(sSpinEdit2);
        sSpinEdit1->setValue(speakTimes);
        sSpinEdit2->setValue(jgTime);
    };
    switch (mode) {
    case cjmode::Browse: {
        showSpinValues(cfg::WordCJ::SpeakTimes.read(), cfg::WordCJ::JGTime.read());
        sSpinEdit1->setEnabled(true);
        sSpinEdit2->setEnabled(true);
        {
            const QSignalBlocker b(sCheckBox2);
            sCheckBox2->setChecked(Mute);
        }
        sCheckBox2->setEnabled(true);
        cfg::WordCJ::UnfinishedWZ.write(1);
        connectGrid(true);
        break;
    }
    case cjmode::FollowRead:
    case cjmode::WordByWord: {
        showSpinValues(1, 1);
        sSpinEdit1->setEnabled(false);
        sSpinEdit2->setEnabled(false);
        {
            const QSignalBlocker b(sCheckBox2);
            sCheckBox2->setChecked(false);
        }
        sCheckBox2->setEnabled(false);
        connectGrid(false);
        if (mode == cjmode::FollowRead) {
            sBitBtn7->setFocus();
        } else {
            sLabel7->setText(QStringLiteral(" 您是否记得这个单词？判断时间(秒)：15"));
            sPageControl2->setCurrentIndex(0);
            const int level = cfg::WordCJ::ZC_Learn_Mode.read();
            const QList<QRadioButton *> zc{ZC_sRadioButton1, ZC_sRadioButton2, ZC_sRadioButton3};
            if (level >= 1 && level <= 3)
                zc[level - 1]->setChecked(true);
        }
        break;
    }
    case cjmode::Spelling: {
        connectGrid(false);
        const int level = cfg::WordCJ::PX_Learn_Mode.read();
        const QList<QRadioButton *> px{PX_sRadioButton1, PX_sRadioButton2, PX_sRadioButton3};
        if (level >= 1 && level <= 3)
            px[level - 1]->setChecked(true);
        break;
    }
    default:
        break;
    }
    Timer1.setInterval(200);
    Timer1.start();
}

void TWordFrame01::Timer1Timer()
{
    Timer1.stop();
    // A reload ends the drill at once: a pending result must not act on the new list.
    PX_Timer.stop();
    ZC_JSTimer.stop();
    init_BZ = true;
    const GuardReset guard{init_BZ};
    const int mode = sPageControl1->currentIndex() + 1;
    LoadRequest request;
    request.lesson = Lesson;
    request.partIndex = sComboBox1->currentIndex();
    request.partText = sComboBox1->currentText();
    request.randomOrder = RandomOrder;

    // The drill pages' displays do not look at init_BZ: keep them quiet while the table fills.
    ZC_PX_LearnWCQK_BZ = true;
    LoadOutcome outcome;
    try {
        outcome = loadWords(Kind, mode, *ABSQuery_Temp, request, this);
    } catch (...) {
        ZC_PX_LearnWCQK_BZ = false;
        throw;
    }
    RecCount = outcome.RecCount;
    if (outcome.restored) {
        if (mode == cjmode::FollowRead && outcome.RecordWZ >= 1)
            ABSQuery_Temp->moveTo(outcome.RecordWZ);
        showFirstWord(true);
        return;
    }
    LL_JSPanel->setText(QStringLiteral("1/%1").arg(RecCount));
    showFirstWord(false);
}

void TWordFrame01::showFirstWord(bool restored)
{
    switch (sPageControl1->currentIndex() + 1) {
    case cjmode::Browse:
        browseFirstWord();
        break;
    case cjmode::FollowRead:
        followShowWord(true, restored);
        break;
    default:
        drillShowWord(true, restored);
        break;
    }
}

void TWordFrame01::afterScroll()
{
    switch (sPageControl1->currentIndex() + 1) {
    case cjmode::Browse:
        browseShowWord();
        break;
    case cjmode::FollowRead:
        followShowWord(false, false);
        break;
    default:
        drillShowWord(false, false);
        break;
    }
}

void TWordFrame01::ListLearnNR(const QString &LessonStr)
{
    const QSignalBlocker block(sComboBox1);
    sComboBox1->clear();
    sComboBox1->addItems(lessonPartItems(LessonStr));
    sComboBox1->setCurrentIndex(0);
}

void TWordFrame01::selectLesson(const QString &lesson, const QString &parentCaption)
{
    Q_UNUSED(parentCaption)
    Lesson = lesson;
    SelLessonLabel->setText(Lesson);
    cfg::WordCJ::Lesson.write(Lesson);
    if (fullScreenShowing()) {
        // Stop command of the full-screen window (not part of the program yet).
    }
    ListLearnNR(Lesson);
    sSpeedButton1->click();
}

void TWordFrame01::sSpinEdit1Change()
{
    if (init_BZ)
        return;
    cfg::WordCJ::SpeakTimes.write(sSpinEdit1->value());
}

void TWordFrame01::sSpinEdit2Change()
{
    if (init_BZ)
        return;
    cfg::WordCJ::JGTime.write(sSpinEdit2->value());
}

void TWordFrame01::sCheckBox1Click()
{
    if (init_BZ)
        return;
    RandomOrder = sCheckBox1->isChecked();
    cfg::WordCJ::RandomOrder.write(RandomOrder);
    Timer1.start();
}

void TWordFrame01::sCheckBox2Click()
{
    if (init_BZ)
        return;
    Mute = sCheckBox2->isChecked();
    cfg::WordCJ::Mute.write(Mute);
}

void TWordFrame01::sTrackBar1Change()
{
    if (init_BZ)
        return;
    cfg::System::Tempo.write(sTrackBar1->value());
}

void TWordFrame01::SelLessonLabelClick()
{
    CnHintWindow1->hide();
    if (!shell().lessonMenu())
        return;
    QPoint at = QCursor::pos();
    if (!SelLessonLabel->rect().contains(SelLessonLabel->mapFromGlobal(at)))
        at = SelLessonLabel->mapToGlobal(SelLessonLabel->rect().bottomLeft());
    shell().lessonMenu()->popup(at);
}

void TWordFrame01::Timer_HintTimer()
{
    Timer_Hint.stop();
    if (fullScreenShowing())
        return;
    const QPoint target = SelLessonLabel->mapToGlobal(QPoint(qRound(SelLessonLabel->width() / 3.0), 0));
    CnHintWindow1->showHint(target, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"),
                            5000);
    // The balloon points down-right at the target: it sits above and to the left of it.
    CnHintWindow1->move(target - QPoint(CnHintWindow1->width(), CnHintWindow1->height()));
}

bool TWordFrame01::fullScreenShowing() const
{
    return false; // there is no full-screen window yet
}

void TWordFrame01::skinChanged()
{
    const QPalette pal = palette();
    delete m_spectrumView.data();
    m_spectrumView = new FrequencyBarsView(sPanel_SpectrumDisp, pal.color(QPalette::Window),
                                           pal.color(QPalette::Highlight), pal.color(QPalette::Dark));
    m_spectrumView->follow(&audio().recorder());
}

bool TWordFrame01::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == SelLessonLabel) {
        if (type == QEvent::MouseButtonRelease) {
            SelLessonLabelClick();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                SelLessonLabelClick();
                return true;
            }
        }
    } else if (watched == sEdit1 && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sEdit1Enter();
            return true;
        }
    } else if (type == QEvent::Resize) {
        if (watched == sPanel1)
            CnHintWindow1->hide();
        else if (watched == DBGridEh1)
            layoutGridColumns();
        else if (watched == GD_WordArea || watched == ZC_WordArea || watched == PX_WordArea)
            resizeWordArea(static_cast<QWidget *>(watched));
    } else if ((watched == LL_DispLabel || watched == LL_ChineseLabel)
               && type == QEvent::MouseButtonDblClick) {
        // Double-click shows the full-screen window (not part of the program yet).
        return true;
    }
    return WorkFrame::eventFilter(watched, event);
}

void TWordFrame01::resizeWordArea(QWidget *area)
{
    const int h = qRound(0.35 * area->height());
    const QString name = area->objectName();
    if (auto *w = area->findChild<QWidget *>(name + QStringLiteral("_WordPanel")))
        w->setFixedHeight(h);
    if (auto *m = area->findChild<QWidget *>(name + QStringLiteral("_MeaningPanel")))
        m->setFixedHeight(h);
}

void TWordFrame01::releaseStep()
{
    Timer_AutoSpeak.stop();
    ZC_JSTimer.stop();
    PX_Timer.stop();
    stopRecorderByStatus();
    // While a load is pending (before the first one, or right after a mode change) the table
    // does not hold the shown mode's words: nothing is saved and the keys stay as they were.
    if (ABSQuery_Temp->isOpen() && !Timer1.isActive())
        saveOnClose(Kind, sPageControl1->currentIndex() + 1, *ABSQuery_Temp);
    ABSQuery_Temp->close();
    GD_LearnStrList.reset();
}

void TWordFrame01::autoPlayClipDone()
{
    if (g::CurrentStudyMode != 1 || !g::AutoPlaying || g::CurrentFrame != this)
        return;
    --SpeakTimes;
    Timer_AutoSpeak.setInterval(cfg::WordCJ::JGTime.read() * 1000);
    Timer_AutoSpeak.start();
}

double TWordFrame01::tempo() const
{
    return sTrackBar1->value();
}

void TWordFrame01::playCurrentWord()
{
    if (!ABSQuery_Temp->isOpen() || ABSQuery_Temp->isEmpty())
        return;
    audio().playClip(ABSQuery_Temp->text(QStringLiteral("SoundCode")), tempo(), sCheckBox2->isChecked());
}

void TWordFrame01::clearAllWordLabels()
{
    for (QLabel *l : {LL_DispLabel, LL_ChineseLabel, GD_DispLabel, GD_RomanLabel, GD_ChineseLabel,
                      GD_YiXueLabel, GD_WeiXueLabel, ZC_DispLabel, ZC_RomanLabel, ZC_ChineseLabel,
                      PX_DispLabel, PX_RomanLabel, PX_ChineseLabel})
        l->clear();
}

void TWordFrame01::showAnswerLabels(QLabel *word, QLabel *roma, QLabel *meaning)
{
    word->setVisible(true);
    roma->setVisible(true);
    meaning->setVisible(true);
}

} // namespace hoshi::words
