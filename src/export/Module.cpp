#include "export/Module.h"

namespace hoshi::exporter {

void registerModule(Shell &) {}

} // namespace hoshi::exporter
