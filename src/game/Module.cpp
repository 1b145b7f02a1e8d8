#include "game/Module.h"
#include "game/GameFrame1.h"

#include "app/Shell.h"

namespace hoshi::game {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton5")},
                   [](Shell &s, QWidget *parent) { return new GameFrame1(s, parent); });
}

} // namespace hoshi::game
