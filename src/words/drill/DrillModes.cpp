/*
 * Maps a frame kind to its unfinished-word store table and its mode count; every kind other than
 * FirstMemorisation gets the review values.
 */
#include "words/drill/DrillModes.h"

#include "content/CourseSchema.h"

namespace hoshi::words {

QString storeTable(WordFrameKind kind)
{
    return kind == WordFrameKind::FirstMemorisation ? schema::UnFinished::FirstMemorisation
                                                    : schema::UnFinished::Review;
}

int modeCount(WordFrameKind kind)
{
    return kind == WordFrameKind::FirstMemorisation ? 4 : 3;
}

} // namespace hoshi::words
