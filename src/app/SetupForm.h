#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace hoshi {

class Shell;

// The settings dialog "系统设置": reading tempo with a sample clip, MP3 output folder,
// feedback sounds, and restore of every option to its default.
class SetupForm : public QDialog
{
    Q_OBJECT
public:
    // The output folder's button uses the shell's folder chooser (a plain folder dialog when
    // none is registered).
    explicit SetupForm(Shell &shell, QWidget *parent = nullptr);
    ~SetupForm() override;

    static constexpr const char *SampleCode = "KZ1K0201003";

    QSlider *tempoSlider;
    QToolButton *sampleButton;
    QLineEdit *outputFolderEdit;
    QToolButton *outputFolderButton;
    QCheckBox *soundCuesBox;
    QCheckBox *restoreDefaultsBox;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void accept() override;
    void chooseFolder();
    void showTempoTip();
    Shell &m_shell;
};

} // namespace hoshi
