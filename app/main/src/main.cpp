#include <iostream>
#include <span>

#include "app/main/Launcher.h"

int main(int argc, char** argv) {
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    return globelens::launch(arguments, std::cout, std::cerr);
}
