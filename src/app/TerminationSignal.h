#pragma once
// SIGTERM and SIGINT close the main window as its close button does (frames save their
// work first) instead of ending the program on the spot.

class QWidget;

namespace hoshi {

// Routes the signals to window->close() through the event loop; call once.
void closeOnTerminationSignal(QWidget *window);

} // namespace hoshi
