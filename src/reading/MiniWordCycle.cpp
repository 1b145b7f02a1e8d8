/*
 * Maps the strip's play state and stored options to the popup's enabled flags, check marks and
 * captions, and lowers a stored count or pause without letting it fall below 1.
 */
#include "reading/MiniWordCycle.h"

namespace hoshi::reading {

MiniMenuState miniMenuState(bool autoPlaying, bool randomOrder, bool mute, int speakTimes, int pauseSeconds)
{
    MiniMenuState s;
    s.autoPlayEnabled = !autoPlaying;
    s.stopEnabled = autoPlaying;
    s.randomChecked = randomOrder;
    s.muteChecked = mute;
    // Decreasing is offered only from 2 up, matching oneLess, which leaves 1 unchanged.
    s.countDecreaseEnabled = speakTimes >= 2;
    s.pauseDecreaseEnabled = pauseSeconds >= 2;
    s.countCaption = QStringLiteral("发音次数[%1]").arg(speakTimes);
    s.pauseCaption = QStringLiteral("间隔时间[%1]").arg(pauseSeconds);
    return s;
}

int oneLess(int value)
{
    return value > 1 ? value - 1 : value;
}

} // namespace hoshi::reading
