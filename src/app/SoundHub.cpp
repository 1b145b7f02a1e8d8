/*
 * Thin wrappers that reach the SoundPlay of the window held in g::AboutForm. Each checks that
 * pointer, and for the player calls soundPlay(), before use.
 */
#include "app/SoundHub.h"

#include "app/AboutForm.h"
#include "app/Globals.h"
#include "audio/SoundPlay.h"

namespace hoshi::sound {

void stop(int player)
{
    if (g::AboutForm && g::AboutForm->soundPlay())
        g::AboutForm->soundPlay()->StopSound(player);
}

void stopAndClose(int player)
{
    if (g::AboutForm && g::AboutForm->soundPlay()) {
        g::AboutForm->soundPlay()->StopSound(player);
        g::AboutForm->soundPlay()->CloseSound(player);
    }
}

int playerStatus(int player)
{
    if (g::AboutForm && g::AboutForm->soundPlay())
        return g::AboutForm->soundPlay()->GetPlayerStatus(player);
    // 0 also stands for "no player", which callers cannot tell apart from a real status of 0.
    return 0;
}

void releasePreviousRecording()
{
    if (g::AboutForm)
        g::AboutForm->releaseRecording();
}

} // namespace hoshi::sound
