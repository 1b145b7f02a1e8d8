#pragma once
#include <QLabel>

namespace hoshi::exporter {

// A one-line label for changing text that may be longer than its room: it shows the text
// cut with "…" at its width, and keeps the whole text in its tooltip and accessible name.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // `accessibleWhenEmpty` names the label while it shows nothing.
    void setFullText(const QString &text, const QString &accessibleWhenEmpty = QString());
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    QString m_fullText;
};

} // namespace hoshi::exporter
