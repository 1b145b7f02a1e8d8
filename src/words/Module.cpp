#include "words/Module.h"

#include "app/Shell.h"
#include "words/WordFrame01.h"
#include "words/WordFrame02.h"

#include <memory>

namespace hoshi::words {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton1")},
                   [](Shell &s, QWidget *parent) { return new WordFrame01(s, parent); });
    // The review frame's choices that outlive the frame, for as long as the program runs.
    auto reviewMemory = std::make_shared<ReviewMemory>();
    shell.addFrame({1, QStringLiteral("BarButton2")}, [reviewMemory](Shell &s, QWidget *parent) {
        return new WordFrame02(s, parent, reviewMemory.get());
    });
}

} // namespace hoshi::words
