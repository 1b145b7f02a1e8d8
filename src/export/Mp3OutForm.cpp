/*
 * A modal dialog that collects an output folder, lesson, content, reading count and pause, then
 * runs an Mp3ExportJob on the window's own thread in timed slices. A click on start checks the
 * folder, switches to the Starting mode and arms a single-shot timer; beginExport then builds and
 * starts the job. exportTick runs steps for up to TickBudgetMs per pass and re-arms a
 * zero-interval timer, so the window handles its events between passes. endExport takes the job,
 * returns to Idle and reports the outcome. m_filling marks fills done by the program, during which
 * the change handlers neither clear the progress nor store settings.
 */
#include "export/Mp3OutForm.h"

#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "audio/AudioService.h"
#include "content/ProgramFolder.h"
#include "export/ElidedLabel.h"
#include "export/ExportSettings.h"
#include "export/FolderTree.h"
#include "export/Mp3ExportJob.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace hoshi::exporter {

namespace {
// During this delay the mode is already Starting: the panels are disabled and the button offers
// Stop, which cancels the pending start.
constexpr int StartDelayMs = 100;
// Blocks are written for this long before the window handles its events again.
constexpr int TickBudgetMs = 25;

QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

Mp3OutForm::Mp3OutForm(Shell &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shell(shell)
{
    setObjectName(QStringLiteral("MP3OutForm"));
    setWindowTitle(QStringLiteral("MP3制作"));
    // Being modal, the dialog blocks the rest of the program while choices are made and while the
    // export runs.
    setModal(true);
    setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    setFixedSize(700, 480);

    // The steps, in a column on the left.
    auto *steps = new QWidget(this);
    steps->setObjectName(QStringLiteral("StepsPanel"));
    steps->setAutoFillBackground(true);
    steps->setBackgroundRole(QPalette::AlternateBase);
    auto *stepsColumn = new QVBoxLayout(steps);
    stepsColumn->setContentsMargins(14, 16, 14, 16);
    stepsColumn->setSpacing(14);
    const QStringList stepTexts = {QStringLiteral("制作步骤："),     QStringLiteral("1.选择输出位置"),
                                   QStringLiteral("2.选择制作课程"), QStringLiteral("3.选择制作内容"),
                                   QStringLiteral("4.设置发音次数"), QStringLiteral("5.设置间隔时间"),
                                   QStringLiteral("6.点击开始制作")};
    for (const QString &text : stepTexts) {
        auto *label = new QLabel(text, steps);
        // Only the heading, which is the first entry, is bold.
        if (text == stepTexts.first()) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        stepsColumn->addWidget(label);
    }
    stepsColumn->addStretch();

    // The folder area.
    m_folderPanel = new QWidget(this);
    m_folderPanel->setObjectName(QStringLiteral("sPanel3"));
    m_folderTree = new FolderTree(m_folderPanel);
    m_folderTree->setObjectName(QStringLiteral("sShellTreeView1"));
    m_folderTree->setAccessibleName(QStringLiteral("输出位置"));
    m_newFolderButton = new QPushButton(QStringLiteral("新建文件夹"), m_folderPanel);
    m_newFolderButton->setObjectName(QStringLiteral("sSpeedButton1"));
    m_newFolderButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    // This button, like the place buttons, is not auto-default, so Enter goes to the start button,
    // which is the default.
    m_newFolderButton->setAutoDefault(false);
    auto *folderHead = new QHBoxLayout;
    folderHead->addWidget(fieldLabel(QStringLiteral("输出位置:"), m_folderTree, m_folderPanel));
    folderHead->addStretch();
    folderHead->addWidget(m_folderTree->createPlacesBar(m_folderPanel));
    folderHead->addWidget(m_newFolderButton);
    auto *folderColumn = new QVBoxLayout(m_folderPanel);
    folderColumn->setContentsMargins(0, 0, 0, 0);
    folderColumn->addLayout(folderHead);
    folderColumn->addWidget(m_folderTree, 1);

    // The option area.
    m_optionPanel = new QWidget(this);
    m_optionPanel->setObjectName(QStringLiteral("sPanel5"));
    m_lessonCombo = new QComboBox(m_optionPanel);
    m_lessonCombo->setObjectName(QStringLiteral("sComboBox1"));
    m_lessonCombo->setAccessibleName(QStringLiteral("制作课程"));
    m_lessonCombo->setMinimumContentsLength(14);
    m_contentCombo = new QComboBox(m_optionPanel);
    m_contentCombo->setObjectName(QStringLiteral("sComboBox2"));
    m_contentCombo->setAccessibleName(QStringLiteral("制作内容"));
    // Each item's data is its Content value, which selectedContent() reads back. Words is item 0,
    // the one showEvent selects.
    m_contentCombo->addItem(contentName(Content::Words), int(Content::Words));
    m_contentCombo->addItem(contentName(Content::Texts), int(Content::Texts));
    m_speakTimesSpin = new QSpinBox(m_optionPanel);
    m_speakTimesSpin->setObjectName(QStringLiteral("sDecimalSpinEdit1"));
    m_speakTimesSpin->setAccessibleName(QStringLiteral("发音次数"));
    // These ranges match the clamps ExportSettings applies when reading the stored values.
    m_speakTimesSpin->setRange(1, 10);
    m_speakTimesSpin->setSuffix(QStringLiteral(" 次"));
    m_pauseSpin = new QSpinBox(m_optionPanel);
    m_pauseSpin->setObjectName(QStringLiteral("sDecimalSpinEdit2"));
    m_pauseSpin->setAccessibleName(QStringLiteral("间隔时间"));
    m_pauseSpin->setRange(1, 5);
    m_pauseSpin->setSuffix(QStringLiteral(" 秒"));
    auto *options = new QGridLayout(m_optionPanel);
    options->setContentsMargins(0, 0, 0, 0);
    options->setHorizontalSpacing(10);
    options->addWidget(fieldLabel(QStringLiteral("制作课程:"), m_lessonCombo, m_optionPanel), 0, 0);
    options->addWidget(m_lessonCombo, 0, 1);
    options->addWidget(fieldLabel(QStringLiteral("制作内容:"), m_contentCombo, m_optionPanel), 0, 2);
    options->addWidget(m_contentCombo, 0, 3);
    options->addWidget(fieldLabel(QStringLiteral("发音次数:"), m_speakTimesSpin, m_optionPanel), 1, 0);
    options->addWidget(m_speakTimesSpin, 1, 1);
    options->addWidget(fieldLabel(QStringLiteral("间隔时间:"), m_pauseSpin, m_optionPanel), 1, 2);
    options->addWidget(m_pauseSpin, 1, 3);
    options->setColumnStretch(1, 1);
    options->setColumnStretch(3, 1);

    // Progress, the item being written, and the buttons.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressConvert"));
    m_progress->setAccessibleName(QStringLiteral("进度"));
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setRange(0, 100);
    m_statusLabel = new ElidedLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(fieldLabel(QStringLiteral("进度:"), m_progress, this));
    progressRow->addWidget(m_progress, 1);

    m_startStopButton = new QPushButton(this);
    m_startStopButton->setObjectName(QStringLiteral("sBitBtn1"));
    m_startStopButton->setDefault(true);
    m_startStopButton->setMinimumWidth(96);
    m_exitButton = new QPushButton(QStringLiteral("退 出"), this);
    m_exitButton->setObjectName(QStringLiteral("sBitBtn2"));
    m_exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_exitButton->setAutoDefault(false);
    m_exitButton->setMinimumWidth(96);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_statusLabel, 1);
    buttons->addWidget(m_startStopButton);
    buttons->addWidget(m_exitButton);

    auto *work = new QVBoxLayout;
    work->setContentsMargins(16, 14, 16, 14);
    work->setSpacing(10);
    work->addWidget(m_folderPanel, 1);
    work->addWidget(m_optionPanel);
    work->addLayout(progressRow);
    work->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(steps);
    layout->addLayout(work, 1);

    setTabOrder(m_folderTree, m_newFolderButton);
    setTabOrder(m_newFolderButton, m_lessonCombo);
    setTabOrder(m_lessonCombo, m_contentCombo);
    setTabOrder(m_contentCombo, m_speakTimesSpin);
    setTabOrder(m_speakTimesSpin, m_pauseSpin);
    setTabOrder(m_pauseSpin, m_startStopButton);
    setTabOrder(m_startStopButton, m_exitButton);

    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(StartDelayMs);
    m_tickTimer.setSingleShot(true);
    // With interval 0, the next tick runs as soon as the event loop has handled the events already
    // waiting.
    m_tickTimer.setInterval(0);
    connect(&m_startTimer, &QTimer::timeout, this, &Mp3OutForm::beginExport);
    connect(&m_tickTimer, &QTimer::timeout, this, &Mp3OutForm::exportTick);
    connect(m_startStopButton, &QPushButton::clicked, this, &Mp3OutForm::onStartStopClicked);
    connect(m_exitButton, &QPushButton::clicked, this, &Mp3OutForm::reject);
    connect(m_newFolderButton, &QPushButton::clicked, this, &Mp3OutForm::onNewFolderClicked);
    connect(m_contentCombo, &QComboBox::currentIndexChanged, this, &Mp3OutForm::onContentChanged);
    connect(m_lessonCombo, &QComboBox::currentIndexChanged, this, &Mp3OutForm::onLessonChanged);
    connect(m_speakTimesSpin, &QSpinBox::valueChanged, this, &Mp3OutForm::onSpeakTimesChanged);
    connect(m_pauseSpin, &QSpinBox::valueChanged, this, &Mp3OutForm::onPauseChanged);

    // The dialog starts idle: the panels are enabled and the button offers start.
    setMode(Mode::Idle);
}

Mp3OutForm::~Mp3OutForm() = default;

void Mp3OutForm::showCentred()
{
    if (MainForm *main = m_shell.mainWindow())
        main->centreOnWorkArea(this);
    show();
    raise();
    activateWindow();
}

void Mp3OutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show caused by the window system, or one during an export, keeps the current choices; only
    // a show made by the program resets the form.
    if (event->spontaneous() || isExporting())
        return;
    // m_filling stops the handlers below from clearing the progress or storing again the settings
    // just read.
    m_filling = true;
    setMode(Mode::Idle);
    // The output folder is created when missing; when it cannot be, its nearest existing
    // parent is shown instead.
    QString folder = ExportSettings::outPath();
    QDir().mkpath(folder);
    // Walks up one level at a time. For example, if mkpath fails for /a/b/c and only /a exists,
    // /a/b and then /a are tried, and /a is selected. It stops at a root even when that is not a
    // folder.
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    m_folderTree->selectPath(folder);
    m_speakTimesSpin->setValue(ExportSettings::speakTimes());
    m_pauseSpin->setValue(ExportSettings::pauseSeconds());
    // With m_filling set, onContentChanged ignores this change, so the lessons are filled directly
    // below.
    m_contentCombo->setCurrentIndex(0);
    fillLessons(Content::Words, QString());
    m_lessonCombo->setCurrentIndex(m_lessonCombo->count() > 0 ? 0 : -1);
    m_filling = false;
    // The progress is cleared once after the fill, because the handlers skipped it.
    resetProgress();
    m_folderTree->setFocus();
}

