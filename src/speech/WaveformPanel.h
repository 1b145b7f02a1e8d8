#pragma once
// A panel that shows one rendered waveform picture inside its border, at a given left edge,
// and keeps it across repaints; clear() blanks it.

#include <QFrame>
#include <QImage>

namespace hoshi::speech {

class WaveformPanel : public QFrame
{
    Q_OBJECT
public:
    explicit WaveformPanel(QWidget *parent = nullptr);

    // `x` is the picture's left edge in the panel; its top is the top of the room inside the
    // border, and what would reach over the border is cut off.
    void showWaveform(const QImage &picture, int x);
    void clear();
    bool hasWaveform() const { return !m_picture.isNull(); }
    int waveformX() const { return m_x; }
    const QImage &picture() const { return m_picture; }

    // The colours a picture for this panel is rendered in: a picture's background is the
    // panel's own, so that no seam shows around it.
    QColor waveColour() const;
    QColor backgroundColour() const;

    // Left edge of a waveform of `peaks` columns centred in a panel `width` wide
    // (half the difference, rounded half to even).
    static int centredX(int width, int peaks);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    int m_x = 0;
};

} // namespace hoshi::speech
