#pragma once
#include <QDialog>

class QPushButton;

namespace hoshi::exporter {

class FolderTree;

// "输出位置": picks the MP3 output folder for the settings dialog from a tree of the folders
// of the whole file system, with a button for a new folder.
class OutDirForm : public QDialog
{
    Q_OBJECT
public:
    explicit OutDirForm(QWidget *parent = nullptr);

    // Creates `current` when missing, selects it and focuses the tree.
    void prepare(const QString &current);
    // The folder chosen with "确定" (empty before).
    QString chosenPath() const { return m_chosen; }
    // prepare(), then shows the dialog modally; the chosen folder, or empty when cancelled.
    QString choose(const QString &current);

    void accept() override;

private:
    QString m_chosen;
    FolderTree *m_folderTree;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_newFolderButton;
};

} // namespace hoshi::exporter
