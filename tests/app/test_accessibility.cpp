// What a screen reader user meets, driven through the accessibility interfaces: the pop-up
// menus (named, the current item focused when they open, items with their states, an item
// pressed through the bus runs the click's handler and closes the menus), the start page's
// count of due words as a link to their review, buttons that show only a picture, and the
// buttons of the message boxes.
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "app/SideBar.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/TableCursor.h"
#include "reading/FullScreenForm.h"
#include "reading/Module.h"
#include "speech/Module.h"
#include "stats/Module.h"
#include "stats/ReviewLog.h"
#include "stats/StudyService.h"
#include "words/Drills.h"
#include "words/Module.h"
#include "words/ReviewFrame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace hoshi;

namespace {

using Access = QAccessibleActionInterface;

// Due today: KZ1D0201003 (wrong 6 days ago) before KZ1D0101002 (wrong yesterday).
void seedDueWords()
{
    // Returns 10:00 local time on the day `days` before today, in milliseconds since the epoch;
    // daysAgo(6) is 10:00 six days back. The fixed hour keeps each entry on its calendar day
    // whatever hour the test runs.
    const auto daysAgo = [](int days) {
        return QDateTime(QDate::currentDate().addDays(-days), QTime(10, 0)).toMSecsSinceEpoch();
    };
    // The two entries written here are what the start page later counts as 2 due words, and what
    // the review's working table lists in the order KZ1D0201003 then KZ1D0101002.
    stats::ReviewLog log(stats::defaultLogPath());
    log.open();
    // Both entries are stored as wrong answers (the false field), each under a different drill.
    log.append({"KZ1D0201003", words::drills::Dictation, daysAgo(6), false, -1});
    log.append({"KZ1D0101002", words::drills::Spelling, daysAgo(1), false, -1});
}

void registerAll(Shell &shell)
{
    // Seeded before any module registers, so both entries are already in the log when the modules
    // and the start page are built.
    seedDueWords();
    words::registerModule(shell);
    speech::registerModule(shell);
    reading::registerModule(shell);
    stats::registerModule(shell);
}

QAccessibleInterface *access(QObject *object)
{
    // A widget missing from the bus ends the whole run through qFatal, naming the object, rather
    // than failing one case.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("%s is not on the accessibility bus", qPrintable(object->objectName()));
    return iface;
}

void act(QObject *object, const QString &action)
{
    QAccessibleInterface *iface = access(object);
    // The action is looked up in actionNames first, so a widget that lacks it stops the run with a
    // message naming the widget and the action.
    if (!iface->actionInterface() || !iface->actionInterface()->actionNames().contains(action))
        qFatal("%s has no action %s", qPrintable(object->objectName()), qPrintable(action));
    iface->actionInterface()->doAction(action);
}

// The item of a menu as the bus shows it, found by its caption (null when there is none).
QAccessibleInterface *menuItem(QMenu *menu, const QString &caption)
{
    // Walks the menu's children on the bus and returns the first whose Name equals the caption
    // exactly.
    QAccessibleInterface *m = access(menu);
    for (int i = 0; i < m->childCount(); ++i)
        if (m->child(i)->text(QAccessible::Name) == caption)
            return m->child(i);
    return nullptr;
}

// The caption of the item the bus reports focused, once the menu has settled.
QString focusedItem(QMenu *menu)
{
    // qWaitFor polls until some child reports focus, or until its default timeout; its result is
    // dropped because a timeout leaves `name` empty, which the caller's QCOMPARE then rejects. If
    // several children were focused, the last one's caption would win.
    QString name;
    (void)QTest::qWaitFor([&] {
        QAccessibleInterface *m = access(menu);
        for (int i = 0; i < m->childCount(); ++i)
            if (m->child(i)->state().focused)
                name = m->child(i)->text(QAccessible::Name);
        return !name.isEmpty();
    });
    return name;
}

// Presses an item through the bus; false when there is no such item.
bool press(QAccessibleInterface *item)
{
    // The null check lets press(menuItem(...)) turn a caption that is not in the menu into a
    // failed QVERIFY instead of a null dereference.
    if (!item)
        return false;
    item->actionInterface()->doAction(Access::pressAction());
    return true;
}

void setLesson(const QString &section, const QString &lesson)
{
    // Written before the frame opens, so the frame starts on this lesson and the lesson menu opens
    // with it checked and focused.
    settings().WriteString(section, QStringLiteral("Lesson"), lesson);
}

// Reads SoundCode row by row, so a comparison with the result checks the order of the rows as well
// as their codes.
QStringList tableCodes(TableCursor *t)
{
    QStringList codes;
    for (int row = 0; row < t->rowCount(); ++row)
        codes << t->valueAt(row, QStringLiteral("SoundCode")).toString();
    return codes;
}

} // namespace

