#include "words/Module.h"

#include "app/Shell.h"
#include "words/WordFrame01.h"
#include "words/WordFrame02.h"

namespace hoshi::words {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton1")},
                   [](Shell &s, QWidget *parent) { return new WordFrame01(s, parent); });
    shell.addFrame({1, QStringLiteral("BarButton2")},
                   [](Shell &s, QWidget *parent) { return new WordFrame02(s, parent); });
}

} // namespace hoshi::words
