// The clip decoder: any bytes are decoded into a clip inside the program's bounds or refused
// with a reason.
#include "FuzzInput.h"

#include "audio/AudioClip.h"

#include <cmath>

using namespace hoshi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AudioClip clip;
    QString error;
    if (!decodeAudioMemory(fuzz::bytesOf(data, size), clip, &error)) {
        if (error.isEmpty())
            fuzz::propertyFailed("a refused clip without a reason");
        return 0;
    }
    using namespace cliplimits;
    if (clip.rate < MinRate || clip.rate > MaxRate || clip.channels < 1 || clip.channels > MaxChannels)
        fuzz::propertyFailed("a decoded clip outside the rate or channel bounds");
    if (clip.samples.size() % size_t(clip.channels) != 0)
        fuzz::propertyFailed("a decoded clip with a partial frame");
    if (clip.durationMs() > MaxSeconds * 1000)
        fuzz::propertyFailed("a decoded clip longer than the bound");
    // What the players do with it next.
    const AudioClip converted = convertClip(clip, 44100, 2);
    if (converted.channels != 2 || converted.samples.size() % 2 != 0)
        fuzz::propertyFailed("a converted clip of the wrong shape");
    return 0;
}
