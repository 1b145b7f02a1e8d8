#include "reading/Module.h"

namespace hoshi::reading {

void registerModule(Shell &) {}

} // namespace hoshi::reading
