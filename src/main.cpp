/*
 * Runs the program with six subsystem registration functions and passes runProgram's result to
 * endProcess, which ends the process.
 */
#include "app/Application.h"
#include "audio/ProcessEnd.h"
#include "export/Module.h"
#include "game/Module.h"
#include "reading/Module.h"
#include "speech/Module.h"
#include "stats/Module.h"
#include "words/Module.h"

int main(int argc, char **argv)
{
    using namespace hoshi;
    endProcess(runProgram(argc, argv,
                          {words::registerModule, speech::registerModule, reading::registerModule,
                           game::registerModule, exporter::registerModule, stats::registerModule}));
}
