/*
 * Runs the repeat-after page: an option bar for lesson, content, order and tempo, a three-line
 * display of the current item, and a bottom bar for stepping, playback and recording.
 * initializeFrame pushes the stored settings into the widgets with m_initializing set, so their
 * change handlers do nothing, then starts the one-shot load timer. buildList refills WordTextTemp
 * in the memory database and reopens the cursor m_items; every later cursor move raises
 * afterScroll, and showItem turns it into texts, fitted fonts, a position, button states and the
 * item's sound. Lesson, content and order changes save their setting and rebuild through the same
 * timer.
 */
#include "speech/VoiceRepeatFrame.h"
#include "widgets/LessonLabel.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "speech/SettingKeys.h"
#include "speech/TextFit.h"
#include "widgets/BalloonHint.h"
#include "widgets/ButtonActivation.h"
#include "widgets/FrequencyBarsView.h"
#include "widgets/TempoSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hoshi::speech {

namespace {

// onRecordClicked and onListenClicked compare the record button's caption with StopCaption to tell
// whether a recording is running, so the two captions must stay distinct.
const QString RecordCaption = QStringLiteral("录 音");
const QString StopCaption = QStringLiteral("停 止");

// Point sizes of the three display blocks and the smallest they shrink to for long items.
constexpr int JapanesePointSize = 30;
constexpr int RomanPointSize = 16;
constexpr int ChinesePointSize = 24;
// fitDisplayFonts never goes below this size, even when the text still overflows its block.
constexpr int MinimumPointSize = 11;

// Words keep their lesson under D_Lesson; any other content keeps it under K_Lesson.
const cfg::StringSetting &lastLessonKey(LearnContent content)
{
    return content == LearnContent::Words ? cfg::VoiceRepeat::D_Lesson : cfg::VoiceRepeat::K_Lesson;
}

content::Catalogue catalogueOf(LearnContent content)
{
    return content == LearnContent::Words ? content::Catalogue::Words : content::Catalogue::Texts;
}

// The lesson last chosen from the menu for a content (lesson 1 for words, 2 for texts before
// any); a lesson the course does not hold falls back to the content's first lesson.
QString lastLessonOf(LearnContent content, QWidget *parent)
{
    // The callback writes back to the same key that the stored lesson was read from.
    return openingLesson(
        lastLessonKey(content).read(), catalogueOf(content),
        [content](const QString &lesson) { lastLessonKey(content).write(lesson); }, parent);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

} // namespace

VoiceRepeatFrame::VoiceRepeatFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("VoiceRepeatFrame"), shell, parent)
{
    // A 1 ms single-shot timer defers buildList to the event loop; restarting it while it is
    // pending merges several requests in one pass into a single rebuild.
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(1);
    connect(&m_loadTimer, &QTimer::timeout, this, &VoiceRepeatFrame::buildList);
    m_hintTimer.setSingleShot(true);
    // The lesson hint appears 2 s after initialization, and only while g::hintShowCount is below
    // 3.
    m_hintTimer.setInterval(2000);
    connect(&m_hintTimer, &QTimer::timeout, this, &VoiceRepeatFrame::showLessonHint);
    // The cursor reads WordTextTemp in the in-memory database that buildList refills, and each
    // scroll of it redraws the display through showItem.
    m_items = new TableCursor(dbname::Memory, WordTextTempTable, this);
    connect(m_items, &TableCursor::afterScroll, this, &VoiceRepeatFrame::showItem);
    buildUi();
}

VoiceRepeatFrame::~VoiceRepeatFrame() = default;

void VoiceRepeatFrame::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(buildOptionBar());
    layout->addWidget(buildDisplay(), 1);
    layout->addWidget(buildBottomBar());
    // The hint is not added to any layout; showLessonHint places it beside the lesson label.
    m_hint = new BalloonHint(this);
}

