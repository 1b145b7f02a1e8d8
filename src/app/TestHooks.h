#pragma once
// Hooks for tests that start the real program (tests/damaged): set HOSHI_TEST_HOOKS=1 and
//  - every message box writes "hoshi-message: <caption>: <text>" to stderr (line breaks as
//    " / ") and is answered with its first button of Yes, Ok, Retry, No, Cancel unshown;
//  - web pages and mail are written to stderr ("hoshi-url: ...") instead of being opened;
//  - HOSHI_TEST_OPEN="<group>:<button>" (e.g. "1:BarButton1") opens that side-bar slot once
//    the main window is shown, as a click on its button does; several slots, separated by
//    commas, open one after the other.
// Without HOSHI_TEST_HOOKS nothing changes.

namespace hoshi {

class MainForm;

bool testHooksEnabled();
// Installs the message and web-page hooks; call once the application object exists.
void installTestHooks();
// Opens the slot named by HOSHI_TEST_OPEN from the event loop.
void openTestSlot(MainForm &main);

} // namespace hoshi
