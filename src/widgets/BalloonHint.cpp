#include "widgets/BalloonHint.h"

#include <QAbstractSlider>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace hoshi {

namespace {

constexpr int Gap = 4; // free room kept between the balloon and what it avoids

QRect globalRect(const QWidget *w, const QRect &local)
{
    return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// A widget the learner works with (it takes focus, or shows a value such as a gauge).
bool isControl(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QProgressBar *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

// The part of a label that shows something: its text where the alignment puts it, or its
// whole rectangle for a picture; empty for a blank label.
QRect shownPartOf(const QLabel *label)
{
    const QRect room = label->contentsRect();
    if (!label->text().isEmpty()) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect text = label->fontMetrics().boundingRect(room, flags, label->text());
        return globalRect(label, text.intersected(room));
    }
    if (!label->pixmap().isNull())
        return globalRect(label, room);
    return {};
}

// What a balloon in `window` must not cover: every visible control, what labels show and the
// window's other balloons.
QList<QRect> obstaclesIn(const QWidget *window, const QWidget *target, const BalloonHint *self)
{
    QList<QRect> out;
    for (const BalloonHint *other : window->findChildren<BalloonHint *>())
        if (other != self && other->isVisible())
            out << other->frameGeometry();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w == target || !w->isVisible() || w->window() != window)
            continue;
        // A control's own parts are inside it.
        bool insideControl = false;
        for (const QWidget *p = w->parentWidget(); p && p != window && !insideControl; p = p->parentWidget())
            insideControl = isControl(p);
        if (insideControl)
            continue;
        // A label, selectable or not, is in the way only where it shows something.
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (!shownPartOf(label).isEmpty())
                out << shownPartOf(label);
        } else if (isControl(w)) {
            out << globalRect(w, w->rect());
        }
    }
    return out;
}

} // namespace

BalloonHint::BalloonHint(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this)), m_title(new QLabel(this)),
      m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("CnHintWindow1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(320);
    m_layout->setContentsMargins(10, 8, 10, 8);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_text);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonHint::setTexts(const QString &title, const QString &text)
{
    m_title->setText(title);
    m_text->setText(text);
    setAccessibleName(title);
    setAccessibleDescription(text);
}

void BalloonHint::showHint(const QPoint &globalPos, const QString &title, const QString &text, int timeoutMs)
{
    setTexts(title, text);
    m_layout->setDirection(QBoxLayout::TopToBottom);
    m_layout->setContentsMargins(10, 8, 10, 8);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(320);
    adjustSize();
    move(globalPos);
    show();
    raise();
    m_hideTimer.start(timeoutMs);
}

void BalloonHint::showBeside(QWidget *target, const QString &title, const QString &text, int timeoutMs,
                             Side side)
{
    setTexts(title, text);
    // One line, the title before the text: low enough to fit between rows of controls.
    m_layout->setDirection(QBoxLayout::LeftToRight);
    m_layout->setContentsMargins(8, 5, 8, 5);
    m_text->setWordWrap(false);
    m_text->setMaximumWidth(QWIDGETSIZE_MAX);
    adjustSize();
    move(freePlaceBeside(target, size(), side).topLeft());
    show();
    raise();
    m_hideTimer.start(timeoutMs);
}

QRect BalloonHint::freePlaceBeside(const QWidget *target, QSize size, Side side) const
{
    const QWidget *window = target->window();
    const QRect bounds = globalRect(window, window->rect());
    const auto *label = qobject_cast<const QLabel *>(target);
    const QRect targetRect = globalRect(target, target->rect());
    const QRect targetShown = label && !shownPartOf(label).isEmpty() ? shownPartOf(label) : targetRect;

    QList<QRect> obstacles = obstaclesIn(window, target, this);
    obstacles << targetShown;
    const int w = size.width(), h = size.height();
    const QPoint wanted = side == Side::Right
                              ? QPoint(targetShown.right() + 1 + 2 * Gap, targetRect.center().y() - h / 2)
                              : QPoint(targetRect.center().x() - w / 2, targetRect.top() - Gap - h);

    // The nearest free place lies at the wanted coordinates or against an obstacle's edge.
    QList<int> xs = {wanted.x(), bounds.left() + Gap, bounds.right() + 1 - Gap - w};
    QList<int> ys = {wanted.y(), bounds.top() + Gap, bounds.bottom() + 1 - Gap - h};
    for (const QRect &o : std::as_const(obstacles)) {
        xs << o.right() + 1 + Gap << o.left() - Gap - w;
        ys << o.bottom() + 1 + Gap << o.top() - Gap - h;
    }
    const auto inside = [](QList<int> &v, int lo, int hi) {
        v.erase(std::remove_if(v.begin(), v.end(), [lo, hi](int c) { return c < lo || c > hi; }), v.end());
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    };
    inside(xs, bounds.left(), bounds.right() + 1 - w);
    inside(ys, bounds.top(), bounds.bottom() + 1 - h);

    struct Candidate
    {
        qint64 cost;
        QPoint at;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(xs.size()) * size_t(ys.size()));
    for (int x : std::as_const(xs))
        for (int y : std::as_const(ys)) {
            // Moving up or down, off the target's row, costs more than moving sideways.
            const qint64 dx = x - wanted.x(), dy = 2 * qint64(y - wanted.y());
            candidates.push_back({dx * dx + dy * dy, QPoint(x, y)});
        }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate &a, const Candidate &b) { return a.cost < b.cost; });
    for (const Candidate &c : candidates) {
        const QRect place(c.at, size);
        if (std::none_of(obstacles.begin(), obstacles.end(),
                         [&place](const QRect &o) { return place.intersects(o.adjusted(-2, -2, 2, 2)); }))
            return place;
    }
    // Nowhere free: beside the text, inside the window.
    return QRect(
        QPoint(std::clamp(wanted.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - w)),
               std::clamp(wanted.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - h))),
        size);
}

QString BalloonHint::title() const
{
    return m_title->text();
}
QString BalloonHint::text() const
{
    return m_text->text();
}

} // namespace hoshi
