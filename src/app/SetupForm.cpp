/*
 * A modal, fixed-size settings dialog for reading tempo, the MP3 output folder and the sound-cue
 * switch, with an optional restore-defaults step. The constructor builds the widgets once.
 * showEvent reloads them from the stored settings each time the program shows the dialog, and
 * accept writes them back. done runs on every way out, so its cleanup follows both accept and
 * reject. The shell supplies the audio service, an optional folder chooser and the key list the
 * restore step receives.
 */
#include "app/SetupForm.h"

#include "app/AboutForm.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"
#include "app/Shell.h"
#include "audio/AudioService.h"
#include "content/ProgramFolder.h"
#include "widgets/TempoSlider.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace hoshi {

SetupForm::SetupForm(Shell &shell, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_shell(shell)
{
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    setFixedSize(389, 433);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(16);

    auto *tempoBox = new QGroupBox(QStringLiteral("朗读速度"), this);
    auto *tempoRow = new QHBoxLayout(tempoBox);
    tempoRow->setContentsMargins(12, 14, 12, 14);
    tempoSlider = makeTempoSlider(tempoBox, QSlider::TicksBothSides);
    sampleButton = new QToolButton(tempoBox);
    sampleButton->setObjectName(QStringLiteral("sSpeedButton1"));
    sampleButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sampleButton->setToolTip(QStringLiteral("试听朗读速度"));
    sampleButton->setAccessibleName(QStringLiteral("试听朗读速度"));
    tempoRow->addWidget(new QLabel(QStringLiteral("慢"), tempoBox));
    tempoRow->addWidget(tempoSlider, 1);
    tempoRow->addWidget(new QLabel(QStringLiteral("快"), tempoBox));
    tempoRow->addWidget(sampleButton);
    layout->addWidget(tempoBox);
    // The dialog's fixed height leaves room: it is spread between the groups, not left as
    // one blank band above the buttons.
    layout->addStretch();

    auto *outBox = new QGroupBox(QStringLiteral("MP3输出"), this);
    auto *outRow = new QHBoxLayout(outBox);
    outRow->setContentsMargins(12, 14, 12, 14);
    outputFolderEdit = new QLineEdit(outBox);
    outputFolderEdit->setObjectName(QStringLiteral("sComboEdit1"));
    outputFolderEdit->setAccessibleName(QStringLiteral("MP3输出文件夹"));
    outputFolderButton = new QToolButton(outBox);
    outputFolderButton->setObjectName(QStringLiteral("sComboEdit1Button"));
    outputFolderButton->setText(QStringLiteral("…"));
    outputFolderButton->setToolTip(QStringLiteral("选择输出文件夹"));
    outputFolderButton->setAccessibleName(QStringLiteral("选择输出文件夹"));
    outRow->addWidget(outputFolderEdit, 1);
    outRow->addWidget(outputFolderButton);
    layout->addWidget(outBox);
    layout->addStretch();

    auto *optBox = new QGroupBox(QStringLiteral("其他"), this);
    auto *optCol = new QVBoxLayout(optBox);
    optCol->setContentsMargins(12, 14, 12, 14);
    optCol->setSpacing(10);
    soundCuesBox = new QCheckBox(QStringLiteral("声音提示开关"), optBox);
    soundCuesBox->setObjectName(QStringLiteral("sCheckBox1"));
    restoreDefaultsBox = new QCheckBox(QStringLiteral("恢复默认设置"), optBox);
    restoreDefaultsBox->setObjectName(QStringLiteral("sCheckBox2"));
    optCol->addWidget(soundCuesBox);
    optCol->addWidget(restoreDefaultsBox);
    layout->addWidget(optBox);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    okButton = new QPushButton(QStringLiteral("确 定"), this);
    okButton->setObjectName(QStringLiteral("sBitBtn1"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("取 消"), this);
    cancelButton->setObjectName(QStringLiteral("sBitBtn2"));
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &SetupForm::accept);
    connect(cancelButton, &QPushButton::clicked, this, &SetupForm::reject);
    connect(outputFolderButton, &QToolButton::clicked, this, &SetupForm::chooseFolder);
    connect(tempoSlider, &QSlider::sliderMoved, this, &SetupForm::showTempoTip);
    // valueChanged also fires for keyboard, wheel and the setValue in showEvent. The isSliderDown
    // check lets only a held thumb pop the tip.
    connect(tempoSlider, &QSlider::valueChanged, this, [this] {
        if (tempoSlider->isSliderDown())
            showTempoTip();
    });
    connect(sampleButton, &QToolButton::clicked, this, [this] {
        // The sample plays at the slider's current, unsaved value, so a tempo can be heard before
        // it is accepted.
        m_shell.audio().playClip(QString::fromLatin1(SampleCode), tempoSlider->value(), false);
    });
}

SetupForm::~SetupForm() = default;

void SetupForm::showTempoTip()
{
    // The position shown in a tooltip above the thumb while dragging.
    QStyleOptionSlider opt;
    opt.initFrom(tempoSlider);
    opt.orientation = Qt::Horizontal;
    opt.minimum = tempoSlider->minimum();
    opt.maximum = tempoSlider->maximum();
    // These fields copy the slider's live state, so the style computes the handle rectangle at the
    // thumb's current drag position.
    opt.sliderPosition = tempoSlider->sliderPosition();
    opt.sliderValue = tempoSlider->value();
    const QRect handle =
        tempoSlider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, tempoSlider);
    // Centred over the handle and 28 px above its top. The point is mapped to global coordinates
    // because QToolTip::showText expects them.
    const QPoint at = tempoSlider->mapToGlobal(QPoint(handle.center().x(), handle.top() - 28));
    QToolTip::showText(at, QString::number(tempoSlider->sliderPosition()), tempoSlider);
}

void SetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from minimised.
    // Skipping them keeps edits the user has not yet accepted from being overwritten by stored
    // values.
    if (event->spontaneous())
        return;
    tempoSlider->setValue(cfg::System::Tempo.read());
    outputFolderEdit->setText(cfg::mp3OutputFolder());
    soundCuesBox->setChecked(cfg::System::Sound_TS.read());
    // Cleared on each show, so a restore chosen once is not repeated on a later accept.
    restoreDefaultsBox->setChecked(false);
}

void SetupForm::chooseFolder()
{
    QString chosen;
    // A registered chooser takes precedence. Otherwise a standard directory dialog opens at the
    // folder currently typed.
    if (const Shell::FolderChooser &chooser = m_shell.folderChooser())
        chosen = chooser(outputFolderEdit->text(), this);
    else
        chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("选择MP3输出文件夹"),
                                                   outputFolderEdit->text());
    // An empty result means the choice was cancelled, and the field keeps its text. On Windows,
    // "D:/mp3" becomes "D:\mp3".
    if (!chosen.isEmpty())
        outputFolderEdit->setText(QDir::toNativeSeparators(chosen));
}

void SetupForm::accept()
{
    cfg::System::Tempo.write(tempoSlider->value());
    cfg::MP3Out::OutPath.write(outputFolderEdit->text());
    cfg::System::Sound_TS.write(soundCuesBox->isChecked());
    // The restore step runs after the three writes. Where the shell's key list includes these same
    // keys, the restore step writes last.
    if (restoreDefaultsBox->isChecked())
        restoreDefaults(settings(), m_shell.settingKeys());
    // QDialog::accept calls done(Accepted), so the stop-and-empty cleanup comes after the settings
    // are saved.
    QDialog::accept();
}

void SetupForm::done(int result)
{
    // Every close stops the sample clip and empties Temp.
    m_shell.audio().stopAndClose(AudioService::Channel::Clip);
    AboutForm::emptyFolder(programPath(QStringLiteral("Temp")));
    QDialog::done(result);
}

} // namespace hoshi