QWidget *VoiceRepeatFrame::buildOptionBar()
{
    auto *bar = new QFrame(this);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(bar);

    m_speakTimesSpin = new QSpinBox(bar);
    m_speakTimesSpin->setObjectName(QStringLiteral("speakTimesSpin"));
    m_speakTimesSpin->setRange(1, 99);
    m_speakTimesSpin->setValue(1);
    m_pauseSpin = new QSpinBox(bar);
    m_pauseSpin->setObjectName(QStringLiteral("pauseSpin"));
    m_pauseSpin->setRange(1, 9);
    m_pauseSpin->setValue(1);
    m_muteCheck = new QCheckBox(QStringLiteral("关闭声音"), bar);
    m_muteCheck->setObjectName(QStringLiteral("muteCheck"));
    m_randomOrderCheck = new QCheckBox(QStringLiteral("随机顺序"), bar);
    m_randomOrderCheck->setObjectName(QStringLiteral("randomOrderCheck"));

    m_tempoSlider = makeTempoSlider(bar);
    m_tempoSlider->setMinimumWidth(140);

    lessonMenuLabel = new LessonLabel(bar);
    // The label becomes clickable through eventFilter, which opens the lesson menu on a mouse
    // release or on Return, Enter or Space.
    lessonMenuLabel->installEventFilter(this);

    m_wordsRadio = new QRadioButton(QStringLiteral("单词"), bar);
    m_wordsRadio->setObjectName(QStringLiteral("wordsRadio"));
    m_sentencesRadio = new QRadioButton(QStringLiteral("课文"), bar);
    m_sentencesRadio->setObjectName(QStringLiteral("sentencesRadio"));

    auto *spinsLabel = caption(QStringLiteral("发音次数:"), bar);
    spinsLabel->setBuddy(m_speakTimesSpin);
    auto *pauseLabel = caption(QStringLiteral("间隔时间:"), bar);
    pauseLabel->setBuddy(m_pauseSpin);
    auto *tempoLabel = caption(QStringLiteral("朗读速度"), bar);
    tempoLabel->setBuddy(m_tempoSlider);

    grid->addWidget(caption(QStringLiteral("学习课程:"), bar), 0, 0);
    grid->addWidget(lessonMenuLabel, 0, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("学习内容:"), bar), 0, 3);
    grid->addWidget(m_wordsRadio, 0, 4);
    grid->addWidget(m_sentencesRadio, 0, 5);
    grid->addWidget(m_randomOrderCheck, 0, 6);
    grid->addWidget(spinsLabel, 1, 0);
    grid->addWidget(m_speakTimesSpin, 1, 1);
    grid->addWidget(pauseLabel, 1, 2);
    grid->addWidget(m_pauseSpin, 1, 3);
    grid->addWidget(m_muteCheck, 1, 4);
    grid->addWidget(tempoLabel, 1, 5);
    grid->addWidget(m_tempoSlider, 1, 6);
    // Column 7 takes the spare width, which keeps the controls packed to the left.
    grid->setColumnStretch(7, 1);

    // A check box toggles however it is activated; both states rebuild the list.
    connect(m_randomOrderCheck, &QCheckBox::toggled, this, &VoiceRepeatFrame::onRandomOrderToggled);
    // Tempo changes are stored at once; playCurrent reads the slider each time an item plays.
    connect(m_tempoSlider, &QSlider::valueChanged, this, &VoiceRepeatFrame::onTempoChanged);
    // If a radio reports activation while initializeFrame checks it, onContentChosen returns early
    // because m_initializing is set.
    onActivated(m_wordsRadio, this, [this] { onContentChosen(LearnContent::Words); });
    onActivated(m_sentencesRadio, this, [this] { onContentChosen(LearnContent::Sentences); });
    return bar;
}

