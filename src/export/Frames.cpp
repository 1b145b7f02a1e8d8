// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::exporter {
void registerFrames() {}
} // namespace hoshi::exporter
