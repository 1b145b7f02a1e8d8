#pragma once

namespace hoshi {
class Shell;
}

namespace hoshi::stats {

// Registers the review log, the due-word count of the start page and the statistics page.
void registerModule(Shell &shell);

} // namespace hoshi::stats
