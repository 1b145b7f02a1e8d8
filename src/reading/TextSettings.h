#pragma once
// Every setting of the text reader, read when needed and written when changed (section
// "Text", and the tempo shared with the other tools in "System").

#include <QString>

namespace hoshi::reading::textsettings {

int speakTimes(); // readings per sentence, 1..99
void setSpeakTimes(int value);
int pauseSeconds(); // pause after each reading, 1..9 s
void setPauseSeconds(int value);
bool loop();
void setLoop(bool value);
bool mute();
void setMute(bool value);
int tempo(); // -50..50 %
void setTempo(int value);
QString lesson();
void setLesson(const QString &value);

} // namespace hoshi::reading::textsettings