Content Mp3OutForm::selectedContent() const
{
    return Content(m_contentCombo->currentData().toInt());
}

void Mp3OutForm::fillLessons(Content content, const QString &keep)
{
    // The flag is saved and restored, so a call from showEvent, which already set it, does not
    // clear it early.
    const bool wasFilling = m_filling;
    m_filling = true;
    const QStringList lessons = lessonNames(content);
    // clear() and addItems emit currentIndexChanged; with m_filling set, onLessonChanged ignores
    // those signals.
    m_lessonCombo->clear();
    m_lessonCombo->addItems(lessons);
    // For example, switching content while lesson X is chosen keeps X when the new catalogue has
    // it, else selects row 0.
    m_lessonCombo->setCurrentIndex(keptLessonRow(lessons, keep));
    m_filling = wasFilling;
}

void Mp3OutForm::onContentChanged()
{
    if (m_filling)
        return;
    resetProgress();
    // The current lesson's text is read before fillLessons clears the combo, so that lesson can be
    // kept.
    fillLessons(selectedContent(), m_lessonCombo->currentText());
}

void Mp3OutForm::onLessonChanged()
{
    if (!m_filling)
        resetProgress();
}

void Mp3OutForm::onSpeakTimesChanged(int times)
{
    if (m_filling)
        return;
    resetProgress();
    // Each change is stored at once, so the next showing of the dialog reads it back.
    ExportSettings::setSpeakTimes(times);
}

