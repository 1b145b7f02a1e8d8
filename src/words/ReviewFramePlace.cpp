/*
 * A flat push button for a recall place that holds a centred, word-wrapped label. setContent shows
 * the text and uses it as the accessible name, or uses the covered name while the text is empty.
 * The label lets mouse events pass through, so a click anywhere activates the button. Both size
 * hints come from the layout, so the button keeps room for the label's wrapped text.
 */
#include "words/ReviewFramePlace.h"

#include <QLabel>
#include <QVBoxLayout>

namespace hoshi::words {

CoverPlace::CoverPlace(const QFont &font, const QString &coveredName, QWidget *parent)
    : QPushButton(parent), m_text(new QLabel(this)), m_coveredName(coveredName)
{
    setFlat(true);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setToolTip(coveredName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_text->setFont(font);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_text);
    setAccessibleName(m_coveredName);
}

void CoverPlace::setContent(const QString &text)
{
    m_text->setText(text);
    setAccessibleName(text.isEmpty() ? m_coveredName : text);
}

QString CoverPlace::content() const
{
    return m_text->text();
}

QSize CoverPlace::sizeHint() const
{
    return layout()->sizeHint();
}

QSize CoverPlace::minimumSizeHint() const
{
    return layout()->minimumSize();
}

} // namespace hoshi::words
