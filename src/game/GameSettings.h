#pragma once
// Every setting the game reads or writes (section Game01, and the shared tempo).

#include <QString>

namespace hoshi::game {

struct GameOptions
{
    bool speakWords = true;  // SpeakForeignlanguage
    bool showIcons = true;   // ICOTS
    bool playSounds = true;  // SoundTS
    bool randomOrder = true; // RandomOrder
    int gameTime = 60;       // GameTime: seconds per round
    int tempo = 0;           // System/Tempo
};

namespace gamesettings {
GameOptions read();
int gameTime();
QString lesson();
void writeLesson(const QString &lesson, const QString &unitName);
void writeSpeakWords(bool on);
void writePlaySounds(bool on);
void writeShowIcons(bool on);
} // namespace gamesettings

} // namespace hoshi::game
