#include "game/Module.h"

namespace hoshi::game {

void registerModule(Shell &) {}

} // namespace hoshi::game
