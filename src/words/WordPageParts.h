#pragma once
// Controls the pages of the first-memorisation frame share: captions, word and meaning
// labels, count panels, buttons, and the word area of the follow-read and drill pages.

#include "words/FittedLabel.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QIcon;
class QObject;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;

namespace hoshi {
class LessonLabel;
class TableCursor;
} // namespace hoshi

namespace hoshi::words {

template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *caption(const QString &text, QWidget *parent);
// Japanese text of `pointSize` (bold), centred and wrapped.
FittedLabel *wordLabel(const char *name, int pointSize, QWidget *parent);
// Chinese text of `pointSize`, centred and wrapped.
FittedLabel *meaningLabel(const char *name, int pointSize, QWidget *parent);
QLabel *countPanel(const char *name, const QString &text, QWidget *parent);
QPushButton *textButton(const char *name, const QString &text, QWidget *parent);
QToolButton *answerButton(const char *name, const QString &text, QWidget *parent);
// A picture-only button: its hint is also its accessible name.
QToolButton *pictureButton(const char *name, const QIcon &icon, const QString &hint, QWidget *parent);
QFrame *panel(QWidget *parent);

// The controls of the options panel both word frames have, named as the frames' settings and
// tests know them; the frame lays them out and connects them. `lessonFilter` receives the
// lesson link's events (its click opens the lesson menu).
struct StudyOptions
{
    QSpinBox *speakTimes = nullptr; // readings of each word, 1..99
    QSpinBox *pause = nullptr;      // seconds between readings, 1..9
    QSlider *tempo = nullptr;
    QCheckBox *mute = nullptr;
    QCheckBox *randomOrder = nullptr;
    LessonLabel *lesson = nullptr; // opens the lesson menu
    QComboBox *part = nullptr;     // the lesson part studied
};
StudyOptions buildStudyOptions(QWidget *panel, QObject *lessonFilter);

// The word area of the follow-read and drill pages: a word panel (an optional top row, the
// word and the romanisation) and a meaning panel, each 0.35 of the area's height.
struct WordArea
{
    QFrame *area = nullptr;
    QWidget *wordPanel = nullptr;
    FittedLabel *word = nullptr;
    FittedLabel *roma = nullptr;
    FittedLabel *meaning = nullptr;
};
WordArea buildWordArea(QWidget *page, const char *areaName, const char *wordName, const char *romaName,
                       const char *meaningName);

// The texts of the current word of the working table (empty when it has no row).
struct WordTexts
{
    QString word;
    QString roma; // empty when Roma is null
    QString meaning;
};
// `resumed`: the first word shown after a restore, with the brackets " 『" and "』".
WordTexts currentWordTexts(const TableCursor &wordTemp, bool resumed = false);

} // namespace hoshi::words
