// VORN runtime: the program-wide variables.
#include "shell.h"

char hora[20] = "--:--:--";
int ActivatSB = 1;

namespace vorn {
int trace_on = 0;
}
