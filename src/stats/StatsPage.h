#pragma once
// The statistics page (学习统计), a work-area frame: four charts drawn from StatsData (words of
// each lesson by state, answers and accuracy per day, study time per day, due words of the
// next 14 days), a summary line and the CSV export of the review log.

#include "app/WorkFrame.h"
#include "stats/StatsData.h"

#include <functional>

class QChartView;
class QLabel;
class QPushButton;
class QValueAxis;

namespace hoshi::stats {

class StudyService;

class StatsPage : public WorkFrame
{
    Q_OBJECT
public:
    // Where the export goes: asks the learner (a save-file dialog by default); empty: cancelled.
    using PathChooser = std::function<QString(QWidget *parent)>;
    static void setExportPathChooser(PathChooser chooser);

    StatsPage(Shell &shell, StudyService &service, QWidget *parent = nullptr);

    void initializeFrame() override;

    const StatsData &data() const { return m_data; }
    // Reads the log again and redraws.
    void reload();
    // Writes the log as CSV to `file`; tells the learner what happened.
    bool exportTo(const QString &file);

private:
    void onExportClicked();
    void draw();

    StudyService &m_service;
    QStringList m_courseWords;
    StatsData m_data;
    QLabel *m_summary = nullptr;
    QChartView *m_lessonsView = nullptr;
    QChartView *m_answersView = nullptr;
    QChartView *m_studyView = nullptr;
    QChartView *m_forecastView = nullptr;
    QPushButton *m_exportButton = nullptr;
};

// The sound codes of every word of the course (table DanCi of the word database).
QStringList courseWordCodes();

} // namespace hoshi::stats
