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
    sTrackBar1 = makeTempoSlider(tempoBox, QSlider::TicksBothSides);
    sSpeedButton1 = new QToolButton(tempoBox);
    sSpeedButton1->setObjectName(QStringLiteral("sSpeedButton1"));
    sSpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    sSpeedButton1->setToolTip(QStringLiteral("试听朗读速度"));
    sSpeedButton1->setAccessibleName(QStringLiteral("试听朗读速度"));
    tempoRow->addWidget(new QLabel(QStringLiteral("慢"), tempoBox));
    tempoRow->addWidget(sTrackBar1, 1);
    tempoRow->addWidget(new QLabel(QStringLiteral("快"), tempoBox));
    tempoRow->addWidget(sSpeedButton1);
    layout->addWidget(tempoBox);
    // The dialog's fixed height leaves room: it is spread between the groups, not left as
    // one blank band above the buttons.
    layout->addStretch();

    auto *outBox = new QGroupBox(QStringLiteral("MP3输出"), this);
    auto *outRow = new QHBoxLayout(outBox);
    outRow->setContentsMargins(12, 14, 12, 14);
    sComboEdit1 = new QLineEdit(outBox);
    sComboEdit1->setObjectName(QStringLiteral("sComboEdit1"));
    sComboEdit1->setAccessibleName(QStringLiteral("MP3输出文件夹"));
    sComboEdit1Button = new QToolButton(outBox);
    sComboEdit1Button->setObjectName(QStringLiteral("sComboEdit1Button"));
    sComboEdit1Button->setText(QStringLiteral("…"));
    sComboEdit1Button->setToolTip(QStringLiteral("选择输出文件夹"));
    sComboEdit1Button->setAccessibleName(QStringLiteral("选择输出文件夹"));
    outRow->addWidget(sComboEdit1, 1);
    outRow->addWidget(sComboEdit1Button);
    layout->addWidget(outBox);
    layout->addStretch();

    auto *optBox = new QGroupBox(QStringLiteral("其他"), this);
    auto *optCol = new QVBoxLayout(optBox);
    optCol->setContentsMargins(12, 14, 12, 14);
    optCol->setSpacing(10);
    sCheckBox1 = new QCheckBox(QStringLiteral("声音提示开关"), optBox);
    sCheckBox1->setObjectName(QStringLiteral("sCheckBox1"));
    sCheckBox2 = new QCheckBox(QStringLiteral("恢复默认设置"), optBox);
    sCheckBox2->setObjectName(QStringLiteral("sCheckBox2"));
    optCol->addWidget(sCheckBox1);
    optCol->addWidget(sCheckBox2);
    layout->addWidget(optBox);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    sBitBtn1 = new QPushButton(QStringLiteral("确 定"), this);
    sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    sBitBtn1->setDefault(true);
    sBitBtn2 = new QPushButton(QStringLiteral("取 消"), this);
    sBitBtn2->setObjectName(QStringLiteral("sBitBtn2"));
    buttons->addStretch();
    buttons->addWidget(sBitBtn1);
    buttons->addWidget(sBitBtn2);
    layout->addLayout(buttons);

    connect(sBitBtn1, &QPushButton::clicked, this, &SetupForm::accept);
    connect(sBitBtn2, &QPushButton::clicked, this, &SetupForm::reject);
    connect(sComboEdit1Button, &QToolButton::clicked, this, &SetupForm::chooseFolder);
    connect(sTrackBar1, &QSlider::sliderMoved, this, &SetupForm::showTempoTip);
    connect(sTrackBar1, &QSlider::valueChanged, this, [this] {
        if (sTrackBar1->isSliderDown())
            showTempoTip();
    });
    connect(sSpeedButton1, &QToolButton::clicked, this, [this] {
        m_shell.audio().playClip(QString::fromLatin1(SampleCode), sTrackBar1->value(), false);
    });
}

SetupForm::~SetupForm() = default;

void SetupForm::showTempoTip()
{
    // The position shown in a tooltip above the thumb while dragging.
    QStyleOptionSlider opt;
    opt.initFrom(sTrackBar1);
    opt.orientation = Qt::Horizontal;
    opt.minimum = sTrackBar1->minimum();
    opt.maximum = sTrackBar1->maximum();
    opt.sliderPosition = sTrackBar1->sliderPosition();
    opt.sliderValue = sTrackBar1->value();
    const QRect handle =
        sTrackBar1->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, sTrackBar1);
    const QPoint at = sTrackBar1->mapToGlobal(QPoint(handle.center().x(), handle.top() - 28));
    QToolTip::showText(at, QString::number(sTrackBar1->sliderPosition()), sTrackBar1);
}

void SetupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    sTrackBar1->setValue(cfg::System::Tempo.read());
    sComboEdit1->setText(cfg::mp3OutputFolder());
    sCheckBox1->setChecked(cfg::System::Sound_TS.read());
    sCheckBox2->setChecked(false);
}

void SetupForm::chooseFolder()
{
    QString chosen;
    if (const Shell::FolderChooser &chooser = m_shell.folderChooser())
        chosen = chooser(sComboEdit1->text(), this);
    else
        chosen =
            QFileDialog::getExistingDirectory(this, QStringLiteral("选择MP3输出文件夹"), sComboEdit1->text());
    if (!chosen.isEmpty())
        sComboEdit1->setText(QDir::toNativeSeparators(chosen));
}

void SetupForm::accept()
{
    cfg::System::Tempo.write(sTrackBar1->value());
    cfg::MP3Out::OutPath.write(sComboEdit1->text());
    cfg::System::Sound_TS.write(sCheckBox1->isChecked());
    if (sCheckBox2->isChecked())
        restoreDefaults(settings());
    QDialog::accept();
}

void SetupForm::done(int result)
{
    // Every close stops the sample clip and empties Temp.
    m_shell.audio().stopAndClose(AudioService::Channel::Clip);
    AboutForm::Deltree(programPath(QStringLiteral("Temp")));
    QDialog::done(result);
}

} // namespace hoshi
