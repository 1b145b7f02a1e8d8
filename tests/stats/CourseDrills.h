#pragma once
// Describes the course's drills as the program's tools do, for tests of the review log that run
// without the tools.
#include "app/StudyRecord.h"
#include "game/Drills.h"
#include "speech/Drills.h"
#include "words/Drills.h"

inline void describeCourseDrills()
{
    using namespace hoshi;
    for (const auto &list :
         {words::firstMemoDrills(), words::reviewDrills(), speech::kanaQuizDrills(), game::gameDrills()})
        for (const DrillInfo &drill : list)
            describeDrill(drill);
}
