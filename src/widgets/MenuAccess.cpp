#include "widgets/MenuAccess.h"

#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace hoshi {

namespace {

const char *const HelperName = "MenuAccess";

// The checked item of an exclusive group: the learner's current choice (such as the lesson).
bool isCurrentChoice(const QAction *a)
{
    return a->isChecked() && a->actionGroup() && a->actionGroup()->isExclusive();
}

// The item a menu makes current when it shows: the current choice, else the first enabled item
// that does not open a sub-menu (making that current would open it).
QAction *itemToFocus(const QMenu *menu)
{
    QAction *first = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        if (isCurrentChoice(a))
            return a;
        if (!first && !a->menu())
            first = a;
    }
    return first;
}

bool hasHelper(const QMenu *menu)
{
    return menu->findChild<QObject *>(QLatin1String(HelperName), Qt::FindDirectChildrenOnly);
}

// Closes the open pop-up menus, from the innermost out.
void closeOpenMenus(QMenu *menu)
{
    for (int guard = 0; guard < 16; ++guard) {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            break;
        popup->hide();
    }
    menu->hide();
}

class MenuAccess : public QObject
{
public:
    MenuAccess(QMenu *menu, const QString &name) : QObject(menu), m_menu(menu)
    {
        setObjectName(QLatin1String(HelperName));
        menu->setAccessibleName(name);
        menu->installEventFilter(this);
        for (QAction *a : menu->actions())
            coverSubMenu(a);
        // A click hides the menus before the item's handlers run; an item pressed through the
        // bus is only triggered, so the menus are closed here, before its handlers run too.
        connect(menu, &QMenu::triggered, this, [this] {
            if (m_menu->isVisible() || qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                closeOpenMenus(m_menu);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_menu) {
            if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged)
                coverSubMenu(static_cast<QActionEvent *>(event)->action());
            else if (event->type() == QEvent::Show)
                // After the menu has announced itself and after Qt has made the first item current
                // for a sub-menu opened by keyboard.
                QTimer::singleShot(0, this, &MenuAccess::focusItem);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void coverSubMenu(QAction *action)
    {
        QMenu *sub = action ? action->menu() : nullptr;
        if (!sub || hasHelper(sub))
            return;
        QString title = sub->title().isEmpty() ? action->text() : sub->title();
        new MenuAccess(sub, title.remove(QLatin1Char('&')));
    }

    void focusItem()
    {
        if (!m_menu->isVisible())
            return;
        // The current choice wins over the first item Qt makes current for the keyboard.
        QAction *item = itemToFocus(m_menu);
        if (item && (!m_menu->activeAction() || isCurrentChoice(item)))
            m_menu->setActiveAction(item);
    }

    QPointer<QMenu> m_menu;
};

} // namespace

void makeMenuAccessible(QMenu *menu, const QString &name)
{
    if (!menu)
        return;
    if (hasHelper(menu))
        menu->setAccessibleName(name);
    else
        new MenuAccess(menu, name);
}

} // namespace hoshi
