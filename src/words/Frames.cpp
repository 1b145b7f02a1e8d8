// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::words {
void registerFrames() {}
} // namespace hoshi::words