QWidget *VoiceRepeatFrame::buildDisplay()
{
    auto *area = new QFrame(this);
    area->setObjectName(QStringLiteral("displayArea"));
    area->setFrameShape(QFrame::StyledPanel);
    area->setBackgroundRole(QPalette::Base);
    area->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(area);
    column->setSpacing(0);

    auto makeLabel = [area](const QString &name, const QFont &font) {
        auto *label = new QLabel(area);
        label->setObjectName(name);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Ignored size policies keep long text from growing the labels: the layout stretch sets
        // their sizes, and fitDisplayFonts shrinks the font instead.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return label;
    };
    // The Japanese and Chinese blocks use CJK fonts for their own language; the romanisation uses
    // the frame's font at RomanPointSize.
    QFont japanese(QStringLiteral("Noto Sans CJK JP"), JapanesePointSize);
    QFont roman = font();
    roman.setPointSize(RomanPointSize);
    QFont chinese(QStringLiteral("Noto Sans CJK SC"), ChinesePointSize);
    chinese.setBold(true);
    m_japaneseLabel = makeLabel(QStringLiteral("FD_DispLabel"), japanese);
    m_romanLabel = makeLabel(QStringLiteral("FD_RomanLabel"), roman);
    m_chineseLabel = makeLabel(QStringLiteral("FD_ChineseLabel"), chinese);
    // The Japanese and the Chinese block take 34 % of the height each, the romanisation the rest.
    column->addWidget(m_japaneseLabel, 34);
    column->addWidget(m_romanLabel, 32);
    column->addWidget(m_chineseLabel, 34);
    // Each resize of a display label reaches eventFilter, which refits all three fonts.
    for (QLabel *label : {m_japaneseLabel, m_romanLabel, m_chineseLabel})
        label->installEventFilter(this);
    return area;
}

QWidget *VoiceRepeatFrame::buildBottomBar()
{
    auto *bar = new QFrame(this);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);

    m_previousButton = new QPushButton(QStringLiteral("上一个"), bar);
    m_previousButton->setObjectName(QStringLiteral("previousButton"));
    m_previousButton->setToolTip(QStringLiteral("上一个"));
    m_positionLabel = new QLabel(bar);
    m_positionLabel->setObjectName(QStringLiteral("FD_JSPanel"));
    m_positionLabel->setAlignment(Qt::AlignCenter);
    m_positionLabel->setFrameShape(QFrame::StyledPanel);
    m_positionLabel->setMinimumWidth(70);
    m_nextButton = new QPushButton(QStringLiteral("下一个"), bar);
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setToolTip(QStringLiteral("下一个"));
    m_playButton = new QPushButton(QStringLiteral("发 音"), bar);
    m_playButton->setObjectName(QStringLiteral("playButton"));

    auto *navigation = new QVBoxLayout;
    auto *steps = new QHBoxLayout;
    steps->addWidget(m_previousButton);
    steps->addWidget(m_positionLabel);
    steps->addWidget(m_nextButton);
    navigation->addLayout(steps);
    navigation->addWidget(m_playButton);
    row->addLayout(navigation);
    row->addSpacing(12);

    // The spectrum fills its panel; the frame around it shows where it is while all is quiet.
    auto *spectrumFrame = new QFrame(bar);
    spectrumFrame->setFrameShape(QFrame::StyledPanel);
    spectrumFrame->setFrameShadow(QFrame::Sunken);
    auto *spectrumLayout = new QVBoxLayout(spectrumFrame);
    spectrumLayout->setContentsMargins(2, 2, 2, 2);
    m_spectrumPanel = new QWidget(spectrumFrame);
    m_spectrumPanel->setObjectName(QStringLiteral("sPanel_SpectrumDisp"));
    // The panel has a fixed size; attachSpectrum puts the FrequencyBarsView inside it and replaces
    // the view on each skin change.
    m_spectrumPanel->setFixedSize(200, 52);
    spectrumLayout->addWidget(m_spectrumPanel);
    m_spectrumPanel->setAccessibleName(QStringLiteral("录音输入频谱"));
    m_recordButton = new QPushButton(RecordCaption, bar);
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_listenButton = new QPushButton(QStringLiteral("试 听"), bar);
    m_listenButton->setObjectName(QStringLiteral("listenButton"));
    auto *recording = new QVBoxLayout;
    recording->addWidget(spectrumFrame);
    auto *recordButtons = new QHBoxLayout;
    recordButtons->addWidget(m_recordButton);
    recordButtons->addWidget(m_listenButton);
    recording->addLayout(recordButtons);
    row->addLayout(recording);
    row->addSpacing(12);

    m_deviceCombo = new QComboBox(bar);
    m_deviceCombo->setObjectName(QStringLiteral("ComboInputDevices"));
    m_deviceCombo->setMinimumWidth(150);
    m_deviceCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // An expanding policy with this adjust policy lets a long device name be cut off rather than
    // widen the bar; the full name is in the item's tip.
    m_deviceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_channelCombo = new QComboBox(bar);
    m_channelCombo->setObjectName(QStringLiteral("ComboInputChannels"));
    m_channelCombo->setMinimumWidth(150);
    m_channelCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_channelCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *devices = new QGridLayout;
    auto *deviceLabel = caption(QStringLiteral("录音设备:"), bar);
    deviceLabel->setBuddy(m_deviceCombo);
    auto *channelLabel = caption(QStringLiteral("音源选择:"), bar);
    channelLabel->setBuddy(m_channelCombo);
    devices->addWidget(deviceLabel, 0, 0);
    devices->addWidget(m_deviceCombo, 0, 1);
    devices->addWidget(channelLabel, 1, 0);
    devices->addWidget(m_channelCombo, 1, 1);
    row->addLayout(devices, 1);

    m_volumeSlider = new QSlider(Qt::Vertical, bar);
    m_volumeSlider->setObjectName(QStringLiteral("SliderVolume1"));
    m_volumeSlider->setRange(0, 100);
    m_volumeSlider->setTickInterval(10);
    m_volumeSlider->setTickPosition(QSlider::TicksRight);
    m_volumeSlider->setInvertedAppearance(true); // the top end is the loudest
    m_volumeSlider->setFixedHeight(64);
    m_volumeSlider->setAccessibleName(QStringLiteral("音 量"));
    auto *volume = new QVBoxLayout;
    volume->addWidget(m_volumeSlider, 0, Qt::AlignHCenter);
    volume->addWidget(caption(QStringLiteral("音 量"), bar), 0, Qt::AlignHCenter);
    row->addLayout(volume);

    connect(m_previousButton, &QPushButton::clicked, this, &VoiceRepeatFrame::onPreviousClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &VoiceRepeatFrame::onNextClicked);
    connect(m_playButton, &QPushButton::clicked, this, &VoiceRepeatFrame::onPlayClicked);
    connect(m_recordButton, &QPushButton::clicked, this, &VoiceRepeatFrame::onRecordClicked);
    connect(m_listenButton, &QPushButton::clicked, this, &VoiceRepeatFrame::onListenClicked);
    return bar;
}

