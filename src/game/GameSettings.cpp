/*
 * Reads and writes the word game's stored options through the cfg setting keys, one key per call;
 * read gathers them into one GameOptions and takes the round length through gameTime.
 */
#include "game/GameSettings.h"

#include "app/Settings.h"
#include "game/SettingKeys.h"

namespace hoshi::game::gamesettings {

GameOptions read()
{
    GameOptions o;
    o.tempo = cfg::System::Tempo.read();
    o.speakWords = cfg::Game01::SpeakForeignlanguage.read();
    o.showIcons = cfg::Game01::ICOTS.read();
    o.playSounds = cfg::Game01::SoundTS.read();
    o.randomOrder = cfg::Game01::RandomOrder.read();
    o.gameTime = gameTime();
    return o;
}

int gameTime()
{
    return cfg::Game01::GameTime.read();
}

QString lesson()
{
    return cfg::Game01::Lesson.read();
}

void writeLesson(const QString &lesson, const QString &unitName)
{
    // The unit name is written before the lesson; initializeFrame passes an empty unit name here,
    // selectLesson passes the menu's parent caption.
    cfg::Game01::UnitName.write(unitName);
    cfg::Game01::Lesson.write(lesson);
}

void writeSpeakWords(bool on)
{
    cfg::Game01::SpeakForeignlanguage.write(on);
}

void writePlaySounds(bool on)
{
    cfg::Game01::SoundTS.write(on);
}

void writeShowIcons(bool on)
{
    cfg::Game01::ICOTS.write(on);
}

} // namespace hoshi::game::gamesettings
