/*
 * Checks a stored lesson name against the catalogue. If the name is missing, falls back to the
 * first lesson, saves that through the optional store callback and tells the user.
 */
#include "app/StoredLesson.h"

#include "app/MessageBox.h"

namespace hoshi {

QString openingLesson(const QString &stored, content::Catalogue catalogue,
                      const std::function<void(const QString &)> &store, QWidget *parent)
{
    const QStringList lessons = content::lessonCatalogue(catalogue);
    // An empty catalogue also returns the stored name unchanged, with no message.
    if (lessons.isEmpty() || lessons.contains(stored))
        return stored;
    const QString first = lessons.first();
    if (store)
        store(first);
    showInfo(QStringLiteral("上次学习的课程“%1”在课程数据中不存在，已改为从“%2”开始。").arg(stored, first),
             parent);
    return first;
}

} // namespace hoshi
