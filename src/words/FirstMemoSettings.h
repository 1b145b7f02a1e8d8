#pragma once
// Every setting the first-memorisation frame reads or writes (section WordCJ, and the tempo
// shared in System), with the defaults of the settings table. The progress keys belong to the
// unfinished-word store (words/drill/UnfinishedStore.h).

#include "words/FirstMemoState.h"

#include <QString>

namespace hoshi::words::firstmemo {

int speakTimes();
void writeSpeakTimes(const QString &text);
int pauseSeconds(); // JGTime
void writePauseSeconds(const QString &text);
bool mute();
void writeMute(bool on);
bool randomOrder();
void writeRandomOrder(bool on);
int tempo(); // System/Tempo
void writeTempo(int percent);
QString lesson();
void writeLesson(const QString &lesson);
bool showNeighbours();                // GD_YX_WX_Disp
bool modeLearnt(StudyMode mode);      // Learn_1 … Learn_4
HintLevel hintLevel(StudyMode drill); // ZC_Learn_Mode / PX_Learn_Mode
void writeHintLevel(StudyMode drill, HintLevel level);
// Browse mode is where an unfinished drill resumes from next time.
void writeBrowseEntered();

} // namespace hoshi::words::firstmemo
