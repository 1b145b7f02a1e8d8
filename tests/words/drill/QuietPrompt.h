#pragma once
#include "words/drill/LearnerPrompt.h"

// Nobody to ask in this process: no offer is taken and notes go unsaid.
struct QuietPrompt : hoshi::words::LearnerPrompt
{
    bool confirm(const QString &) override { return false; }
    void inform(const QString &) override {}
    void warn(const QString &) override {}
};
