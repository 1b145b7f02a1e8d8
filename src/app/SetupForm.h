#pragma once
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace hoshi {

// The settings dialog "系统设置": reading tempo with a sample clip, MP3 output folder,
// feedback sounds, and restore of every option to its default.
class SetupForm : public QDialog
{
    Q_OBJECT
public:
    explicit SetupForm(QWidget *parent = nullptr);
    ~SetupForm() override;

    // Chooses the output folder starting from the given one; returns it or an empty text
    // when cancelled. Defaults to a plain folder dialog until the export's chooser exists.
    void setFolderChooser(std::function<QString(const QString &)> chooser) { m_chooser = std::move(chooser); }

    static constexpr const char *SampleCode = "KZ1K0201003";

    QSlider *sTrackBar1;
    QToolButton *sSpeedButton1;
    QLineEdit *sComboEdit1;
    QToolButton *sComboEdit1Button;
    QCheckBox *sCheckBox1;
    QCheckBox *sCheckBox2;
    QPushButton *sBitBtn1;
    QPushButton *sBitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void accept() override;
    void chooseFolder();
    void showTempoTip();
    std::function<QString(const QString &)> m_chooser;
};

} // namespace hoshi
