/*
 * Presents the file system's folders in a one-column tree over a writable QFileSystemModel, and
 * keeps a chosen folder current and in view while the model loads rows in the background. Two
 * paths drive this. m_pendingPath, set by selectPath, makes each batch of new rows scroll the
 * current item back to the centre. m_keptPath, set after a new folder or a rename, makes later row
 * changes restore that folder as current. Mouse and key presses drop both paths, and wheel and
 * scroll-bar actions drop the pending one, so the learner's own moves win.
 */
#include "export/FolderTree.h"

#include "app/MessageBox.h"
#include "export/ExportNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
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
        // Only edits of a valid item are checked; other roles and invalid indexes go to the base
        // model unchanged.
        if (role != Qt::EditRole || !index.isValid())
            return QFileSystemModel::setData(index, value, role);
        const QString name = value.toString().trimmed();
        // An unchanged name, after trimming, counts as success without touching the disk, so
        // ending an edit without typing shows no warning.
        if (name == fileName(index))
            return true;
        const QDir parentDir(filePath(index.parent()));
        // The name is refused when it is empty, contains '/', is "." or "..", is already taken by
        // anything in the parent, or when the parent cannot be written. For example, renaming to a
        // sibling's name lands here.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String("..") || QFileInfo::exists(parentDir.filePath(name))
            || !QFileInfo(parentDir.path()).isWritable()) {
            showMessage(QStringLiteral("提示"), QStringLiteral("文件夹名称“%1”不能使用！").arg(name),
                        QMessageBox::Warning, QMessageBox::Ok, m_tree);
            // Returning false leaves the model's name as it was.
            return false;
        }
        if (!QFileSystemModel::setData(index, name, role))
            return false;
        // The model reads the parent again after the rename and may move the current item, so the
        // new path is handed to the tree to be made current again.
        m_tree->keepCurrent(parentDir.filePath(name));
        return true;
    }

private:
    // The tree that owns this model: the parent of its messages and the receiver of the renamed
    // path.
    FolderTree *m_tree;
};

FolderTree::FolderTree(QWidget *parent) : QTreeView(parent), m_model(new Model(this))
{
    // AllDirs without Files lists folders only, Drives adds the drive roots, and NoDotAndDotDot
    // hides the "." and ".." entries.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model is writable so that mkdir and in-place renaming work. Editing still starts only
    // through createNewFolder, because the edit triggers are off.
    m_model->setReadOnly(false);
    // Loading begins at the file-system root, so every folder lies somewhere below it.
    m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    // Names only: the size, type and date columns say nothing about a folder.
    for (int column = 1; column < m_model->columnCount(); ++column)
        hideColumn(column);
    setHeaderHidden(true);
    // No user gesture starts editing; a name is edited only through the explicit edit() in
    // createNewFolder.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAnimated(false);
    // The model reads folders in the background and inserts their rows as they come, which
    // moves the chosen folder out of view: it is scrolled back into view until the learner
    // moves the tree himself.
    const auto keepInView = [this] {
        // This acts only while a selectPath target is pending. The scroll waits one event-loop
        // pass, so it runs after the view has laid out the inserted rows.
        if (!m_pendingPath.isEmpty())
            QTimer::singleShot(0, this, [this] {
                // The scroll is skipped once the current item is no longer the target.
                if (!m_pendingPath.isEmpty() && selectedPath() == m_pendingPath)
                    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
            });
    };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, keepInView);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, keepInView);
    // Clicking or dragging the scroll bar counts as the learner moving the tree, which ends the
    // pending scroll.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_pendingPath.clear(); });
    // The model reads a folder again after a change in it (a new or renamed folder), and may
    // move the current item meanwhile: once it has settled, the kept folder is made current.
    const auto settle = [this] {
        // This is deferred the same way, so restoreKeptPath sees the model after the change that
        // triggered it has been applied.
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
    // The restore is tried on the next pass, and again after each later row change through
    // `settle`, while the path stays kept.
    QTimer::singleShot(0, this, &FolderTree::restoreKeptPath);
}