void VoiceRepeatFrame::initializeFrame()
{
    // m_initializing silences the change handlers while the stored settings are pushed into the
    // widgets below; it is cleared before the load timer starts.
    m_initializing = true;
    fillInputDevices();
    attachSpectrum();

    // The repeat count, pause and mute controls are shown but disabled, so their starting values
    // are the only ones used.
    m_speakTimesSpin->setEnabled(false);
    m_pauseSpin->setEnabled(false);
    m_muteCheck->setChecked(false);
    m_muteCheck->setEnabled(false);

    const int tempo = cfg::System::Tempo.read();
    m_randomOrder = cfg::VoiceRepeat::RandomOrder.read();
    // Any stored value other than 1 selects words.
    m_content = cfg::VoiceRepeat::LearnContent.read() == 1 ? LearnContent::Sentences : LearnContent::Words;
    currentLesson = cfg::VoiceRepeat::Lesson.read();
    // A lesson the content's catalogue does not list (lesson 1 has no texts) would open an
    // empty page: the lesson last chosen for that content is opened instead.
    if (!content::lessonCatalogue(catalogueOf(m_content)).contains(currentLesson))
        currentLesson = lastLessonOf(m_content, this);
    // setChecked and setValue may emit toggled and valueChanged, which their handlers ignore while
    // m_initializing is set.
    m_randomOrderCheck->setChecked(m_randomOrder);
    m_tempoSlider->setValue(tempo);
    setLessonCaption();
    if (m_content == LearnContent::Words)
        m_wordsRadio->setChecked(true);
    else
        m_sentencesRadio->setChecked(true);

    clearDisplay();
    m_wordsRadio->setFocus();
    m_initializing = false;
    // The first list is built by the load timer after initializeFrame has returned, not here.
    m_loadTimer.start();
    if (g::hintShowCount < 3)
        m_hintTimer.start();
}

WorkFrame::ReleaseActions VoiceRepeatFrame::releaseActions() const
{
    return Release::EndAutoPlay | Release::StopClipPlayer | Release::FreeRecording | Release::EmptyTemp;
}

