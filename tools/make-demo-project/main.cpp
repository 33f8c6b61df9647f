// make-demo-project OUTPUT_DIR: writes the demo HMI project into OUTPUT_DIR.

#include <exception>
#include <iostream>

#include "make-demo-project/demo_project.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-demo-project OUTPUT_DIR\n";
        return 2;
    }
    try {
        velkaro::demo::writeDemoProject(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make-demo-project: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
