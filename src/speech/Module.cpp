#include "speech/Module.h"

namespace hoshi::speech {

void registerModule(Shell &) {}

} // namespace hoshi::speech
