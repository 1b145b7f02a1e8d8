#include "speech/Module.h"

#include "app/Shell.h"
#include "speech/NotesFrame.h"
#include "speech/VoiceFrame2.h"
#include "speech/VoiceFrame3.h"
#include "speech/VoiceRepeatFrame.h"

namespace hoshi::speech {

void registerModule(Shell &shell)
{
    shell.addFrame({0, QStringLiteral("BarButton1")}, [](Shell &s, QWidget *parent) {
        return new NotesFrame(content::NotesBook::Pronunciation, s, parent);
    });
    shell.addFrame({0, QStringLiteral("BarButton2")},
                   [](Shell &s, QWidget *parent) { return new VoiceFrame2(s, parent); });
    shell.addFrame({0, QStringLiteral("BarButton3")},
                   [](Shell &s, QWidget *parent) { return new VoiceFrame3(s, parent); });
    shell.addFrame({2, QStringLiteral("BarButton2")},
                   [](Shell &s, QWidget *parent) { return new VoiceRepeatFrame(s, parent); });
    shell.addFrame({2, QStringLiteral("BarButton3")}, [](Shell &s, QWidget *parent) {
        return new NotesFrame(content::NotesBook::Grammar, s, parent);
    });
}

} // namespace hoshi::speech
