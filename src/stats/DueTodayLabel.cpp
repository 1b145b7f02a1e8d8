#include "stats/DueTodayLabel.h"

#include "stats/StudyService.h"

namespace hoshi::stats {

DueTodayLabel::DueTodayLabel(StudyService &service, QWidget *parent) : QLabel(parent), m_service(service)
{
    setObjectName(QStringLiteral("DueTodayLabel"));
    setAlignment(Qt::AlignCenter);
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    connect(&service, &StudyService::answerRecorded, this, &DueTodayLabel::refresh);
    refresh();
}

void DueTodayLabel::refresh()
{
    const QString text = QStringLiteral("今日待复习单词: %1 个").arg(m_service.dueCount());
    setText(text);
    setAccessibleName(text);
}

void DueTodayLabel::showEvent(QShowEvent *event)
{
    refresh();
    QLabel::showEvent(event);
}

} // namespace hoshi::stats
