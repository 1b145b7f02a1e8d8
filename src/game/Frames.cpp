// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::game {
void registerFrames() {}
} // namespace hoshi::game