std::optional<content::Catalogue> VoiceRepeatFrame::lessonCatalogue() const
{
    return catalogueOf(m_content);
}

// The second argument is unused. The lesson is saved under the current content's key rather than
// under Lesson, and the list is rebuilt through the load timer.
void VoiceRepeatFrame::selectLesson(const QString &lesson, const QString &)
{
    currentLesson = lesson;
    setLessonCaption();
    if (m_content == LearnContent::Words)
        cfg::VoiceRepeat::D_Lesson.write(lesson);
    else
        cfg::VoiceRepeat::K_Lesson.write(lesson);
    startLoad();
}

void VoiceRepeatFrame::setLessonCaption()
{
    lessonMenuLabel->setText(currentLesson);
    lessonMenuLabel->setAccessibleName(QStringLiteral("学习课程：") + currentLesson);
}

void VoiceRepeatFrame::fillInputDevices()
{
    SoundRecorder &recorder = audio().recorder();
    // Blocking the combos' signals keeps the clearing and refilling below from reaching any
    // handler.
    const QSignalBlocker blockDevices(m_deviceCombo);
    const QSignalBlocker blockChannels(m_channelCombo);
    m_deviceCombo->clear();
    m_channelCombo->clear();
    // Devices are added in the recorder's order, so a combo index is a device index, which
    // onRecordClicked passes on directly.
    for (int i = 0; i < recorder.GetInputDevicesCount(); ++i) {
        // Device names can be longer than the box: the whole name is the item's tip.
        m_deviceCombo->addItem(recorder.GetInputDeviceDesc(i));
        m_deviceCombo->setItemData(i, recorder.GetInputDeviceDesc(i), Qt::ToolTipRole);
    }
    if (m_deviceCombo->count() == 0)
        return;
    // Device 0 is selected, and only its channels are listed.
    m_deviceCombo->setCurrentIndex(0);
    m_deviceCombo->setToolTip(m_deviceCombo->currentText());
    const int device = 0;
    for (int i = 0; i < recorder.GetInputDeviceChannelsCount(device); ++i)
        m_channelCombo->addItem(recorder.GetInputDeviceChannelDesc(device, i));
    const int channel = recorder.GetInputDeviceChannelDefault(device);
    m_channelCombo->setCurrentIndex(channel);
    // A volume v is shown as 100 − v, because the slider is drawn inverted with the loudest at the
    // top; a volume of 70 puts the slider at 30.
    if (recorder.SetInputDeviceChannelDefault(device, channel) == 0)
        m_volumeSlider->setValue(100 - recorder.GetInputDeviceChannelVolume(device, channel));
    m_volumeSlider->setValue(100
                             - recorder.GetInputDeviceChannelVolume(device, m_channelCombo->currentIndex()));
}

void VoiceRepeatFrame::attachSpectrum()
{
    // The bars take their colours from the main window's palette when there is one, so they follow
    // the current skin; otherwise they take this frame's palette.
    const QPalette pal = shell().mainWindow() ? shell().mainWindow()->palette() : palette();
    // Any earlier view is deleted first, so the panel holds only one set of bars.
    delete m_spectrumView.data();
    m_spectrumView = new FrequencyBarsView(m_spectrumPanel, pal.color(QPalette::Window),
                                           pal.color(QPalette::Highlight), pal.color(QPalette::Dark));
    m_spectrumView->follow(&audio().recorder());
}

void VoiceRepeatFrame::skinChanged()
{
    attachSpectrum();
}

void VoiceRepeatFrame::startLoad()
{
    m_loadTimer.start();
}