void FolderTree::restoreKeptPath()
{
    // Nothing is done when no path is kept, when that path is already current, or when it is no
    // longer a folder on disk, for example because it was removed in the meantime.
    if (m_keptPath.isEmpty() || selectedPath() == m_keptPath || !QFileInfo(m_keptPath).isDir())
        return;
    const QModelIndex index = m_model->index(m_keptPath);
    // While a name is being edited the current item is left alone; the next row change tries
    // again.
    if (index.isValid() && state() != QAbstractItemView::EditingState)
        setCurrentIndex(index);
}

void FolderTree::mousePressEvent(QMouseEvent *event)
{
    // A click is the learner's own choice, so neither a kept nor a pending path may override it
    // afterwards.
    m_keptPath.clear();
    m_pendingPath.clear();
    QTreeView::mousePressEvent(event);
}

void FolderTree::keyPressEvent(QKeyEvent *event)
{
    m_keptPath.clear();
    m_pendingPath.clear();
    QTreeView::keyPressEvent(event);
}

void FolderTree::wheelEvent(QWheelEvent *event)
{
    // Wheel scrolling ends only the pending scroll. A kept folder stays kept, because the current
    // item has not changed.
    m_pendingPath.clear();
    QTreeView::wheelEvent(event);
}

void FolderTree::selectPath(const QString &path)
{
    // cleanPath removes redundant separators and "." parts so the model can find the item; a path
    // the model does not know leaves the tree unchanged.
    const QModelIndex index = m_model->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    // A fresh selection replaces any folder kept from an earlier rename or new folder.
    m_keptPath.clear();
    setCurrentIndex(index);
    expand(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The path is stored in the model's own spelling, so that the comparison with selectedPath()
    // in the scroll callback can match.
    m_pendingPath = m_model->filePath(index);
}

QString FolderTree::selectedPath() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? m_model->filePath(index) : QString();
}

QWidget *FolderTree::createPlacesBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const struct
    {
        const char *name;
        QString caption;
        QString path;
    } places[] = {{"HomePlaceButton", QStringLiteral("主文件夹"), QDir::homePath()},
                  {"MusicPlaceButton", QStringLiteral("音乐"), music.isEmpty() ? QDir::homePath() : music}};
    for (const auto &place : places) {
        auto *button = new QPushButton(place.caption, bar);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setAutoDefault(false);
        button->setToolTip(QDir::toNativeSeparators(place.path));
        const QString path = place.path;
        connect(button, &QPushButton::clicked, this, [this, path] {
            // The folder is created first so that the model can find it. If mkpath fails,
            // selectPath finds no item and leaves the tree as it was.
            QDir().mkpath(path);
            selectPath(path);
            setFocus();
        });
        row->addWidget(button);
    }
    return bar;
}

bool FolderTree::createNewFolder()
{
    const QString parentPath = selectedPath();
    // With no current folder the name stays empty, which fails the check below and shows the
    // message.
    const QString name = parentPath.isEmpty() ? QString() : newFolderName(parentPath);
    const QString path = QDir(parentPath).filePath(name);
    const QModelIndex parentIndex = m_model->index(parentPath);
    // The folder is created through the model, so the model returns the new row's index at once.
    const QModelIndex created = name.isEmpty() ? QModelIndex() : m_model->mkdir(parentIndex, name);
    // Both the returned index and the folder on disk must exist for the creation to count.
    if (!created.isValid() || !QFileInfo(path).isDir()) {
        showMessage(QStringLiteral("提示"),
                    QStringLiteral("文件夹 ") + QDir::toNativeSeparators(path)
                        + QStringLiteral(" 不能创建！"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
        return false;
    }
    expand(parentIndex);
    setCurrentIndex(created);
    // The model will read the parent again because of the new folder; keepCurrent makes the new
    // folder current again afterwards.
    keepCurrent(path);
    scrollTo(created);
    setFocus();
    // Starts in-place renaming; the name the learner types is checked in Model::setData.
    edit(created);
    return true;
}

} // namespace hoshi::exporter
