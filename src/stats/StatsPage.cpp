#include "stats/StatsPage.h"

#include "app/MessageBox.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/Query.h"
#include "stats/StudyService.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace hoshi::stats {

namespace {

StatsPage::PathChooser &exportChooser()
{
    static StatsPage::PathChooser chooser;
    return chooser;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont f = chart->titleFont();
    f.setPixelSize(14);
    f.setBold(true);
    chart->setTitleFont(f);
    return chart;
}

QChartView *newView(QWidget *parent, const QString &name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 250);
    return view;
}

// A day axis for bars at 0, 1, ...: a label under every `every`-th bar, counted from the
// last bar (history ending today) or from the first (forecast starting today).
enum class Anchor { First, Last };
QCategoryAxis *dayAxis(const QStringList &labels, int every, Anchor anchor)
{
    auto *axis = new QCategoryAxis;
    axis->setRange(-0.5, labels.size() - 0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < labels.size(); ++i)
        if ((anchor == Anchor::First ? i : int(labels.size()) - 1 - i) % every == 0)
            axis->append(labels[i], i);
    QFont f = axis->labelsFont();
    f.setPixelSize(11);
    axis->setLabelsFont(f);
    axis->setGridLineVisible(false);
    return axis;
}

QValueAxis *valueAxis(double max, const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, std::max(1.0, max));
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    axis->applyNiceNumbers();
    return axis;
}

void setChart(QChartView *view, QChart *chart, const QString &accessibleText)
{
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
    view->setAccessibleName(chart->title());
    view->setAccessibleDescription(accessibleText);
}

} // namespace

QStringList courseWordCodes()
{
    Query q(dbname::WordText);
    q.setSql({QStringLiteral("select ") + schema::DanCi::SoundCode,
              QStringLiteral("from ") + schema::DanCi::Table,
              QStringLiteral("order by ") + schema::DanCi::SoundCode});
    q.open();
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.fieldText(schema::DanCi::SoundCode);
    return codes;
}

void StatsPage::setExportPathChooser(PathChooser chooser)
{
    exportChooser() = std::move(chooser);
}

StatsPage::StatsPage(StudyService &service, const QStringList &courseWords, QWidget *parent)
    : QDialog(parent), m_service(service), m_courseWords(courseWords)
{
    setObjectName(QStringLiteral("StatsPage"));
    setWindowTitle(QStringLiteral("学习统计"));
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    layout->addWidget(m_summary);

    auto *grid = new QGridLayout;
    m_answersView = newView(this, QStringLiteral("AnswersChart"));
    m_lessonsView = newView(this, QStringLiteral("LessonsChart"));
    m_studyView = newView(this, QStringLiteral("StudyTimeChart"));
    m_forecastView = newView(this, QStringLiteral("ForecastChart"));
    grid->addWidget(m_answersView, 0, 0);
    grid->addWidget(m_lessonsView, 0, 1);
    grid->addWidget(m_studyView, 1, 0);
    grid->addWidget(m_forecastView, 1, 1);
    layout->addLayout(grid, 1);

    auto *buttons = new QHBoxLayout;
    m_exportButton = new QPushButton(QStringLiteral("导出记录(CSV)..."), this);
    m_exportButton->setObjectName(QStringLiteral("ExportButton"));
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(m_exportButton);
    buttons->addStretch();
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    connect(m_exportButton, &QPushButton::clicked, this, &StatsPage::onExportClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 620);
    reload();
}

void StatsPage::reload()
{
    m_service.flushStudyTime();
    QList<Answer> answers;
    QMap<QDate, int> study;
    if (m_service.log().isOpen()) {
        try {
            answers = m_service.log().answers();
            study = m_service.log().studySeconds();
        } catch (const DbError &e) {
            showError(QStringLiteral("学习记录无法读取：") + e.message(), this);
        }
    }
    m_data = computeStats(answers, study, m_courseWords, QDate::currentDate());
    draw();
}

