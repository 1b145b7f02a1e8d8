/*
 * Makes the lesson label usable without a mouse. An accessibility factory, installed once,
 * presents it to screen readers as a button with a Press action. Space, Return or Enter emit the
 * same activated signal.
 */
#include "widgets/LessonLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace hoshi {

namespace {

// A label with a Press action, read as a button whose name is the lesson shown.
class LessonLabelAccessible : public QAccessibleWidget
{
public:
    explicit LessonLabelAccessible(LessonLabel *label) : QAccessibleWidget(label, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override
    {
        auto *label = static_cast<LessonLabel *>(widget());
        if (t == QAccessible::Name) {
            const QString lesson = label->text();
            // The name always starts with the fixed prompt and appends the lesson text when one is
            // shown.
            return lesson.isEmpty() ? QStringLiteral("选择课程") : QStringLiteral("选择课程：") + lesson;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            static_cast<LessonLabel *>(widget())->activate();
    }
};

QAccessibleInterface *lessonLabelFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("hoshi::LessonLabel") && object && object->isWidgetType())
        return new LessonLabelAccessible(static_cast<LessonLabel *>(object));
    // Returning null lets Qt fall back to other factories and its default interfaces for any other
    // object.
    return nullptr;
}

} // namespace

LessonLabel::LessonLabel(QWidget *parent) : QLabel(parent)
{
    // The function-local static installs the factory only once, when the first label is built,
    // however many labels follow.
    static const bool installed = [] {
        QAccessible::installFactory(lessonLabelFactory);
        return true;
    }();
    Q_UNUSED(installed)
    setObjectName(QStringLiteral("SelLessonLabel"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("点击这里，选择学习课程！"));
    setStyleSheet(QStringLiteral(
        "QLabel { color: palette(highlight); text-decoration: underline; font-weight: bold; }"));
}

void LessonLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    // Other keys fall through to QLabel's handling.
    QLabel::keyPressEvent(event);
}

} // namespace hoshi
