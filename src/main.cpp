#include "app/Application.h"

int main(int argc, char **argv)
{
    return hoshi::runProgram(argc, argv);
}
