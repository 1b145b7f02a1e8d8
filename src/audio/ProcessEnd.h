#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define HOSHI_LEAK_CHECK_AT_END 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSHI_LEAK_CHECK_AT_END 1
#endif
#endif
#ifdef HOSHI_LEAK_CHECK_AT_END
#include <sanitizer/lsan_interface.h>
#endif

namespace hoshi {

// Ends the process with `code` once main's own objects are gone, without the library teardown
// that exit() runs. Qt Multimedia 6.4 disconnects its PulseAudio context from an exit handler
// without holding the context's main-loop lock; the main-loop thread can then find its event
// list changed under it and abort the process ("io_events_please_scan == 0", "pd") after every
// file has been written. Everything of ours is saved when each change is made, so nothing is
// lost by skipping that teardown. Under AddressSanitizer, the leak check that exit() would run
// is run here.
[[noreturn]] inline void endProcess(int code)
{
    std::fflush(nullptr);
#ifdef HOSHI_LEAK_CHECK_AT_END
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace hoshi