// Each slot builds its own ShellFixture with every module registered and the due words seeded,
// then drives the widgets only through their accessible interfaces, key presses and clicks.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void lessonMenu();
    void miniStripMenu();
    void fullScreenMenuAndItsLessonMenu();
    void dueCountIsALinkToTheirReview_data();
    void dueCountIsALinkToTheirReview();
    void pictureButtonsAreNamed();
    void messageBoxButtonsAnswerThePress_data();
    void messageBoxButtonsAnswerThePress();
};

void TestAccessibility::lessonMenu()
{
    ShellFixture fx(registerAll);
    setLesson(QStringLiteral("WordFX"), QStringLiteral("Hoshi第2课"));
    // Group 1, BarButton2 is the word review frame, which keeps its lesson under WordFX; the
    // lesson menu it opens belongs to the main window.
    WorkFrame *frame = fx.open(1, QStringLiteral("BarButton2"));
    QVERIFY(frame);
    QMenu *menu = fx.main->lessonMenu();

    // The menu is opened through the label's press action, as a screen reader would do it, not
    // with a click.
    act(frame->lessonMenuLabel, Access::pressAction());
    QTRY_VERIFY(menu->isVisible());
    QAccessibleInterface *m = access(menu);
    // The bus must report a pop-up menu whose child count equals the menu's action count, so no
    // action is left out.
    QCOMPARE(m->role(), QAccessible::PopupMenu);
    QCOMPARE(m->text(QAccessible::Name), QStringLiteral("选择课程"));
    QCOMPARE(m->childCount(), menu->actions().size());
    QCOMPARE(focusedItem(menu), QStringLiteral("Hoshi第2课"));
    // Every item must be checkable, and only the item of the stored lesson may be checked: the
    // lesson choice is exclusive.
    for (int i = 0; i < m->childCount(); ++i) {
        const QAccessible::State s = m->child(i)->state();
        QVERIFY(s.checkable);
        QCOMPARE(bool(s.checked), m->child(i)->text(QAccessible::Name) == QStringLiteral("Hoshi第2课"));
    }

    // Pressed through the bus: the lesson is chosen and the menu closes, as after a click.
    QVERIFY(press(menuItem(menu, QStringLiteral("Hoshi第5课"))));
    // No QTRY here: by the time doAction returns, the menu must already be hidden.
    QVERIFY(!menu->isVisible());
    // The choice reaches both the frame and the settings file under WordFX/Lesson.
    QCOMPARE(frame->currentLesson, QStringLiteral("Hoshi第5课"));
    QCOMPARE(settings().ReadString(QStringLiteral("WordFX"), QStringLiteral("Lesson"), {}),
             QStringLiteral("Hoshi第5课"));
    // The check mark moves with the choice: Hoshi第5课 is now checked and Hoshi第2课 is not.
    QVERIFY(menuItem(menu, QStringLiteral("Hoshi第5课"))->state().checked);
    QVERIFY(!menuItem(menu, QStringLiteral("Hoshi第2课"))->state().checked);

    // A click runs the same handler.
    act(frame->lessonMenuLabel, Access::pressAction());
    QTRY_VERIFY(menu->isVisible());
    // When the menu opens again, focus follows the new lesson, not the first item.
    QCOMPARE(focusedItem(menu), QStringLiteral("Hoshi第5课"));
    // The fourth action, at index 3, is clicked at the centre of its geometry. The frame ending on
    // that action's text shows that a click and a press from the bus lead to the same lesson
    // change.
    QAction *fourth = menu->actions().at(3);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(fourth).center());
    QVERIFY(!menu->isVisible());
    QCOMPARE(frame->currentLesson, fourth->text());
}

