#pragma once
// The program with the reading module registered, the text reader opened from its side-bar
// button, and an audio service that notes the clips asked of it (and with `playForReal` plays
// them too).

#include "FakeAudio.h"
#include "ShellFixture.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "reading/FullScreenForm.h"
#include "reading/Module.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextStream>
#include <QTimer>

// Every sentence of the built-in course with its translation.
inline QList<std::pair<QString, QString>> courseSentences()
{
    QList<std::pair<QString, QString>> out;
    for (int lesson = 2; lesson <= 20; ++lesson) {
        QFile file(
            QStringLiteral(HOSHI_SOURCE_DIR "/course/texts/%1.tsv").arg(lesson, 2, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&file);
        in.readLine();
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char('\t'));
            if (cells.size() >= 5)
                out.append({cells[2], cells[4]});
        }
    }
    return out;
}

// True when the word-wrapped text of `label` fits its contents rectangle.
inline bool fits(const QLabel *label)
{
    return label->heightForWidth(label->contentsRect().width()) <= label->contentsRect().height();
}

struct ReadingSession : ShellFixture
{
    explicit ReadingSession(bool playForReal = false)
        : ShellFixture(
            hoshi::reading::registerModule,
            std::make_unique<FakeAudio>(playForReal ? FakeAudio::Clips::Played : FakeAudio::Clips::Silent))
    {}

    FakeAudio &noted() { return static_cast<FakeAudio &>(*audio); }
    static void set(const QString &key, const QVariant &value)
    {
        hoshi::settings().WriteString(QStringLiteral("Text"), key, value.toString());
    }
    static QString get(const QString &key)
    {
        return hoshi::settings().ReadString(QStringLiteral("Text"), key, QStringLiteral("<none>"));
    }

    // Opens the reader on `lesson` and its part `part` and waits for the list.
    hoshi::WorkFrame *open(const QString &lesson = QStringLiteral("Hoshi第2课"), int part = 0)
    {
        set(QStringLiteral("Lesson"), lesson);
        frame = ShellFixture::open(1, QStringLiteral("BarButton4"));
        if (!frame || !waitLoaded())
            return nullptr;
        if (part != 0) {
            find<QComboBox>("sComboBox1")->setCurrentIndex(part);
            if (!waitLoaded())
                return nullptr;
        }
        return frame;
    }
    bool waitLoaded()
    {
        auto *timer = find<QTimer>("Timer1");
        return QTest::qWaitFor([timer] { return !timer->isActive(); }, 3000);
    }
    template <class T> T *find(const char *name) const
    {
        return frame ? frame->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char *label) const { return find<QLabel>(label)->text(); }
    // Ends the clip playing on the clip channel, as the player does at the end of a sound.
    void endClip() { noted().finish(hoshi::AudioService::Channel::Clip); }
    static hoshi::reading::FullScreenForm *form() { return hoshi::reading::FullScreenForm::instance(); }

    hoshi::WorkFrame *frame = nullptr;
};
