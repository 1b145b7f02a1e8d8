#pragma once
#include <QString>

class QMenu;

namespace hoshi {

// Makes a pop-up menu usable with a screen reader. The menu is named `name` and each of its
// sub-menus by its title. When it shows, the checked item of its choice group (such as the
// current lesson), else its first enabled item, becomes its current item, so that the screen
// reader says where the learner is. An item triggered through the accessibility bus closes the
// menus as a click on it does.
void makeMenuAccessible(QMenu *menu, const QString &name);

} // namespace hoshi
