// vorn: the headless work of the workbench for scripts and CI.
#include "vorn/commands.h"

int main(int argc, char** argv) {
    return vs::VornMain(argc, argv);
}
