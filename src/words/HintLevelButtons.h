#pragma once
// The three hint-level radio buttons of a drill page ("单词认知", "词义认知", "听力认知").
// A level chosen by the learner, however the button is activated (mouse, keyboard, or a
// screen reader's press or toggle action), is reported by levelChosen; showing a stored level
// is silent.

#include "words/FirstMemoState.h"

#include <QObject>

class QButtonGroup;
class QHBoxLayout;
class QWidget;

namespace hoshi::words {

class HintLevelButtons : public QObject
{
    Q_OBJECT
public:
    // The buttons are named prefix + "sRadioButton1" … "3" and added to `row`.
    HintLevelButtons(const char *prefix, QWidget *parent, QHBoxLayout *row);

    HintLevel level() const { return m_level; }
    void showLevel(HintLevel level);

signals:
    void levelChosen(HintLevel level);

private:
    QButtonGroup *m_group;
    HintLevel m_level = HintLevel::Word;
    bool m_showing = false;
};

} // namespace hoshi::words
