#pragma once

namespace hoshi::sound {

// Small conveniences over the shared player and recorder owned by the splash window;
// each does nothing when the audio layer is not up (e.g. in a test without it).
void stop(int player);
void stopAndClose(int player);
int playerStatus(int player);
void releasePreviousRecording();

} // namespace hoshi::sound
