#pragma once
#include <QString>

namespace hoshi::exporter {

// The MP3 export's settings (section "MP3Out"), read when needed and written on change.
struct ExportSettings
{
    // The stored output folder; the default folder when none is stored or the stored one is
    // not an absolute path of this machine (a drive path such as "C:\...").
    static QString outPath();
    static int speakTimes(); // readings per recording, 1..10
    static void setSpeakTimes(int times);
    static int pauseSeconds(); // silence after a reading, 1..5
    static void setPauseSeconds(int seconds);
};

} // namespace hoshi::exporter
