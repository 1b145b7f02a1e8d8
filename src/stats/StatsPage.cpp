/*
 * Builds the statistics page. The constructor lays out a summary label, an export button and four
 * chart views. initializeFrame() loads the course word codes once and then calls reload().
 * reload() flushes pending study time, reads the log and recomputes StatsData, and draw() then
 * replaces every view's chart. Export gets a path from an overridable chooser and writes the
 * answers through writeAnswersCsv.
 */
#include "stats/StatsPage.h"

#include "app/MessageBox.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/Query.h"
#include "stats/AnswerCsv.h"
#include "stats/StudyService.h"
#include "stats/ValueScale.h"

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
#include <QVBoxLayout>
#include <QValueAxis>

namespace hoshi::stats {

namespace {

// The pixel size shared by legends, axis labels and axis titles.
constexpr int LabelPixels = 11;

// A function-local static, created on first use. It stays empty until setExportPathChooser sets
// it, and while empty onExportClicked uses the file dialog.
StatsPage::PathChooser &exportChooser()
{
    static StatsPage::PathChooser chooser;
    return chooser;
}

QFont pixelFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(pixelFont(13, true));
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(pixelFont(LabelPixels));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QChartView *newView(QWidget *parent, const QString &name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(200, 180);
    return view;
}

// A day axis for bars at 0, 1, ...: a label under every `every`-th bar, counted from the
// last bar (history ending today) or from the first (forecast starting today).
enum class Anchor { First, Last };
QCategoryAxis *dayAxis(const QStringList &labels, int every, Anchor anchor)
{
    auto *axis = new QCategoryAxis;
    // The range from -0.5 to n-0.5 centres label i on value i, under bar i.
    axis->setRange(-0.5, labels.size() - 0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // With 30 labels, every 7 and Anchor::Last, labels fall at indices 29, 22, 15, 8 and 1, so
    // today is always labelled. With 14 labels, every 3 and Anchor::First, they fall at 0, 3, 6, 9
    // and 12.
    for (int i = 0; i < labels.size(); ++i)
        if ((anchor == Anchor::First ? i : int(labels.size()) - 1 - i) % every == 0)
            axis->append(labels[i], i);
    axis->setLabelsFont(pixelFont(LabelPixels));
    axis->setGridLineVisible(false);
    return axis;
}

// A count axis from 0 whose ticks all fall on whole numbers.
QValueAxis *countAxis(int max)
{
    const ValueScale scale = valueScale(max);
    auto *axis = new QValueAxis;
    axis->setRange(0, scale.top);
    axis->setTickCount(scale.tickCount());
    axis->setMinorTickCount(0);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setLabelsFont(pixelFont(LabelPixels));
    return axis;
}

void setChart(QChartView *view, QChart *chart, const QString &accessibleText)
{
    // QChartView::setChart releases its previous chart without deleting it. The old chart is
    // therefore deleted here once the new one is in place.
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
    // The chart title serves as the accessible name and the given summary as the description.
    view->setAccessibleName(chart->title());
    view->setAccessibleDescription(accessibleText);
}

} // namespace

// Returns every DanCi sound code, sorted. initializeFrame() catches a DbError thrown from this
// call.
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

StatsPage::StatsPage(Shell &shell, StudyService &service, QWidget *parent)
    : WorkFrame(QStringLiteral("StatsPage"), shell, parent), m_service(service)
{
    setAccessibleName(QStringLiteral("学习统计"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);

    auto *head = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryLabel"));
    m_summary->setFont(pixelFont(14, true));
    m_exportButton = new QPushButton(QStringLiteral("导出记录(CSV)..."), this);
    m_exportButton->setObjectName(QStringLiteral("ExportButton"));
    head->addWidget(m_summary, 1);
    head->addWidget(m_exportButton);
    layout->addLayout(head);

    // The lessons need the whole width for twenty readable labels; the day charts share a row.
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    m_lessonsView = newView(this, QStringLiteral("LessonsChart"));
    m_answersView = newView(this, QStringLiteral("AnswersChart"));
    m_studyView = newView(this, QStringLiteral("StudyTimeChart"));
    m_forecastView = newView(this, QStringLiteral("ForecastChart"));
    // The lessons chart spans all three columns of row 0, and row 1 holds the three day charts.
    // Equal stretches give the two rows the same height.
    grid->addWidget(m_lessonsView, 0, 0, 1, 3);
    grid->addWidget(m_answersView, 1, 0);
    grid->addWidget(m_studyView, 1, 1);
    grid->addWidget(m_forecastView, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    layout->addLayout(grid, 1);
    connect(m_exportButton, &QPushButton::clicked, this, &StatsPage::onExportClicked);
}

void StatsPage::initializeFrame()
{
    try {
        // After a read failure m_courseWords stays empty. The lessons chart then has no bars, but
        // the other charts still draw.
        m_courseWords = courseWordCodes();
    } catch (const DbError &e) {
        showError(QStringLiteral("课程单词无法读取：") + e.message(), this);
    }
    reload();
}

void StatsPage::reload()
{
    // Flushing first puts the time counted since the last timer tick into today's study-time bar.
    m_service.flushStudyTime();
    QList<Answer> answers;
    QMap<QDate, int> study;
    // If the log is closed or the read fails, computeStats gets empty inputs. It still returns
    // full-length day and forecast lists, filled with zeros.
    if (m_service.log().isOpen()) {
        try {
            answers = m_service.log().answers();
            study = m_service.log().studySeconds();
        } catch (const DbError &e) {
            showError(QStringLiteral("学习记录无法读取：") + e.message(), this);
        }
    }
    // draw() reads the current date again for the forecast labels. The history days are anchored
    // on this call's date.
    m_data = computeStats(answers, study, m_courseWords, QDate::currentDate());
    draw();
}

void StatsPage::draw()
{
    // The M/d labels of the history days, shared by the answers axis and the study-time axis.
    QStringList labels;
    for (const DayAnswers &d : m_data.days)
        labels << d.day.toString(QStringLiteral("M/d"));

    // Words per lesson: learning and known side by side, each bar labelled with its count, on
    // a scale of their own (the lessons' unlearnt words would squash a few studied ones).
    {
        auto *learning = new QBarSet(QStringLiteral("学习中"));
        auto *known = new QBarSet(QStringLiteral("已掌握"));
        QStringList lessons;
        int maxWords = 0;
        // Totals of fresh, learning and known words, used in both the title and the accessible
        // description.
        int sums[3] = {0, 0, 0};
        for (const LessonWords &l : m_data.lessons) {
            *learning << l.learning;
            *known << l.known;
            lessons << QString::number(l.lesson);
            // Fresh words have no bar, so the scale depends only on the largest learning or known
            // count.
            maxWords = std::max({maxWords, l.learning, l.known});
            sums[0] += l.fresh;
            sums[1] += l.learning;
            sums[2] += l.known;
        }
        QChart *chart = newChart(QStringLiteral("各课单词掌握情况（未学 %1 个，学习中 %2 个，已掌握 %3 个）")
                                     .arg(sums[0])
                                     .arg(sums[1])
                                     .arg(sums[2]));
        // The counts drawn above the bars take the widget's text colour from its palette.
        for (QBarSet *set : {learning, known}) {
            set->setLabelColor(palette().color(QPalette::WindowText));
            set->setLabelFont(pixelFont(10));
        }
        auto *series = new QBarSeries;
        series->append({learning, known});
        series->setLabelsVisible(true);
        series->setLabelsFormat(QStringLiteral("@value"));
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(series);
        auto *x = new QBarCategoryAxis;
        x->append(lessons);
        x->setTitleText(QStringLiteral("课"));
        x->setTitleFont(pixelFont(LabelPixels));
        x->setLabelsFont(pixelFont(LabelPixels));
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        // Room above the tallest bar for its count.
        QValueAxis *y = countAxis(maxWords + std::max(1, maxWords / 5));
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        setChart(
            m_lessonsView, chart,
            QStringLiteral("未学 %1 个，学习中 %2 个，已掌握 %3 个").arg(sums[0]).arg(sums[1]).arg(sums[2]));
    }

    // Answers per day (bars) and accuracy (line, right axis).
    {
        QChart *chart = newChart(QStringLiteral("每日答题数与正确率"));
        auto *set = new QBarSet(QStringLiteral("答题数"));
        auto *accuracy = new QLineSeries;
        accuracy->setName(QStringLiteral("正确率"));
        int maxAnswers = 0;
        int total = 0;
        int right = 0;
        for (int i = 0; i < m_data.days.size(); ++i) {
            const DayAnswers &d = m_data.days[i];
            *set << d.answers;
            maxAnswers = std::max(maxAnswers, d.answers);
            total += d.answers;
            right += d.right;
            // Days without answers get no point, so the line links only days that have answers
            // instead of falling to 0%.
            if (d.answers > 0)
                accuracy->append(i, d.accuracy());
        }
        accuracy->setPointsVisible(true);
        auto *bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        chart->addSeries(accuracy);
        QCategoryAxis *x = dayAxis(labels, 7, Anchor::Last);
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        accuracy->attachAxis(x);
        QValueAxis *count = countAxis(maxAnswers);
        chart->addAxis(count, Qt::AlignLeft);
        bars->attachAxis(count);
        auto *percent = new QValueAxis;
        percent->setRange(0, 100);
        percent->setTickCount(5);
        percent->setMinorTickCount(0);
        percent->setLabelFormat(QStringLiteral("%d%%"));
        percent->setLabelsFont(pixelFont(LabelPixels));
        // The accuracy line uses the right axis, whose 5 ticks read 0%, 25%, 50%, 75% and 100%.
        // The bars stay on the count axis.
        chart->addAxis(percent, Qt::AlignRight);
        accuracy->attachAxis(percent);
        setChart(m_answersView, chart,
                 QStringLiteral("近30天共答题 %1 次，正确 %2 次").arg(total).arg(right));
    }

    // Study time per day in whole minutes; the total is rounded the same way.
    {
        auto *set = new QBarSet(QStringLiteral("分钟"));
        int maxMinutes = 0;
        int totalSeconds = 0;
        for (int seconds : m_data.studySeconds) {
            *set << wholeMinutes(seconds);
            maxMinutes = std::max(maxMinutes, wholeMinutes(seconds));
            totalSeconds += seconds;
        }
        const int totalMinutes = wholeMinutes(totalSeconds);
        QChart *chart = newChart(QStringLiteral("每日学习时间（共 %1 分钟）").arg(totalMinutes));
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        // There is only one series and its unit is in the title, so the legend is hidden.
        chart->legend()->hide();
        QCategoryAxis *x = dayAxis(labels, 7, Anchor::Last);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = countAxis(maxMinutes);
        y->setTitleText(QStringLiteral("分钟"));
        y->setTitleFont(pixelFont(LabelPixels));
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        setChart(m_studyView, chart, QStringLiteral("近30天共学习 %1 分钟").arg(totalMinutes));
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
            // The first forecast label reads as today. The others are M/d dates counted on from
            // today's date.
            next << (i == 0 ? QStringLiteral("今天") : today.addDays(i).toString(QStringLiteral("M/d")));
        }
        auto *series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        chart->legend()->hide();
        QCategoryAxis *x = dayAxis(next, 3, Anchor::First);
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = countAxis(maxDue);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        // dueToday() is forecast[0], which includes overdue words.
        setChart(m_forecastView, chart, QStringLiteral("今天到期 %1 个单词").arg(m_data.dueToday()));
    }

    const QString summary = QStringLiteral("今日到期单词: %1 个").arg(m_data.dueToday());
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
}

void StatsPage::onExportClicked()
{
    // A chooser set through setExportPathChooser replaces the dialog. The dialog proposes a CSV
    // file in the home folder.
    const QString file =
        exportChooser() ? exportChooser()(this)
                        : QFileDialog::getSaveFileName(this, QStringLiteral("导出学习记录"),
                                                       QDir::home().filePath(QStringLiteral("学习记录.csv")),
                                                       QStringLiteral("CSV 文件 (*.csv)"));
    // An empty path means the learner cancelled, and nothing is written.
    if (!file.isEmpty())
        exportTo(file);
}

bool StatsPage::exportTo(const QString &file)
{
    try {
        // Any std::exception from reading the log or writing the file is shown with its what()
        // text, and the method returns false. On success the path is shown with native separators.
        writeAnswersCsv(file, m_service.log().answers(), courseItemLookup());
    } catch (const std::exception &e) {
        showError(QStringLiteral("学习记录未能导出，文件没有写成：\n") + QString::fromUtf8(e.what()), this);
        return false;
    }
    showInfo(QStringLiteral("学习记录已导出到：\n") + QDir::toNativeSeparators(file), this);
    return true;
}

} // namespace hoshi::stats
