#pragma once
// The start page's count of words due today; the number is in the text and the accessible name.
// It follows every recorded answer, is read again whenever the start page shows, and again just
// after midnight, when the next day's words fall due. It is a link: activating it opens the
// review of those words.

#include "widgets/LinkLabel.h"

class QTimer;

namespace hoshi::stats {

class StudyService;

class DueTodayLabel : public LinkLabel
{
    Q_OBJECT
public:
    DueTodayLabel(StudyService &service, QWidget *parent);
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    StudyService &m_service;
    QTimer *m_midnight;
};

} // namespace hoshi::stats
