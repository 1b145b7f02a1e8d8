#pragma once
#include "export/ExportNames.h"
#include "export/ExportSources.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

namespace hoshi {
class Shell;
}

namespace hoshi::exporter {

class ElidedLabel;
class FolderTree;
class Mp3ExportJob;

// "MP3制作": writes the recordings of one lesson's words or texts into one MP3 file, every
// recording read a chosen number of times with a pause of silence after each reading. One
// window for the whole run, shown modally over the work area. The export works a block at a
// time from a timer, so the window stays responsive and "停 止" ends it after that block.
class Mp3OutForm : public QDialog
{
    Q_OBJECT
public:
    Mp3OutForm(Shell &shell, QWidget *parent = nullptr);
    ~Mp3OutForm() override;

    // Shows the window modally, centred on the main window's work area.
    void showCentred();
    bool isExporting() const { return m_mode != Mode::Idle; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class Mode { Idle, Starting, Exporting };

    void onStartStopClicked();
    void onNewFolderClicked();
    void onContentChanged();
    void onLessonChanged();
    void onSpeakTimesChanged(int times);
    void onPauseChanged(int seconds);
    void beginExport();
    void exportTick();
    void stopExport();
    void endExport();
    void setMode(Mode mode);
    void resetProgress();
    void setStatusText(const QString &text);
    void fillLessons(Content content, const QString &keep);
    Content selectedContent() const;

    Shell &m_shell;
    Mode m_mode = Mode::Idle;
    bool m_filling = false; // the window fills its own controls: changes are not settings
    std::unique_ptr<Mp3ExportJob> m_job;
    QList<ExportItem> m_items;
    QString m_outputFolder; // checked when 开 始 is pressed
    QString m_outputPath;
    QTimer m_startTimer;
    QTimer m_tickTimer;

    QWidget *m_folderPanel;
    QWidget *m_optionPanel;
    FolderTree *m_folderTree;
    QPushButton *m_newFolderButton;
    QComboBox *m_lessonCombo;
    QComboBox *m_contentCombo;
    QSpinBox *m_speakTimesSpin;
    QSpinBox *m_pauseSpin;
    QProgressBar *m_progress;
    ElidedLabel *m_statusLabel;
    QPushButton *m_startStopButton;
    QPushButton *m_exitButton;
};

} // namespace hoshi::exporter