void VoiceRepeatFrame::buildList()
{
    // Any pending timer request is dropped, since this rebuild covers it.
    m_loadTimer.stop();
    // While this is set, showItem only clears the display as the cursor is closed and refilled.
    m_initializing = true;
    clearDisplay();

    Database &memory = ContentDatabases::instance().database(dbname::Memory);
    // The cursor is closed before WordTextTemp is dropped and recreated beneath it.
    m_items->close();
    if (m_content == LearnContent::Words) {
        const QList<content::Word> words =
            content::lessonWords(currentLesson, content::LessonMatch::Containing);
        // The order covers every row, so the table gets all the lesson's items, shuffled when
        // m_randomOrder is set.
        fillWordTextTemp(memory, words, repeatOrder(int(words.size()), m_randomOrder));
    } else {
        const QList<content::Sentence> sentences = content::lessonSentences(currentLesson);
        fillWordTextTemp(memory, sentences, repeatOrder(int(sentences.size()), m_randomOrder));
    }
    {
        const QSignalBlocker quiet(m_items); // the first item is shown once, below
        m_items->open();
        m_items->first();
    }
    m_initializing = false;
    // The explicit call after the blocked first() shows the first item, sets its position and
    // plays its sound exactly once.
    showItem();
    emit listBuilt();
}

void VoiceRepeatFrame::clearDisplay()
{
    for (QLabel *label : {m_japaneseLabel, m_romanLabel, m_chineseLabel})
        setDisplayText(label, QString());
}

void VoiceRepeatFrame::setDisplayText(QLabel *label, const QString &text)
{
    label->setText(text);
    // The accessible name follows the text, so a screen reader reads out the item.
    label->setAccessibleName(text);
}

void VoiceRepeatFrame::showItem()
{
    clearDisplay();
    // Each move and each rebuild releases the recording, so a take never carries over to another
    // item.
    audio().releaseRecording();
    // During a rebuild the display stays empty and nothing plays.
    if (m_initializing)
        return;
    const ItemTexts texts = currentTexts(*m_items, m_content);
    setDisplayText(m_japaneseLabel, texts.japanese);
    setDisplayText(m_romanLabel, texts.roman);
    setDisplayText(m_chineseLabel, texts.chinese);
    // Fonts are refitted after the texts are set, since the fitting size depends on the text.
    fitDisplayFonts();
    // The position reads "recNo/rowCount", for example "3/12"; the accessible name says the same
    // in words.
    const QString position = QStringLiteral("%1/%2").arg(m_items->recNo()).arg(m_items->rowCount());
    m_positionLabel->setText(position);
    m_positionLabel->setAccessibleName(
        QStringLiteral("第%1个，共%2个").arg(m_items->recNo()).arg(m_items->rowCount()));
    updateNavigation();
    // Auto-play follows the mute box, which initializeFrame leaves unchecked and disabled.
    playCurrent(m_muteCheck->isChecked());
}

void VoiceRepeatFrame::fitDisplayFonts()
{
    const struct
    {
        QLabel *label;
        int pointSize;
    } blocks[] = {{m_japaneseLabel, JapanesePointSize},
                  {m_romanLabel, RomanPointSize},
                  {m_chineseLabel, ChinesePointSize}};
    for (const auto &block : blocks) {
        QFont font = block.label->font();
        // Each block starts again from its full size, so a short item after a long one grows back
        // instead of keeping the shrunken size.
        font.setPointSize(block.pointSize);
        const QSize box = block.label->contentsRect().size();
        // Before the label is laid out its contents rect is empty, so the full size stays until a
        // resize refits it through eventFilter.
        if (box.width() > 0 && box.height() > 0)
            font.setPointSize(fittingPointSize(block.label->text(), font, box, MinimumPointSize));
        block.label->setFont(font);
    }
}

void VoiceRepeatFrame::updateNavigation()
{
    const Navigation nav = navigationAt(m_items->recNo(), m_items->rowCount());
    m_previousButton->setEnabled(nav.previous);
    m_nextButton->setEnabled(nav.next);
    // Play is enabled whenever there is any item, whatever the position.
    m_playButton->setEnabled(!m_items->isEmpty());
}

void VoiceRepeatFrame::playCurrent(bool mute)
{
    if (m_items->isEmpty())
        return;
    // Both contents read the SoundCode column; an empty code, stored as NULL, plays nothing.
    const QString code = m_items->text(schema::WordTemp::SoundCode);
    if (!code.isEmpty())
        audio().playClip(code, m_tempoSlider->value(), mute);
}

void VoiceRepeatFrame::onPreviousClicked()
{
    // The guard keeps the cursor within 1 to rowCount; a real move raises afterScroll, and
    // showItem then updates the navigation as well.
    if (m_items->recNo() > 1)
        m_items->prior();
    updateNavigation();
}

