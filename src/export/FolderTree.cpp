#include "export/FolderTree.h"

#include "app/MessageBox.h"
#include "export/ExportNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTimer>

namespace hoshi::exporter {

// Renames go through here so that a name that cannot be used is told in the program's own
// message box, never in the model's.
class FolderTree::Model : public QFileSystemModel
{
public:
    explicit Model(FolderTree *tree) : QFileSystemModel(tree), m_tree(tree) {}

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
                        QMessageBox::Warning, QMessageBox::Ok, m_tree);
            return false;
        }
        if (!QFileSystemModel::setData(index, name, role))
            return false;
        m_tree->keepCurrent(parentDir.filePath(name));
        return true;
    }

private:
    FolderTree *m_tree;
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
    // The model reads a folder again after a change in it (a new or renamed folder), and may
    // move the current item meanwhile: once it has settled, the kept folder is made current.
    const auto settle = [this] {
        if (!m_keptPath.isEmpty())
            QTimer::singleShot(0, this, &FolderTree::restoreKeptPath);
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, settle);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, settle);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, settle);
}

void FolderTree::keepCurrent(const QString &path)
{
    m_keptPath = path;
    QTimer::singleShot(0, this, &FolderTree::restoreKeptPath);
}

void FolderTree::restoreKeptPath()
{
    if (m_keptPath.isEmpty() || selectedPath() == m_keptPath || !QFileInfo(m_keptPath).isDir())
        return;
    const QModelIndex index = m_model->index(m_keptPath);
    if (index.isValid() && state() != QAbstractItemView::EditingState)
        setCurrentIndex(index);
}

void FolderTree::mousePressEvent(QMouseEvent *event)
{
    m_keptPath.clear();
    QTreeView::mousePressEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    m_keptPath.clear();
    QTreeView::keyPressEvent(event);
}

void FolderTree::selectPath(const QString &path)
{
    const QModelIndex index = m_model->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    m_keptPath.clear();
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
    keepCurrent(path);
    scrollTo(created);
    setFocus();
    edit(created);
    return true;
}

} // namespace hoshi::exporter
