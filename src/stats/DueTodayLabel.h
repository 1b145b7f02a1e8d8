#pragma once
// The start page's count of words due today; the number is in the text and the accessible name.
// It follows every recorded answer and is read again whenever the start page shows.

#include <QLabel>

namespace hoshi::stats {

class StudyService;

class DueTodayLabel : public QLabel
{
    Q_OBJECT
public:
    DueTodayLabel(StudyService &service, QWidget *parent);
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    StudyService &m_service;
};

} // namespace hoshi::stats