void VoiceRepeatFrame::onNextClicked()
{
    if (m_items->recNo() < m_items->rowCount())
        m_items->next();
    updateNavigation();
}

void VoiceRepeatFrame::onPlayClicked()
{
    playCurrent(false);
}

void VoiceRepeatFrame::stopRecorderByStatus()
{
    SoundRecorder &recorder = audio().recorder();
    // Only a running recording, or playback of one, is stopped; any other state is left alone.
    switch (recorder.status()) {
    case SoundRecorder::Recording:
        recorder.RecorderStop();
        break;
    case SoundRecorder::PlayingRecording:
        recorder.RecordedSoundStop();
        break;
    default:
        break;
    }
}

void VoiceRepeatFrame::onRecordClicked()
{
    SoundRecorder &recorder = audio().recorder();
    recorder.RecordedSoundFreeMemory();
    // The caption doubles as the record state: "停 止" means a recording is running and this click
    // ends it.
    if (m_recordButton->text() == StopCaption) {
        stopRecorderByStatus();
        m_recordButton->setText(RecordCaption);
        return;
    }
    // Before a new take, the old recording is released and any recording or playback is stopped.
    audio().releaseRecording();
    stopRecorderByStatus();
    // The device and channel indexes come straight from the combos; a return value of zero means
    // recording started.
    if (recorder.StartFromDirectSoundDevice(m_deviceCombo->currentIndex(), m_channelCombo->currentIndex(),
                                            QString())
        == 0)
        m_recordButton->setText(StopCaption);
    else // no microphone, or the device refused: say so rather than pretend to record
        showMessage(QStringLiteral("提示"), QStringLiteral("The selected device is not accessible"),
                    QMessageBox::Critical, QMessageBox::Ok, this);
}

void VoiceRepeatFrame::onListenClicked()
{
    // Listening first ends a running recording and resets the button, so the take just made is the
    // one that plays.
    if (m_recordButton->text() == StopCaption) {
        stopRecorderByStatus();
        m_recordButton->setText(RecordCaption);
    }
    audio().recorder().RecordedSoundPlay();
}

void VoiceRepeatFrame::onRandomOrderToggled()
{
    if (m_initializing)
        return;
    // The order is saved and the list rebuilt at once, so the new order applies without reopening
    // the page.
    m_randomOrder = m_randomOrderCheck->isChecked();
    cfg::VoiceRepeat::RandomOrder.write(m_randomOrder);
    startLoad();
}

void VoiceRepeatFrame::onTempoChanged(int value)
{
    if (m_initializing)
        return;
    // The tempo is stored under System rather than VoiceRepeat.
    cfg::System::Tempo.write(value);
}

void VoiceRepeatFrame::onContentChosen(LearnContent content)
{
    if (m_initializing)
        return;
    m_content = content;
    cfg::VoiceRepeat::LearnContent.write(int(content));
    // The lesson shown for the other content is not kept; the lesson last chosen for this content
    // is opened instead.
    currentLesson = lastLessonOf(content, this);
    setLessonCaption();
    if (MainForm *main = shell().mainWindow())
        main->buildLessonMenu();
    startLoad();
}

void VoiceRepeatFrame::onLessonLabelActivated()
{
    // The hint is hidden before the menu pops up.
    m_hint->hide();
    popUpLessonMenu();
}

void VoiceRepeatFrame::showLessonHint()
{
    m_hint->showBeside(lessonMenuLabel, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"),
                       5000);
}

bool VoiceRepeatFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lessonMenuLabel) {
        // A mouse release, not a press, opens the menu, as with a button's click; returning true
        // keeps the label from handling the event itself.
        if (event->type() == QEvent::MouseButtonRelease) {
            onLessonLabelActivated();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return, Enter and Space give keyboard users the same activation as a click.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onLessonLabelActivated();
                return true;
            }
        }
    } else if (event->type() == QEvent::Resize) {
        fitDisplayFonts();
    }
    // Every other event, including the lesson label's unhandled ones, goes on to WorkFrame.
    return WorkFrame::eventFilter(watched, event);
}

} // namespace hoshi::speech
