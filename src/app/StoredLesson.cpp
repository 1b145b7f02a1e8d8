#include "app/StoredLesson.h"

#include "app/MessageBox.h"

namespace hoshi {

QString openingLesson(const QString &stored, content::Catalogue catalogue,
                      const std::function<void(const QString &)> &store, QWidget *parent)
{
    const QStringList lessons = content::lessonCatalogue(catalogue);
    if (lessons.isEmpty() || lessons.contains(stored))
        return stored;
    const QString first = lessons.first();
    if (store)
        store(first);
    showInfo(QStringLiteral("上次学习的课程“%1”在课程数据中不存在，已改为从“%2”开始。").arg(stored, first),
             parent);
    return first;
}

QString openingLesson(const QString &stored, const QString &catalogueTable,
                      const std::function<void(const QString &)> &store, QWidget *parent)
{
    return openingLesson(stored,
                         catalogueTable == QLatin1String("K_Lesson") ? content::Catalogue::Texts
                                                                     : content::Catalogue::Words,
                         store, parent);
}

} // namespace hoshi
