#include "words/drill/DrillModes.h"

namespace hoshi::words {

QString storeTable(WordFrameKind kind)
{
    return kind == WordFrameKind::FirstMemorisation ? QStringLiteral("UnFinishedWord1")
                                                    : QStringLiteral("UnFinishedWord2");
}

int modeCount(WordFrameKind kind)
{
    return kind == WordFrameKind::FirstMemorisation ? 4 : 3;
}

} // namespace hoshi::words
