#pragma once

namespace hoshi {
class Shell;
}

namespace hoshi::game {

// Registers this subsystem's frames, windows and commands with the program.
void registerModule(Shell &shell);

} // namespace hoshi::game
