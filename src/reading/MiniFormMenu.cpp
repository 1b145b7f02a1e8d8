// The popup menu of the mini word strip: building it, its state on popup and its commands.

#include "reading/MiniForm.h"

#include "app/AutoPlay.h"
#include "app/PauseInterval.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "audio/AudioService.h"
#include "content/CourseData.h"
#include "reading/SettingKeys.h"
#include "widgets/BalloonHint.h"
#include "widgets/MenuAccess.h"

#include <QActionGroup>
#include <QMenu>
#include <QTimer>

namespace hoshi::reading {

namespace {

// The group index of the lesson items; items of another group are not lessons.
constexpr int LessonGroupIndex = 2;

// Appends an action with the caption and gives it a Latin-1 object name, so the item can be found
// by name; the action is returned so the caller can wire its signal.
QAction *addNamedAction(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Same as addNamedAction for a separator; the separator returned for "N4" becomes m_lessonsEnd,
// the anchor the lesson sub-menu is inserted before.
QAction *addNamedSeparator(QMenu *menu, const char *name)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// Builds the popup once. aboutToShow is tied to updateMenu, so each popup reflects the current
// play state and the stored count and pause. The lesson sub-menu is created here but not added;
// rebuildLessonMenu inserts it and removeLessonMenu takes it out.
void MiniForm::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("MiniForm_PopupMenu"));
    // Keeps the adjacent separators N3 and N4 both present while no lesson sub-menu lies between
    // them.
    m_menu->setSeparatorsCollapsible(false);
    connect(m_menu, &QMenu::aboutToShow, this, &MiniForm::updateMenu);

    m_autoPlayAction = addNamedAction(m_menu, "M_AutoPlay", QStringLiteral("自动播放"));
    connect(m_autoPlayAction, &QAction::triggered, this, &MiniForm::onAutoPlay);
    m_stopAction = addNamedAction(m_menu, "M_Stop", QStringLiteral("停止播放"));
    connect(m_stopAction, &QAction::triggered, this, &MiniForm::onStop);
    addNamedSeparator(m_menu, "N3");
    m_lessonsEnd = addNamedSeparator(m_menu, "N4");

    m_lessonMenu = new QMenu(QStringLiteral("选择课程"), this);
    m_lessonMenu->setObjectName(QStringLiteral("LessonMenu"));
    // The sub-menu's own item is checkable so it can show whether the stored lesson is one of the
    // catalogue's (rebuildLessonMenu) or one was just chosen (onLessonChosen).
    m_lessonMenu->menuAction()->setCheckable(true);

    m_randomAction = addNamedAction(m_menu, "M_RandomOrder", QStringLiteral("随机顺序"));
    m_randomAction->setCheckable(true);
    connect(m_randomAction, &QAction::triggered, this, &MiniForm::onRandomOrderToggled);
    m_muteAction = addNamedAction(m_menu, "M_Mute", QStringLiteral("关闭声音"));
    m_muteAction->setCheckable(true);
    connect(m_muteAction, &QAction::triggered, this, &MiniForm::onMuteToggled);

    // Each sub-menu holds an increase item, a decrease item, a separator and a caption item that
    // shows the stored value; the caption item has no handler.
    QMenu *count = m_menu->addMenu(QStringLiteral("发音次数"));
    count->setObjectName(QStringLiteral("N5"));
    connect(addNamedAction(count, "M_Timers_Add", QStringLiteral("增加一次")), &QAction::triggered, this,
            [this] { onCountChanged(+1); });
    m_countDecAction = addNamedAction(count, "M_Timers_Dec", QStringLiteral("减少一次"));
    connect(m_countDecAction, &QAction::triggered, this, [this] { onCountChanged(-1); });
    count->addSeparator();
    // The "[1]" caption is a placeholder; the updateMenu call at the end of buildMenu replaces it
    // with the stored count.
    m_countAction = addNamedAction(count, "M_Timers", QStringLiteral("发音次数[1]"));

    QMenu *pause = m_menu->addMenu(QStringLiteral("间隔时间"));
    pause->setObjectName(QStringLiteral("N8"));
    connect(addNamedAction(pause, "M_JGTimer_Add", QStringLiteral("增加一秒")), &QAction::triggered, this,
            [this] { onPauseChanged(+1); });
    m_pauseDecAction = addNamedAction(pause, "M_JGTimer_Dec", QStringLiteral("减少一秒"));
    connect(m_pauseDecAction, &QAction::triggered, this, [this] { onPauseChanged(-1); });
    pause->addSeparator();
    m_pauseAction = addNamedAction(pause, "M_JGTimer", QStringLiteral("间隔时间[1]"));

