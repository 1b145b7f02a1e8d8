// Registers the work-area frames of this subsystem with the main window.
#include "app/WorkFrame.h"
#include "words/WordFrame01.h"

namespace hoshi::words {

void registerFrames()
{
    FrameRegistry::instance().add({QStringLiteral("WordFrame01"), 1, QStringLiteral("BarButton1"),
                                   [](QWidget *p) { return new TWordFrame01(p); }});
}

} // namespace hoshi::words