void Mp3OutForm::onPauseChanged(int seconds)
{
    if (m_filling)
        return;
    resetProgress();
    ExportSettings::setPauseSeconds(seconds);
}

void Mp3OutForm::onNewFolderClicked()
{
    m_folderTree->createNewFolder();
}

void Mp3OutForm::resetProgress()
{
    m_progress->setValue(0);
    setStatusText(QString());
}

void Mp3OutForm::setStatusText(const QString &text)
{
    // While the text is empty, the label still carries an accessible name.
    m_statusLabel->setFullText(text, QStringLiteral("制作状态"));
}

void Mp3OutForm::setMode(Mode mode)
{
    m_mode = mode;
    const bool idle = mode == Mode::Idle;
    // The panels accept input only in Idle; in Starting and Exporting the one active button stops.
    m_folderPanel->setEnabled(idle);
    m_optionPanel->setEnabled(idle);
    m_startStopButton->setText(idle ? QStringLiteral("开 始") : QStringLiteral("停 止"));
    m_startStopButton->setIcon(style()->standardIcon(idle ? QStyle::SP_MediaPlay : QStyle::SP_MediaStop));
}

void Mp3OutForm::onStartStopClicked()
{
    // In Starting or Exporting the same button stops the export.
    if (m_mode != Mode::Idle) {
        stopExport();
        return;
    }
    // The folder is taken at click time, and beginExport uses this stored copy.
    m_outputFolder = m_folderTree->selectedPath();
    // No folder chosen, or the root of a file system, is refused before any file is touched.
    if (isUnusableOutputFolder(m_outputFolder)) {
        showMessage(QStringLiteral("提示"), QStringLiteral("请选择一个文件夹来存放MP3文件！"),
                    QMessageBox::Critical, QMessageBox::Ok, this);
        m_folderTree->setFocus();
        return;
    }
    setMode(Mode::Starting);
    m_startTimer.start();
}

