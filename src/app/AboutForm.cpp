/*
 * Builds the frameless, always-on-top splash and about dialog. The constructor opens the settings
 * file and applies the stored skin tint before building its labels, and registers the dialog in
 * g::aboutForm; the destructor clears that pointer only if it still points here. Each show centres
 * the dialog, fills in the title, version and data location, and restarts a 4 s single-shot timer
 * that closes it. done() stops that timer. emptyFolder is a separate static helper that
 * recursively deletes a folder's contents.
 */
#include "app/AboutForm.h"

#include "app/Desktop.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/Rounding.h"
#include "app/Settings.h"
#include "app/Skin.h"
#include "app/Strings.h"
#include "content/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace hoshi {

AboutForm::AboutForm(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    // The destructor clears this global only when it still points here, so a newer instance that
    // registered itself later is not unset.
    g::aboutForm = this;
    setFixedSize(389, 240);
    setAutoFillBackground(true);

    // 1. The settings file; 2. the stored skin tint before any window shows.
    openSettingsFile();
    applySkinTint(cfg::System::SkinColor.read());

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont big = titleLabel->font();
    big.setPointSize(17);
    big.setBold(true);
    titleLabel->setFont(big);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    auto *versionCaption = new QLabel(QStringLiteral("版本:"), this);
    versionLabel = new QLabel(this);
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    auto *maker = new QLabel(QStringLiteral("Fuyo 软件工作室"), this);
    auto *web = new QLabel(this);
    // The link is handled through linkActivated and openHomePage rather than being opened by the
    // label itself.
    web->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(contact::HomePage));
    web->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(web, &QLabel::linkActivated, this, [](const QString &) { openHomePage(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->addStretch();
    layout->addWidget(titleLabel);
    auto *versionRow = new QHBoxLayout;
    versionRow->addStretch();
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(versionLabel);
    versionRow->addStretch();
    layout->addLayout(versionRow);
    m_dataLocationLabel = new QLabel(this);
    m_dataLocationLabel->setObjectName(QStringLiteral("DataLocationLabel"));
    QFont small = m_dataLocationLabel->font();
    small.setPixelSize(11);
    m_dataLocationLabel->setFont(small);
    m_dataLocationLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_dataLocationLabel);
    layout->addStretch();
    layout->addWidget(maker, 0, Qt::AlignRight);
    layout->addWidget(web, 0, Qt::AlignRight);
    setFrameStyle();

    splashTimer.setSingleShot(true);
    splashTimer.setInterval(4000);
    // close() goes through the dialog's reject path into the overridden done(), which stops the
    // timer again and reports Accepted.
    connect(&splashTimer, &QTimer::timeout, this, [this] {
        splashTimer.stop();
        close();
    });
}

AboutForm::~AboutForm()
{
    if (g::aboutForm == this)
        g::aboutForm = nullptr;
}

void AboutForm::setFrameStyle()
{
    // Qt style sheets write the C++ namespace separator as "--". The border stands in for the
    // frame that the frameless window lacks.
    setStyleSheet(QStringLiteral("hoshi--AboutForm { border: 2px solid palette(dark); }"));
}

void AboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (g::mainForm) {
        // With a main form, the dialog centres on its work area using half-even rounding: a 1366
        // px wide area gives (1366 - 389) / 2 = 488.5, which rounds to 488. Without a main form,
        // it centres on its own screen with integer division.
        const QRect area = g::mainForm->workAreaScreenRect();
        move(area.left() + roundHalfEven((area.width() - width()) / 2.0),
             area.top() + roundHalfEven((area.height() - height()) / 2.0));
    } else if (const QScreen *screen = this->screen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    // Set on every show, so reopening the about box refreshes these texts.
    titleLabel->setText(AppTitle);
    versionLabel->setText(AppVersion);
    showDataLocation();
    // Restarted on each show, so the about box also closes by itself after 4 s.
    splashTimer.start();
}

void AboutForm::showDataLocation()
{
    // Long paths are shortened in the middle to fit; the full text is the tooltip and the
    // accessible name.
    const QString full = dataLocationText();
    const QFontMetrics metrics(m_dataLocationLabel->font());
    // 48 is the left and right layout margins (24 + 24), so lines are elided to 341 px.
    const int width = this->width() - 48;
    // Each line is elided on its own, so the line breaks survive shortening.
    QStringList lines = full.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, width);
    m_dataLocationLabel->setText(lines.join(QLatin1Char('\n')));
    m_dataLocationLabel->setToolTip(full);
    m_dataLocationLabel->setAccessibleName(full);
}

void AboutForm::done(int)
{
    // Closing always reports OK.
    splashTimer.stop();
    // The given result is ignored.
    QDialog::done(QDialog::Accepted);
}

bool AboutForm::emptyFolder(const QString &path)
{
    // A link is removed, never what it points to; a linked folder is replaced by an empty
    // folder of our own.
    if (const QFileInfo self(path); self.isSymLink()) {
        // isDir follows the link, so it tells whether the link pointed to a folder. Only in that
        // case is an empty real folder created in its place.
        const bool wasFolder = self.isDir();
        if (!QFile::remove(path))
            return false;
        return !wasFolder || QDir().mkpath(path);
    }
    QDir dir(path);
    // A missing path counts as a failure.
    if (!dir.exists())
        return false;
    bool ok = true;
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // Hidden and system entries are listed, but any whose name starts with "." stays, together
        // with all of its contents.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        // A link to a folder falls through to the else branch, where only the link is removed.
        if (entry.isDir() && !entry.isSymLink()) {
            // The call comes before "&& ok", so recursion continues after an earlier failure while
            // the failure is still reported.
            ok = emptyFolder(entry.absoluteFilePath()) && ok;
        } else {
            if (!entry.isSymLink()) // permissions of a link would be those of its target
                QFile::setPermissions(entry.absoluteFilePath(),
                                      QFile::permissions(entry.absoluteFilePath()) | QFile::WriteOwner);
            // Every entry is still tried after a failed removal; the result is false if any single
            // removal failed.
            ok = QFile::remove(entry.absoluteFilePath()) && ok;
        }
    }
    return ok;
}

} // namespace hoshi
