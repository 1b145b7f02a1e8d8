#pragma once
// A covered place of the recall page: a flat button that shows a word-wrapped text once it is
// uncovered. Being a button, a click, the keyboard and a screen reader's press all activate
// it; its accessible name is the text when uncovered, else what the place holds.
#include <QPushButton>

class QLabel;

namespace hoshi::words {

class CoverPlace : public QPushButton
{
public:
    CoverPlace(const QFont &font, const QString &coveredName, QWidget *parent = nullptr);

    void setContent(const QString &text);
    QString content() const;
    void clearContent() { setContent(QString()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QLabel *m_text;
    QString m_coveredName;
};

} // namespace hoshi::words
