#pragma once
// What the pages of the first-memorisation frame ask of the frame: the working table of the
// last load, the word count of that load, clip playback with the options' tempo and mute,
// and the frame-wide steps the drills end with.

#include "words/FirstMemoState.h"

#include <QString>

namespace hoshi {
class AudioService;
class AutoPlay;
class TableCursor;
} // namespace hoshi

namespace hoshi::words {

class FirstMemoHost
{
public:
    virtual ~FirstMemoHost() = default;

    virtual TableCursor &wordTable() const = 0;
    virtual int loadedCount() const = 0; // words at the last load (the base of "完成:")
    virtual bool isLoading() const = 0;  // set while the frame fills its controls or loads
    virtual QString lessonName() const = 0;
    virtual AudioService &sound() const = 0;
    // The program's auto-play, and whether this frame (its browse mode) owns it.
    virtual AutoPlay &autoPlay() const = 0;
    virtual bool ownsAutoPlay() const = 0;
    // Plays the current word with the options' tempo and mute (nothing without a word).
    virtual void playCurrentWord() = 0;
    // Enters a mode as its mode button does.
    virtual void enterMode(StudyMode mode) = 0;
    // Starts the load step of the current mode (a new round).
    virtual void reload() = 0;
    // Shows the first-use hint at the lesson choice after `delayMs`.
    virtual void pointAtLessonChoice(int delayMs) = 0;
    // The auto-play cycle runs (true) or ended (false): the options are locked meanwhile.
    virtual void autoPlayRunning(bool running) = 0;
};

} // namespace hoshi::words
