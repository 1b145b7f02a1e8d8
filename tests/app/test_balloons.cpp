// The first-use balloons of the lesson-based frames: shown beside the lesson choice, they
// cover no control and no caption, in the smallest main window and a larger one, with the
// longest lesson name of the test course.

#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "game/Module.h"
#include "reading/Module.h"
#include "speech/Module.h"
#include "widgets/BalloonHint.h"
#include "words/Module.h"

#include <QAbstractSlider>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace hoshi;

namespace {

QRect globalRect(const QWidget *w, const QRect &r)
{
    // Only the top-left corner is mapped to global coordinates and the size is kept, which is
    // enough for rectangles taken inside the widget.
    return QRect(w->mapToGlobal(r.topLeft()), r.size());
}

// What a label shows: its text where its alignment puts it.
QRect shownText(const QLabel *label)
{
    // The text is laid out inside contentsRect with the label's own alignment and word-wrap flags,
    // then clipped to that room. A short left-aligned name in a wide label thus yields only the
    // glyphs' box, not the label's empty remainder.
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return globalRect(label, label->fontMetrics().boundingRect(room, flags, label->text()).intersected(room));
}

} // namespace

class TestBalloons : public QObject
{
    Q_OBJECT

private slots:
    void lessonHintCoversNothing_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("window");
        // The two window sizes; 1002x666 is the smallest main window.
        const QSize smallest(1002, 666), larger(1366, 768);
        const struct
        {
            const char *frame;
            int group;
            const char *button;
        } frames[] = {{"WordFrame01", 1, "BarButton1"},
                      {"WordFrame02", 1, "BarButton2"},
                      {"TextFrame01", 1, "BarButton4"},
                      {"GameFrame1", 1, "BarButton5"},
                      {"VoiceRepeatFrame", 2, "BarButton2"}};
        // Five frames times two sizes gives ten rows, such as "WordFrame01 1002x666".
        for (const auto &f : frames)
            for (const QSize &size : {smallest, larger})
                QTest::addRow("%s %dx%d", f.frame, size.width(), size.height())
                    << f.group << QString::fromLatin1(f.button) << size;
    }

    void lessonHintCoversNothing()
    {
        QFETCH(int, group);
        QFETCH(QString, button);
        QFETCH(QSize, window);
        ShellFixture s([](Shell &shell) {
            words::registerModule(shell);
            reading::registerModule(shell);
            game::registerModule(shell);
            speech::registerModule(shell);
        });
        // The hint count is reset to 0 so that the frame shows its first-use balloons in this run.
        g::hintShowCount = 0;
        s.main->resize(window);
        s.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.main));
        // QTRY because the size of a shown window can settle after the resize call.
        QTRY_COMPARE(s.main->size(), window);
        WorkFrame *f = s.open(group, button);
        QVERIFY(f);
        auto *label = f->findChild<QLabel *>(QStringLiteral("SelLessonLabel"));
        QVERIFY(label);
        // Hoshi第20课 is the longest lesson name, so the label's shown text is at its widest for the
        // overlap checks.
        f->selectLesson(QStringLiteral("Hoshi第20课"), QString());
        QTRY_COMPARE(label->text(), QStringLiteral("Hoshi第20课"));

        auto *hint = f->findChild<BalloonHint *>(QStringLiteral("CnHintWindow1"));
        QVERIFY(hint);
        // Waits up to 12 s, since the balloon does not appear at once when the frame opens.
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 12000);
        QCOMPARE(hint->text(), QStringLiteral("点击这里，选择学习课程！"));

        // The home button's balloon (shown at the same time in the first runs) as well.
        int balloons = 0;
        // Every visible balloon of the main window is checked: it covers no counted control or
        // caption, overlaps no other visible balloon, and lies inside the window's geometry.
        for (BalloonHint *b : s.main->findChildren<BalloonHint *>()) {
            if (!b->isVisible())
                continue;
            ++balloons;
            const QRect r = b->frameGeometry();
            QVERIFY2(coveredBy(r, s.main, label).isEmpty(),
                     qPrintable(b->text() + coveredBy(r, s.main, label)));
            for (BalloonHint *other : s.main->findChildren<BalloonHint *>())
                QVERIFY(other == b || !other->isVisible() || !r.intersects(other->frameGeometry()));
            QVERIFY2(s.main->geometry().contains(r), "the balloon stays inside the window");
        }
        QVERIFY(balloons >= 1);
        // Unlike the loop above, which skips the lesson label, these checks test the lesson
        // balloon against the label itself.
        const QRect balloon = hint->frameGeometry();
        const QRect labelRect = globalRect(label, label->rect());
        QVERIFY2(!balloon.intersects(shownText(label)), "the lesson's name is covered");
        // Takes the largest of four signed gaps between the two rectangles; it is negative when
        // they overlap on both axes. With the balloon's right edge at 300 and the label's left
        // edge at 340 the gap is 40, which is under 100.
        QVERIFY2(qMax(qMax(labelRect.left() - balloon.right(), balloon.left() - labelRect.right()),
                      qMax(labelRect.top() - balloon.bottom(), balloon.top() - labelRect.bottom()))
                     < 100,
                 "the balloon is near the lesson choice");
    }

private:
    // The controls, and captions, of `window` that `balloon` covers, by name and text.
    static QString coveredBy(const QRect &balloon, QWidget *window, const QLabel *lessonLabel)
    {
        // Skips the lesson label, hidden or disabled widgets, and widgets of other windows. A
        // label counts by its shown text, and only when it has text. Any other widget counts by
        // its whole rect, but only if it takes focus or is a progress bar or slider.
        QString covered;
        int controls = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w == lessonLabel || !w->isVisible() || !w->isEnabled() || w->window() != window)
                continue;
            QRect r;
            if (auto *caption = qobject_cast<QLabel *>(w); caption && !caption->text().isEmpty())
                r = shownText(caption);
            else if (!caption
                     && (w->focusPolicy() != Qt::NoFocus || qobject_cast<QProgressBar *>(w)
                         || qobject_cast<QAbstractSlider *>(w)))
                r = globalRect(w, w->rect());
            else
                continue;
            ++controls;
            if (balloon.intersects(r))
                covered +=
                    QStringLiteral(" covers %1 \"%2\"").arg(w->objectName(), w->property("text").toString());
        }
        // Fewer than 21 counted controls gives " too few controls" instead of an empty string, so
        // a scan that found almost nothing cannot pass as covering nothing.
        return controls > 20 ? covered : QStringLiteral(" too few controls");
    }
};

HOSHI_TEST_MAIN(TestBalloons)
#include "test_balloons.moc"
