// Registers the work-area frames of this subsystem with the main window.
namespace hoshi::export {
void registerFrames() {}
} // namespace hoshi::export