void TestAccessibility::miniStripMenu()
{
    ShellFixture fx(registerAll);
    setLesson(QStringLiteral("WordMini"), QStringLiteral("Hoshi第2课"));
    fx.main->show();
    (*fx.shell->commandAt({1, QStringLiteral("BarButton3")}))(); // 迷你单词
    QWidget *mini = nullptr;
    // The strip is found among the top-level windows by its object name; only a visible one
    // counts.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("MiniForm") && w->isVisible())
            mini = w;
    QVERIFY(mini);
    auto *menu = mini->findChild<QMenu *>(QStringLiteral("MiniForm_PopupMenu"));
    QVERIFY(menu);

    // The menu key opens the strip's pop-up menu, as a right click would.
    QTest::keyClick(mini, Qt::Key_Menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(access(menu)->text(QAccessible::Name), QStringLiteral("迷你单词菜单"));
    // The strip plays on opening: the first item that can be chosen is the stop.
    QCOMPARE(focusedItem(menu), QStringLiteral("停止播放"));
    QAccessibleInterface *play = menuItem(menu, QStringLiteral("自动播放"));
    QAccessibleInterface *random = menuItem(menu, QStringLiteral("随机顺序"));
    QVERIFY(play && random);
    // The item captioned 自动播放 must be disabled, which is why focus skips to 停止播放.
    QVERIFY(play->state().disabled);
    // The random-order item starts checkable and unchecked, so the press below has to switch it
    // on.
    QVERIFY(random->state().checkable);
    QVERIFY(!random->state().checked);
    // Sub-menus are named by their titles.
    for (const QString &title :
         {QStringLiteral("选择课程"), QStringLiteral("发音次数"), QStringLiteral("间隔时间")}) {
        // Each sub-menu entry must offer the show-menu action. The QMenu behind it is found by
        // matching action text, and its own bus name must equal that title.
        QAccessibleInterface *item = menuItem(menu, title);
        QVERIFY(item && item->actionInterface()->actionNames().contains(Access::showMenuAction()));
        QMenu *sub = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == title)
                sub = a->menu();
        QVERIFY(sub);
        QCOMPARE(access(sub)->text(QAccessible::Name), title);
    }

    // Pressing a checkable item closes the menu and stores the new state as "1" under
    // WordMini/RandomOrder.
    QVERIFY(press(random));
    QVERIFY(!menu->isVisible());
    QCOMPARE(settings().ReadString(QStringLiteral("WordMini"), QStringLiteral("RandomOrder"), {}),
             QStringLiteral("1"));

    // A lesson chosen in the sub-menu through the bus closes both menus.
    QTest::keyClick(mini, Qt::Key_Menu);
    QTRY_VERIFY(menu->isVisible());
    QAccessibleInterface *lessons = menuItem(menu, QStringLiteral("选择课程"));
    QVERIFY(lessons);
    // Opening the lesson sub-menu through the bus brings up the strip's own LessonMenu, a child of
    // the strip window.
    lessons->actionInterface()->doAction(Access::showMenuAction());
    QMenu *lessonMenu = mini->findChild<QMenu *>(QStringLiteral("LessonMenu"));
    QTRY_VERIFY(lessonMenu->isVisible());
    QCOMPARE(focusedItem(lessonMenu), QStringLiteral("Hoshi第2课"));
    // Pressing an item of the sub-menu must hide both the sub-menu and its parent, and store the
    // lesson under WordMini.
    QVERIFY(press(menuItem(lessonMenu, QStringLiteral("Hoshi第6课"))));
    QVERIFY(!lessonMenu->isVisible());
    QVERIFY(!menu->isVisible());
    QCOMPARE(settings().ReadString(QStringLiteral("WordMini"), QStringLiteral("Lesson"), {}),
             QStringLiteral("Hoshi第6课"));
    // The strip was found as a top-level window of its own, so it is closed here explicitly.
    mini->close();
}

