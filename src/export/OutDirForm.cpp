/*
 * A modal dialog for picking an output folder from a folder tree with a places bar, an OK/cancel
 * pair and a new-folder button. prepare() turns the incoming path into an existing folder and
 * selects it in the tree. choose() runs prepare() and exec() in that order. accept() copies the
 * tree's selection into m_chosen before the dialog closes, so m_chosen only ever holds a folder
 * confirmed with 确定.
 */
#include "export/OutDirForm.h"

#include "app/SettingsFile.h"
#include "export/FolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hoshi::exporter {

OutDirForm::OutDirForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("OutDirForm"));
    setWindowTitle(QStringLiteral("输出位置"));
    setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    setFixedSize(380, 440);

    m_folderTree = new FolderTree(this);
    m_folderTree->setObjectName(QStringLiteral("ShellTreeView1"));
    m_folderTree->setAccessibleName(QStringLiteral("选择导出位置"));
    auto *label = new QLabel(QStringLiteral("选择导出位置:"), this);
    label->setBuddy(m_folderTree);
    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    // Only 确定 is a default button; the other two have autoDefault off, so Enter in the dialog
    // always confirms rather than pressing whichever button last had focus.
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_newFolderButton = new QPushButton(QStringLiteral("新建..."), this);
    m_newFolderButton->setObjectName(QStringLiteral("NewFolderButton"));
    m_newFolderButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_newFolderButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *head = new QHBoxLayout;
    head->addWidget(label);
    head->addStretch();
    head->addWidget(m_folderTree->createPlacesBar(this));
    layout->addLayout(head);
    layout->addWidget(m_folderTree, 1);
    layout->addLayout(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &OutDirForm::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &OutDirForm::reject);
    // The new-folder button is wired straight to the tree, which creates the folder itself; the
    // dialog keeps no record of it.
    connect(m_newFolderButton, &QPushButton::clicked, m_folderTree, &FolderTree::createNewFolder);
}

void OutDirForm::prepare(const QString &current)
{
    // Cleared first, so a cancelled run leaves chosenPath() empty instead of returning the folder
    // from an earlier run.
    m_chosen.clear();
    // A path of another system (a drive path) or none at all stands for the default folder.
    QString folder =
        current.trimmed().isEmpty() || QDir::isRelativePath(current) ? defaultMp3OutPath() : current;
    // mkpath creates any missing parents too; if it cannot, the loop below climbs parent by parent
    // until it reaches an existing directory or the root. Example: with "/a/b/c" missing and not
    // creatable, it tries "/a/b", then "/a", then "/".
    QDir().mkpath(folder);
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).path();
    m_folderTree->selectPath(folder);
    m_folderTree->setFocus();
}

QString OutDirForm::choose(const QString &current)
{
    prepare(current);
    // exec() blocks until the dialog closes, and m_chosen is set only in accept(), so reject or
    // the close button yields an empty string.
    return exec() == QDialog::Accepted ? m_chosen : QString();
}

void OutDirForm::accept()
{
    // Read before QDialog::accept(), because exec() returns as soon as that call ends the dialog's
    // loop.
    m_chosen = m_folderTree->selectedPath();
    QDialog::accept();
}

} // namespace hoshi::exporter