void Mp3OutForm::beginExport()
{
    const Content content = selectedContent();
    const QString lesson = m_lessonCombo->currentText();
    // Lesson and content are read when the timer fires, not at the click; the panels are disabled
    // in between, so they cannot change.
    m_items = exportItems(content, lesson);
    // For example, folder /out, lesson L3 and words give /out/L3_单词.mp3.
    m_outputPath = outputFilePath(m_outputFolder, lesson, content);
    resetProgress();
    if (m_items.isEmpty()) {
        setMode(Mode::Idle);
        showMessage(QStringLiteral("提示"), QStringLiteral("这一课没有可以制作的录音。"),
                    QMessageBox::Information, QMessageBox::Ok, this);
        return;
    }
    // The codes keep the items' order, so the job's code index matches m_items and can be used for
    // the status text.
    QStringList codes;
    for (const ExportItem &item : std::as_const(m_items))
        codes << item.code;
    Mp3ExportJob::Options options;
    options.outputPath = m_outputPath;
    options.speakTimes = m_speakTimesSpin->value();
    options.pauseSeconds = m_pauseSpin->value();
    // The silence file is named after the pause length; for example, 3 seconds gives
    // MuteData\3.MP3. An unreadable file becomes digital silence inside the job.
    options.silencePath = programPath(QStringLiteral("MuteData\\%1.MP3").arg(options.pauseSeconds));
    options.scratchPath = programPath(QStringLiteral("Temp\\C_Temp.MP3"));
    // The scratch file's folder is created here, because the fetch writes into it for every code.
    QDir().mkpath(QFileInfo(options.scratchPath).path());
    m_job = std::make_unique<Mp3ExportJob>(codes, options, &fetchClip);
    // On failure the job has already deleted its ".part" file; here it is dropped and the form
    // returns to Idle.
    if (!m_job->start()) {
        m_job.reset();
        setMode(Mode::Idle);
        showMessage(QStringLiteral("提示"), QStringLiteral("MP3文件建立失败！"), QMessageBox::Critical,
                    QMessageBox::Ok, this);
        return;
    }
    setMode(Mode::Exporting);
    m_tickTimer.start();
}

