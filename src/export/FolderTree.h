#pragma once
#include <QFileSystemModel>
#include <QTreeView>

class QWidget;

namespace hoshi::exporter {

// The folders of the whole file system (no files), as a tree of names; the current item is
// the chosen folder. A new folder is created under the current one and renamed in place.
class FolderTree : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent = nullptr);

    // Makes `path` current, opening its parents and scrolling it into view.
    void selectPath(const QString &path);
    QString selectedPath() const;
    // Creates "新建文件夹N" under the current folder, makes it current and starts editing its
    // name; shows a message and returns false when it cannot be created.
    bool createNewFolder();
    // Buttons that take the tree to the home folder and the music folder ("主文件夹", "音乐").
    QWidget *createPlacesBar(QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class Model;
    void keepCurrent(const QString &path);
    void restoreKeptPath();

    Model *m_model;
    QString m_pendingPath; // kept in view while the model reads folders, until the learner moves
    // A folder the program made current (new or renamed): when the model drops and reads it
    // again, it is made current again, until the learner picks another.
    QString m_keptPath;
};

} // namespace hoshi::exporter
