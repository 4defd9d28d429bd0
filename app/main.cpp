/*
 * Passes the arguments, without the program's name, to RunProgram, with RunWindow as its window
 * mode.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/console/Runner.h"
#include "app/desktop/WindowMode.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return dh::RunProgram(args, std::cout, std::cerr, dh::RunWindow);
}