void TestAccessibility::fullScreenMenuAndItsLessonMenu()
{
    ShellFixture fx(registerAll);
    setLesson(QStringLiteral("Text"), QStringLiteral("Hoshi第2课"));
    WorkFrame *frame = fx.open(1, QStringLiteral("BarButton4")); // the reading frame inserts the lessons
    QVERIFY(frame);
    // FullScreenForm::instance() must be non-null once the reading frame has opened.
    auto *form = reading::FullScreenForm::instance();
    QVERIFY(form);
    auto *menu = fx.main->findChild<QMenu *>(QStringLiteral("PopupMenu_FullScreen"));
    QVERIFY(menu);

    // The menu key opens it as a right click does.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(10, 10), form->mapToGlobal(QPoint(10, 10)));
    // sendEvent delivers the keyboard-reason context-menu event synchronously; the local point
    // (10, 10) is mapped to global coordinates for the event's second position.
    QApplication::sendEvent(form, &key);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(access(menu)->text(QAccessible::Name), QStringLiteral("全屏显示菜单"));
    // In the full-screen menu, focus lands first on 自动播放.
    QCOMPARE(focusedItem(menu), QStringLiteral("自动播放"));
    QAccessibleInterface *select = menuItem(menu, QStringLiteral("选择课程"));
    QVERIFY(select && select->actionInterface()->actionNames().contains(Access::showMenuAction()));

    select->actionInterface()->doAction(Access::showMenuAction());
    // The sub-menu opened from the full-screen menu is the main window's lessonMenu, the same menu
    // as in lessonMenu(). It opens on the lesson stored under Text.
    QMenu *lessons = fx.main->lessonMenu();
    QTRY_VERIFY(lessons->isVisible());
    QCOMPARE(access(lessons)->text(QAccessible::Name), QStringLiteral("选择课程"));
    QCOMPARE(focusedItem(lessons), QStringLiteral("Hoshi第2课"));
    // A lesson chosen here closes both menus and changes the reading frame's lesson.
    QVERIFY(press(menuItem(lessons, QStringLiteral("Hoshi第6课"))));
    QVERIFY(!lessons->isVisible());
    QVERIFY(!menu->isVisible());
    QCOMPARE(frame->currentLesson, QStringLiteral("Hoshi第6课"));
}

void TestAccessibility::dueCountIsALinkToTheirReview_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Space") << "Space";
    QTest::newRow("screen reader") << "press";
}

