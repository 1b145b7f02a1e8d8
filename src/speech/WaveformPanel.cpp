/*
 * Draws a stored waveform picture over a styled frame, clipped to the area inside the border, at a
 * stored left edge.
 */
#include "speech/WaveformPanel.h"

#include "app/Rounding.h"

#include <QPainter>

namespace hoshi::speech {

WaveformPanel::WaveformPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
}

void WaveformPanel::showWaveform(const QImage &picture, int x)
{
    m_picture = picture;
    m_x = x;
    update();
}

void WaveformPanel::clear()
{
    m_picture = QImage();
    m_x = 0;
    update();
}

QColor WaveformPanel::waveColour() const
{
    return palette().color(foregroundRole());
}

QColor WaveformPanel::backgroundColour() const
{
    return palette().color(backgroundRole());
}

int WaveformPanel::centredX(int width, int peaks)
{
    // Rounding half to even: width 103 and 40 peaks give 31.5, which becomes 32; width 101 and 40
    // peaks give 30.5, which becomes 30.
    return roundHalfEven((width - peaks) / 2.0);
}

void WaveformPanel::paintEvent(QPaintEvent *event)
{
    // The frame and its background are painted first, so the picture is drawn on top of them; with
    // no picture, only the empty frame shows.
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // The clip keeps a picture that is wider than the room, or placed at a negative x, from
    // painting over the border.
    painter.setClipRect(contentsRect());
    painter.drawImage(m_x, contentsRect().top(), m_picture);
}

} // namespace hoshi::speech
