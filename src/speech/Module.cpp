#include "speech/Module.h"

#include "app/Shell.h"
#include "speech/VoiceFrame2.h"
#include "speech/VoiceFrame3.h"

namespace hoshi::speech {

void registerModule(Shell &shell)
{
    shell.addFrame({0, QStringLiteral("BarButton2")},
                   [](Shell &s, QWidget *parent) { return new VoiceFrame2(s, parent); });
    shell.addFrame({0, QStringLiteral("BarButton3")},
                   [](Shell &s, QWidget *parent) { return new VoiceFrame3(s, parent); });
}

} // namespace hoshi::speech
