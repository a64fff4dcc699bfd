// globelens-dataset: builds, rates and prints image-target datasets.
#include <iostream>

#include "DatasetTool.h"

int main(int argc, char** argv) {
    return tracker::runDatasetTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
}
