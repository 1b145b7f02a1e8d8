#include "export/FolderTree.h"

#include "app/MessageBox.h"
#include "export/ExportNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace hoshi::exporter {

// Renames go through here so that a name that cannot be used is told in the program's own
// message box, never in the model's.
class FolderTree::Model : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return QFileSystemModel::setData(index, value, role);
        const QString name = value.toString().trimmed();
        if (name == fileName(index))
            return true;
        const QDir parentDir(filePath(index.parent()));
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String("..") || QFileInfo::exists(parentDir.filePath(name))
            || !QFileInfo(parentDir.path()).isWritable()) {
            showMessage(QStringLiteral("提示"), QStringLiteral("文件夹名称“%1”不能使用！").arg(name),
                        QMessageBox::Warning, QMessageBox::Ok, qobject_cast<QWidget *>(QObject::parent()));
            return false;
        }
        return QFileSystemModel::setData(index, name, role);
    }
};

FolderTree::FolderTree(QWidget *parent) : QTreeView(parent), m_model(new Model(this))
{
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(false);
    m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    // Names only: the size, type and date columns say nothing about a folder.
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAnimated(false);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &) {
        if (!m_pendingPath.isEmpty())
            scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    });
}

void FolderTree::selectPath(const QString &path)
{
    const QModelIndex index = m_model->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    expand(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    m_pendingPath = m_model->filePath(index);
}

QString FolderTree::selectedPath() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

bool FolderTree::createNewFolder()
{
    const QString parentPath = selectedPath();
    const QString name = parentPath.isEmpty() ? QString() : newFolderName(parentPath);
    const QString path = QDir(parentPath).filePath(name);
    const QModelIndex parentIndex = m_model->index(parentPath);
    const QModelIndex created = name.isEmpty() ? QModelIndex() : m_model->mkdir(parentIndex, name);
    if (!created.isValid() || !QFileInfo(path).isDir()) {
        showMessage(QStringLiteral("提示"),
                    QStringLiteral("文件夹 ") + QDir::toNativeSeparators(path)
                        + QStringLiteral(" 不能创建！"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
        return false;
    }
    expand(parentIndex);
    setCurrentIndex(created);
    scrollTo(created);
    setFocus();
    edit(created);
    return true;
}

} // namespace hoshi::exporter
