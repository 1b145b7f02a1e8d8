#include "words/Module.h"

#include "app/Shell.h"
#include "words/WordFrame01.h"

namespace hoshi::words {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton1")},
                   [](Shell &s, QWidget *parent) { return new WordFrame01(s, parent); });
}

} // namespace hoshi::words
