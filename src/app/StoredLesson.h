#pragma once
// The lesson a view opens with. A stored lesson that the course does not hold (a setting
// left from another course, or edited by hand) would open an empty list that the drills
// count as finished; the view opens the first lesson of its catalogue instead and says so.

#include "content/CourseData.h"

#include <QString>

#include <functional>

class QWidget;

namespace hoshi {

// `stored` when the catalogue lists it (or lists nothing to fall back on); otherwise the
// catalogue's first lesson, handed to `store` and announced in one message box.
QString openingLesson(const QString &stored, content::Catalogue catalogue,
                      const std::function<void(const QString &)> &store, QWidget *parent);

} // namespace hoshi