    addNamedSeparator(m_menu, "N15");
    // 返回 closes the strip through QWidget::close, so closeEvent runs as for any other close.
    connect(addNamedAction(m_menu, "N16", QStringLiteral("返    回")), &QAction::triggered, this,
            &QWidget::close);
    makeMenuAccessible(m_menu, QStringLiteral("迷你单词菜单"));
    // Sets captions and enabled states from the stored settings right away, not only on the first
    // aboutToShow.
    updateMenu();
}

// Refills the lesson sub-menu from the word catalogue: one checkable item per lesson, its status
// tip the 1-based position, its data LessonGroupIndex (which onLessonChosen checks). The item
// equal to m_lessonName starts checked.
void MiniForm::rebuildLessonMenu()
{
    m_lessonMenu->clear();
    // The group is a child of the sub-menu, which clear() does not remove, so the old group is
    // deleted before a new one is made; otherwise each rebuild would leave another group behind.
    delete m_lessonGroup;
    m_lessonGroup = new QActionGroup(m_lessonMenu);
    const QStringList lessons = content::lessonCatalogue(content::Catalogue::Words);
    for (int i = 0; i < lessons.size(); ++i) {
        const QString lesson = lessons.at(i);
        QAction *item = m_lessonMenu->addAction(lesson);
        item->setStatusTip(QString::number(i + 1));
        item->setData(LessonGroupIndex);
        item->setCheckable(true);
        item->setChecked(lesson == m_lessonName);
        m_lessonGroup->addAction(item);
        // The item pointer and the lesson name are captured by value, so each item reports its own
        // lesson.
        connect(item, &QAction::triggered, this, [this, item, lesson] { onLessonChosen(item, lesson); });
    }
    m_lessonMenu->menuAction()->setChecked(lessons.contains(m_lessonName));
    // Inserted once, as the fourth item, for as long as the strip shows.
    if (m_menu->actions().value(3) != m_lessonMenu->menuAction())
        m_menu->insertMenu(m_lessonsEnd, m_lessonMenu);
}

// Only takes the sub-menu's action out of the popup; the sub-menu and its items stay for the next
// rebuildLessonMenu, which inserts it again when it is not the fourth item.
void MiniForm::removeLessonMenu()
{
    m_menu->removeAction(m_lessonMenu->menuAction());
}

// The first-use hint is hidden before the menu opens so the two do not overlap; popup does not
// block.
void MiniForm::popupMenu(const QPoint &globalPos)
{
    m_hint->hide();
    m_menu->popup(globalPos);
}

// The play state comes from the shell's auto-play, so another view's playing also shows here. The
// count and pause are read from storage on each call. Example: a stored count of 1 gives "发音次数[1]"
// with 减少一次 disabled.
void MiniForm::updateMenu()
{
    const MiniMenuState s = miniMenuState(m_shell.autoPlay().isPlaying(), m_randomOrder, m_mute,
                                          cfg::WordMini::SpeakTimes.read(), cfg::WordMini::JGTime.read());
    m_autoPlayAction->setEnabled(s.autoPlayEnabled);
    m_stopAction->setEnabled(s.stopEnabled);
    m_randomAction->setChecked(s.randomChecked);
    m_muteAction->setChecked(s.muteChecked);
    m_countDecAction->setEnabled(s.countDecreaseEnabled);
    m_pauseDecAction->setEnabled(s.pauseDecreaseEnabled);
    m_countAction->setText(s.countCaption);
    m_pauseAction->setText(s.pauseCaption);
}

// Starts the shell's auto-play and then m_loadTimer; loading the lesson's words and playing happen
// when that timer fires, not in this call.
void MiniForm::onAutoPlay()
{
    readOptions();
    clearLabels();
    m_shell.autoPlay().start();
    m_loadTimer->start();
    updateMenu();
}

// Stops the shell's auto-play, closes the clip channel and stops the four cycle timers; the hint
// timer is left as it is.
void MiniForm::onStop()
{
    m_shell.autoPlay().stop();
    m_shell.audio().stopAndClose(AudioService::Channel::Clip);
    for (QTimer *timer : {m_loadTimer, m_wordTimer, m_meaningTimer, m_nextStepTimer})
        timer->stop();
    updateMenu();
}

// Stops first, so a running cycle ends before the order changes. The new order is stored but
// nothing restarts; the next 自动播放 uses it.
void MiniForm::onRandomOrderToggled(bool checked)
{
    onStop();
    m_randomOrder = checked;
    cfg::WordMini::RandomOrder.write(checked);
    readOptions();
    clearLabels();
    updateMenu();
}

void MiniForm::onMuteToggled(bool checked)
{
    m_mute = checked; // not stored: the next load reads System/Mute again
}

// Raising has no upper bound; lowering goes through oneLess, so a stored 1 stays 1.
void MiniForm::onCountChanged(int delta)
{
    const int count = cfg::WordMini::SpeakTimes.read();
    cfg::WordMini::SpeakTimes.write(delta > 0 ? count + 1 : oneLess(count));
    updateMenu();
}

void MiniForm::onPauseChanged(int delta)
{
    const int pause = cfg::WordMini::JGTime.read();
    // Raising is capped: min(pause, MaxPauseSeconds - 1) + 1 never exceeds MaxPauseSeconds, and a
    // pause already at the cap stays there. Lowering stops at 1.
    cfg::WordMini::JGTime.write(delta > 0 ? std::min(pause, MaxPauseSeconds - 1) + 1 : oneLess(pause));
    updateMenu();
}

// Items whose data is not LessonGroupIndex are ignored. The chosen item alone ends up checked.
// While the strip is hidden only the check marks change; when it shows, the cycle stops, the
// lesson is stored, and auto-play and the load timer start again.
void MiniForm::onLessonChosen(QAction *item, const QString &lesson)
{
    if (item->data().toInt() != LessonGroupIndex)
        return;
    for (QAction *a : m_lessonMenu->actions())
        a->setChecked(false);
    item->setChecked(true);
    m_lessonMenu->menuAction()->setChecked(true);
    if (!isVisible())
        return;
    onStop();
    m_lessonName = lesson;
    cfg::WordMini::Lesson.write(lesson);
    m_shell.autoPlay().start();
    m_loadTimer->start();
    updateMenu();
}

} // namespace hoshi::reading
