#pragma once
// The bookkeeping of the mini word strip: how its cycle goes on after a reading, and what its
// popup menu offers for the stored options.

#include <QString>

namespace hoshi::reading {

// Each word is read a number of times with a pause after each reading; after the last
// reading of a word comes the next word, after the last word the first again.
class MiniWordCycle
{
public:
    enum class Step { ReadAgain, NextWord };

    // Readings of the current word still to come.
    int speakTimes() const { return m_speakTimes; }
    void setSpeakTimes(int times) { m_speakTimes = times; }
    // A reading ended.
    void readingDone() { --m_speakTimes; }
    // The pause after a reading is over: read the word again while readings are left, else
    // go on to the next word with `storedTimes` readings. A count that went below zero (more
    // ends than readings) also moves on, so a word is never read without end.
    Step afterPause(int storedTimes);

    // The row (1-based) after `recNo` among `rowCount` rows: the first after the last.
    static int nextRow(int recNo, int rowCount);

private:
    int m_speakTimes = 1;
};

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