void Mp3OutForm::exportTick()
{
    if (!m_job)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    bool more = true;
    // At least one step runs per tick, so the export advances even when a single step takes longer
    // than the budget.
    do {
        more = m_job->step();
    } while (more && elapsed.elapsed() < TickBudgetMs && !m_job->hasNewlySkipped());
    const int done = m_job->codesDone();
    m_progress->setValue(percentDone(done, m_job->codeCount()));
    // codesDone reaches the item count at the end, and the min keeps the index in range. With 5
    // items and 2 done, the label reads 3/5. With 5 done it reads 5/5.
    const int current = std::min(done, int(m_items.size()) - 1);
    if (more)
        setStatusText(QStringLiteral("正在制作 %1/%2：%3")
                          .arg(current + 1)
                          .arg(m_items.size())
                          .arg(m_items.at(current).text));
    // A recording that cannot be read is told and left out; the file goes on without it.
    if (!m_job->takeNewlySkipped().isEmpty()) {
        showMessage(QStringLiteral("提示"), QStringLiteral("保存MP3文件出错！"), QMessageBox::Critical,
                    QMessageBox::Ok, this);
        // If the job was ended while the message was up, the tick stops here.
        if (!m_job)
            return;
    }
    // The timer is re-armed rather than repeating, so a slow tick never has another queued behind
    // it.
    if (more)
        m_tickTimer.start();
    else
        endExport();
}

void Mp3OutForm::stopExport()
{
    // Both timers are stopped first, so neither a pending beginExport nor a tick runs after the
    // stop.
    m_startTimer.stop();
    m_tickTimer.stop();
    if (m_job)
        m_job->stop();
    endExport();
}

void Mp3OutForm::endExport()
{
    m_tickTimer.stop();
    // The job is moved into a local, so m_job is empty from here on. The local is destroyed when
    // this function returns, after its state has been read.
    std::unique_ptr<Mp3ExportJob> job = std::move(m_job);
    setMode(Mode::Idle);
    // Having no job means the stop came during the Starting delay, before beginExport ran, so
    // there is nothing to report.
    if (!job)
        return;
    const QString file = QDir::toNativeSeparators(m_outputPath);
    switch (job->state()) {
    case Mp3ExportJob::State::Finished:
    case Mp3ExportJob::State::Stopped: {
        const bool stopped = job->state() == Mp3ExportJob::State::Stopped;
        // A stopped export still shows how far it got; for example, 3 of 8 codes shows 37%.
        m_progress->setValue(percentDone(job->codesDone(), job->codeCount()));
        setStatusText((stopped ? QStringLiteral("已停止，已保存：") : QStringLiteral("制作完成："))
                      + QFileInfo(m_outputPath).fileName());
        const QString ok = programPath(QStringLiteral("ok.wav"));
        // The sound plays only when ok.wav exists in the program folder.
        if (QFileInfo::exists(ok))
            m_shell.audio().playFile(AudioService::Channel::Effect, ok);
        break;
    }
    case Mp3ExportJob::State::Failed:
        setStatusText(QString());
        if (job->failure() == Mp3ExportJob::Failure::NothingWritten)
            showMessage(QStringLiteral("提示"), QStringLiteral("没有读到任何录音，MP3文件没有建立。"),
                        QMessageBox::Critical, QMessageBox::Ok, this);
        else if (job->failure() == Mp3ExportJob::Failure::CreateFailed)
            showMessage(QStringLiteral("提示"), QStringLiteral("MP3文件建立失败！"), QMessageBox::Critical,
                        QMessageBox::Ok, this);
        else
            showMessage(QStringLiteral("提示"), QStringLiteral("MP3文件写入失败，%1 没有保存！").arg(file),
                        QMessageBox::Critical, QMessageBox::Ok, this);
        break;
    // A job that reaches this point has left Running, and a job that never started is not kept, so
    // these states report nothing.
    case Mp3ExportJob::State::Idle:
    case Mp3ExportJob::State::Running:
        break;
    }
}

// The exit button, Esc and the title-bar close button all end in done(), so each of them stops a
// running export first.
void Mp3OutForm::done(int result)
{
    // Closing stops a running export; what was written stays a finished file.
    if (isExporting())
        stopExport();
    QDialog::done(result);
}

} // namespace hoshi::exporter
