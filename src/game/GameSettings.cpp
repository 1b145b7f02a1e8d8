#include "game/GameSettings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

namespace hoshi::game::gamesettings {

namespace {
const QString Section = QStringLiteral("Game01");
}

GameOptions read()
{
    const SettingsFile &ini = settings();
    GameOptions o;
    o.tempo = ini.ReadInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 0);
    o.speakWords = ini.ReadBool(Section, QStringLiteral("SpeakForeignlanguage"), true);
    o.showIcons = ini.ReadBool(Section, QStringLiteral("ICOTS"), true);
    o.playSounds = ini.ReadBool(Section, QStringLiteral("SoundTS"), true);
    o.randomOrder = ini.ReadBool(Section, QStringLiteral("RandomOrder"), true);
    o.gameTime = gameTime();
    return o;
}

int gameTime()
{
    return settings().ReadInteger(Section, QStringLiteral("GameTime"), 60);
}

QString lesson()
{
    return settings().ReadString(Section, QStringLiteral("Lesson"), QStringLiteral("Hoshi第1课"));
}

void writeLesson(const QString &lesson, const QString &unitName)
{
    settings().WriteString(Section, QStringLiteral("UnitName"), unitName);
    settings().WriteString(Section, QStringLiteral("Lesson"), lesson);
}

void writeSpeakWords(bool on)
{
    settings().WriteBool(Section, QStringLiteral("SpeakForeignlanguage"), on);
}

void writePlaySounds(bool on)
{
    settings().WriteBool(Section, QStringLiteral("SoundTS"), on);
}

void writeShowIcons(bool on)
{
    settings().WriteBool(Section, QStringLiteral("ICOTS"), on);
}

} // namespace hoshi::game::gamesettings
