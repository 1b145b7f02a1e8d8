#pragma once
// SIGTERM and SIGINT close the main window as its close button does, without the exit
// question (frames save their work first), instead of ending the program on the spot.

namespace hoshi {

class MainForm;

// Routes the signals to main->closeWithoutQuestion() through the event loop; call once.
void closeOnTerminationSignal(MainForm *main);

} // namespace hoshi
