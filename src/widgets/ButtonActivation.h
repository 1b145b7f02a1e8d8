#pragma once
#include <QAbstractButton>

#include <memory>

namespace hoshi {

// Runs `handler` once each time the learner activates `button`, however that is done: a
// click (mouse, keyboard, a screen reader's "Press") or, on a checkable button, a screen
// reader's "Toggle", which checks the button without clicking it. A click that checks the
// button runs the handler once, not twice; clicking a button that is checked already runs it
// too. Unchecking (by an exclusive group) runs nothing.
template <typename Handler> void onActivated(QAbstractButton *button, QObject *context, Handler handler)
{
    // Every click starts with pressed and emits toggled before clicked: the flag tells the
    // click that its toggle ran the handler already.
    auto toggledNow = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, context, [=] { *toggledNow = false; });
    QObject::connect(button, &QAbstractButton::toggled, context, [=](bool checked) {
        if (!checked)
            return;
        *toggledNow = true;
        handler();
    });
    QObject::connect(button, &QAbstractButton::clicked, context, [=] {
        if (*toggledNow) {
            *toggledNow = false;
            return;
        }
        handler();
    });
}

} // namespace hoshi
