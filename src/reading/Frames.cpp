// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::reading {
void registerFrames() {}
} // namespace hoshi::reading