void StatsPage::draw()
{
    QStringList labels;
    for (const DayAnswers &d : m_data.days)
        labels << d.day.toString(QStringLiteral("M/d"));

    // Answers per day (bars) and accuracy (line, right axis).
    {
        QChart *chart = newChart(QStringLiteral("每日答题数与正确率（近30天）"));
        auto *set = new QBarSet(QStringLiteral("答题数"));
        auto *accuracy = new QLineSeries;
        accuracy->setName(QStringLiteral("正确率%"));
        int maxAnswers = 0;
        int total = 0;
        int right = 0;
        for (int i = 0; i < m_data.days.size(); ++i) {
            const DayAnswers &d = m_data.days[i];
            *set << d.answers;
            maxAnswers = std::max(maxAnswers, d.answers);
            total += d.answers;
            right += d.right;
            if (d.answers > 0)
                accuracy->append(i, d.accuracy());
        }
        accuracy->setPointsVisible(true);
        auto *bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        chart->addSeries(accuracy);
        QCategoryAxis *x = dayAxis(labels, 5, Anchor::Last);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        accuracy->attachAxis(x);
        QValueAxis *count = valueAxis(maxAnswers, {});
        chart->addAxis(count, Qt::AlignLeft);
        bars->attachAxis(count);
        auto *percent = new QValueAxis;
        percent->setRange(0, 100);
        percent->setLabelFormat(QStringLiteral("%d%%"));
        chart->addAxis(percent, Qt::AlignRight);
        accuracy->attachAxis(percent);
        setChart(m_answersView, chart,
                 QStringLiteral("近30天共答题 %1 次，正确 %2 次").arg(total).arg(right));
    }

    // Words per lesson by state.
    {
        QChart *chart = newChart(QStringLiteral("各课单词掌握情况"));
        auto *fresh = new QBarSet(QStringLiteral("未学"));
        auto *learning = new QBarSet(QStringLiteral("学习中"));
        auto *known = new QBarSet(QStringLiteral("已掌握"));
        QStringList lessons;
        int maxWords = 0;
        int sums[3] = {0, 0, 0};
        for (const LessonWords &l : m_data.lessons) {
            *fresh << l.fresh;
            *learning << l.learning;
            *known << l.known;
            lessons << QString::number(l.lesson);
            maxWords = std::max(maxWords, l.fresh + l.learning + l.known);
            sums[0] += l.fresh;
            sums[1] += l.learning;
            sums[2] += l.known;
        }
        auto *series = new QStackedBarSeries;
        series->append({fresh, learning, known});
        chart->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(lessons);
        x->setTitleText(QStringLiteral("课"));
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = valueAxis(maxWords, {});
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        setChart(
            m_lessonsView, chart,
            QStringLiteral("未学 %1 个，学习中 %2 个，已掌握 %3 个").arg(sums[0]).arg(sums[1]).arg(sums[2]));
    }

    // Study time per day in minutes.
    {
        QChart *chart = newChart(QStringLiteral("每日学习时间（分钟）"));
        auto *set = new QBarSet(QStringLiteral("分钟"));
        double maxMinutes = 0;
        int totalSeconds = 0;
        for (int seconds : m_data.studySeconds) {
            *set << seconds / 60.0;
            maxMinutes = std::max(maxMinutes, seconds / 60.0);
            totalSeconds += seconds;
        }
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        chart->legend()->hide();
        QCategoryAxis *x = dayAxis(labels, 5, Anchor::Last);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = valueAxis(maxMinutes, {});
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        setChart(m_studyView, chart, QStringLiteral("近30天共学习 %1 分钟").arg(totalSeconds / 60));
    }

    // Due words of the next 14 days.
    {
        QChart *chart = newChart(QStringLiteral("未来14天到期单词"));
        auto *set = new QBarSet(QStringLiteral("到期单词"));
        QStringList next;
        int maxDue = 0;
        const QDate today = QDate::currentDate();
        for (int i = 0; i < m_data.forecast.size(); ++i) {
            *set << m_data.forecast[i];
            maxDue = std::max(maxDue, m_data.forecast[i]);
            next << (i == 0 ? QStringLiteral("今天") : today.addDays(i).toString(QStringLiteral("M/d")));
        }
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        chart->legend()->hide();
        QCategoryAxis *x = dayAxis(next, 2, Anchor::First);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = valueAxis(maxDue, {});
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        setChart(m_forecastView, chart, QStringLiteral("今天到期 %1 个单词").arg(m_data.dueToday()));
    }

    const QString summary = QStringLiteral("今日到期单词: %1 个").arg(m_data.dueToday());
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
}

void StatsPage::onExportClicked()
{
    const QString file =
        exportChooser() ? exportChooser()(this)
                        : QFileDialog::getSaveFileName(this, QStringLiteral("导出学习记录"),
                                                       QDir::home().filePath(QStringLiteral("学习记录.csv")),
                                                       QStringLiteral("CSV 文件 (*.csv)"));
    if (!file.isEmpty())
        exportTo(file);
}

bool StatsPage::exportTo(const QString &file)
{
    try {
        m_service.log().exportCsv(file);
    } catch (const DbError &e) {
        showError(QStringLiteral("学习记录未能导出，文件没有写成：\n") + e.message(), this);
        return false;
    }
    showInfo(QStringLiteral("学习记录已导出到：\n") + QDir::toNativeSeparators(file), this);
    return true;
}

} // namespace hoshi::stats
