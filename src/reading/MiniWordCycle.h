#pragma once
// What the mini word strip's popup menu offers for the stored options (its cycle is the shared
// AutoPlayCycle).

#include <QString>

namespace hoshi::reading {

// What the popup menu shows for the state of the strip and the stored options.
struct MiniMenuState
{
    bool autoPlayEnabled = false; // "自动播放"
    bool stopEnabled = false;     // "停止播放"
    bool randomChecked = false;
    bool muteChecked = false;
    bool countDecreaseEnabled = false; // "减少一次"
    bool pauseDecreaseEnabled = false; // "减少一秒"
    QString countCaption;              // "发音次数[n]"
    QString pauseCaption;              // "间隔时间[n]"
};

MiniMenuState miniMenuState(bool autoPlaying, bool randomOrder, bool mute, int speakTimes, int pauseSeconds);

// A stored count or pause one step lower: never below 1.
int oneLess(int value);

} // namespace hoshi::reading
