#include "app/Application.h"

namespace hoshi {
namespace words {
void registerFrames();
}
namespace speech {
void registerFrames();
}
namespace reading {
void registerFrames();
}
namespace game {
void registerFrames();
}
namespace exporter {
void registerFrames();
}
} // namespace hoshi

int main(int argc, char **argv)
{
    hoshi::words::registerFrames();
    hoshi::speech::registerFrames();
    hoshi::reading::registerFrames();
    hoshi::game::registerFrames();
    hoshi::exporter::registerFrames();
    return hoshi::runProgram(argc, argv);
}
