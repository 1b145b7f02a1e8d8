#pragma once
#include <QDialog>
#include <QTimer>

class QLabel;

namespace hoshi {

// The splash window: shown for 4000 ms at start, again as the about box; it opens the
// settings file and applies the skin tint.
class AboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit AboutForm(QWidget *parent = nullptr);
    ~AboutForm() override;

    // Empties a folder: deletes every file and empties every sub-folder (entries starting
    // with "." are skipped); the folders themselves stay.
    static bool emptyFolder(const QString &path);

    QLabel *titleLabel = nullptr;
    QLabel *versionLabel = nullptr;
    QTimer splashTimer;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void setFrameStyle();
    void showDataLocation();

    QLabel *m_dataLocationLabel = nullptr;
};

} // namespace hoshi
