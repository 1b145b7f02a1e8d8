// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::speech {
void registerFrames() {}
} // namespace hoshi::speech