void TestAccessibility::dueCountIsALinkToTheirReview()
{
    QFETCH(QString, how);
    ShellFixture fx(registerAll);
    fx.main->show();
    // The window must be exposed before the mouse and key events are sent, so that they reach a
    // shown label.
    QVERIFY(QTest::qWaitForWindowExposed(fx.main));
    auto *due = fx.main->findChild<QLabel *>(QStringLiteral("DueTodayLabel"));
    QVERIFY(due);
    // The label must take Tab focus and report itself focusable, so keyboard users can reach it.
    QVERIFY(due->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface *link = access(due);
    QCOMPARE(link->role(), QAccessible::Link);
    // The count of 2 in the name comes from the two entries seeded by seedDueWords().
    QCOMPARE(link->text(QAccessible::Name), QStringLiteral("今日待复习单词: 2 个"));
    QVERIFY(link->state().focusable);

    // Any value other than the three named ones falls through to the bus's press action.
    if (how == QLatin1String("mouse"))
        QTest::mouseClick(due, Qt::LeftButton);
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(due, Qt::Key_Return);
    else if (how == QLatin1String("Space"))
        QTest::keyClick(due, Qt::Key_Space);
    else
        act(due, Access::pressAction());

    // The road of the start-page shortcut 单词复习: the group opens and its button is down.
    QTRY_VERIFY(qobject_cast<words::ReviewFrame *>(g::currentFrame));
    // The cast is repeated after QTRY_VERIFY because that macro only waits; it keeps no result.
    auto *frame = qobject_cast<words::ReviewFrame *>(g::currentFrame);
    // The review's side-bar button must be checked, which shows the frame was opened through the
    // side bar.
    QVERIFY(fx.main->sideBar()->openFrame()->button(QStringLiteral("BarButton2"))->isChecked());
    QCOMPARE(frame->currentPart(), words::ReviewPart::DueToday);
    // QTRY because the working table may fill after the frame appears. The expected order puts the
    // word last answered wrong six days ago before the one answered wrong yesterday.
    QTRY_COMPARE(tableCodes(frame->workingTable()), QStringList({"KZ1D0201003", "KZ1D0101002"}));
    QCOMPARE(frame->mode(), 1);
}

void TestAccessibility::pictureButtonsAreNamed()
{
    ShellFixture fx(registerAll);
    QStringList unnamed;
    // A grid's corner button is no child of the grid on the bus (its cells are): not counted.
    const auto check = [&unnamed](const QString &where) {
        // Scans every button of every top-level window. A button is recorded only when it has no
        // visible text and its bus name is blank too, as where:objectName/parentName.
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                if (!qobject_cast<QAbstractItemView *>(b->parentWidget()) && b->text().trimmed().isEmpty()
                    && access(b)->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << where + QLatin1Char(':') + b->objectName() + QLatin1Char('/')
                                   + b->parentWidget()->objectName();
    };
    // The start page is scanned before any frame opens.
    check(QStringLiteral("start page"));
    // Tries all 15 slots, groups 0 to 2 and buttons 1 to 5, but only those with a frame that also
    // opens. Each scan is labelled with the opened frame's object name.
    for (int group = 0; group <= 2; ++group)
        for (int n = 1; n <= 5; ++n) {
            const QString button = QStringLiteral("BarButton%1").arg(n);
            if (fx.shell->frameAt({group, button}) && fx.open(group, button))
                check(g::currentFrame->objectName());
        }
    // Each scan covers every top-level window, so a button that is still shown after the next
    // frame opens would otherwise be listed once per scan.
    unnamed.removeDuplicates();
    // On failure the message lists every unnamed button, separated by commas.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

    // The kana quiz's peek button says what it does.
    QVERIFY(fx.open(0, QStringLiteral("BarButton3")));
    // The kana quiz frame (group 0, BarButton3) holds the peek button under the name
    // PX_Look_Button.
    auto *peek = g::currentFrame->findChild<QAbstractButton *>(QStringLiteral("PX_Look_Button"));
    QVERIFY(peek);
    QCOMPARE(access(peek)->text(QAccessible::Name), QStringLiteral("看一下答案"));
}

void TestAccessibility::messageBoxButtonsAnswerThePress_data()
{
    // The columns hold QMessageBox enum values as ints. `pressed` is always one of the buttons in
    // `buttons`, and `detail` is empty except in the last row.
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("pressed");
    using B = QMessageBox;
    QTest::newRow("notice OK") << int(B::Information) << int(B::Ok) << QString() << int(B::Ok);
    QTest::newRow("question Yes") << int(B::Question) << int(B::Yes | B::No) << QString() << int(B::Yes);
    QTest::newRow("question No") << int(B::Question) << int(B::Yes | B::No) << QString() << int(B::No);
    QTest::newRow("end of drill OK") << int(B::Information) << int(B::Ok | B::Cancel) << QString()
                                     << int(B::Ok);
    QTest::newRow("end of drill Cancel")
        << int(B::Information) << int(B::Ok | B::Cancel) << QString() << int(B::Cancel);
    QTest::newRow("completion warning") << int(B::Warning) << int(B::Ok) << QString() << int(B::Ok);
    // The only row with detailed text, so a box that has a details section is covered too.
    QTest::newRow("damaged file with details")
        << int(B::Critical) << int(B::Ok) << QStringLiteral("file is encrypted or is not a database")
        << int(B::Ok);
}

void TestAccessibility::messageBoxButtonsAnswerThePress()
{
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(QString, detail);
    QFETCH(int, pressed);
    QString named;
    // A zero-delay timer runs only once control is back in an event loop, here the one showMessage
    // runs while the box is shown. If there is no modal box or it lacks the button, nothing is
    // pressed, `named` stays empty, and the check after showMessage fails.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QAbstractButton *button = box ? box->button(QMessageBox::StandardButton(pressed)) : nullptr;
        if (!button)
            return;
        // The name is read before the press, because after the press the box and its buttons may
        // be gone.
        named = access(button)->text(QAccessible::Name);
        act(button, Access::pressAction());
    });
    // A box the press did not close is closed after a while, and answers Escape's button.
    QPointer<QWidget> stuck;
    // After 3 s, whatever modal widget is still open is recorded in `stuck` and closed, so a box
    // the press failed to close cannot hang the test.
    QTimer::singleShot(3000, [&] {
        stuck = QApplication::activeModalWidget();
        if (stuck)
            stuck->close();
    });
    // The box has no parent widget. Its text is the same in every row; only the icon, buttons and
    // detail change.
    const QMessageBox::StandardButton answer =
        showMessage(QStringLiteral("提示"), QStringLiteral("数据文件已损坏"), QMessageBox::Icon(icon),
                    QMessageBox::StandardButtons(buttons), nullptr, false, detail);
    QVERIFY(!named.isEmpty());
    QVERIFY2(!stuck, "the press did not close the box");
    // The value showMessage returns must be the very button pressed through the bus.
    QCOMPARE(int(answer), pressed);
}

HOSHI_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
