// VORN runtime: text helpers.
#include <stdarg.h>
#include <time.h>

#include "shell.h"

namespace vorn {

// Five significant digits are kept, so 1234567 is written as 1.2346e+06.
void FormatNumber(char* out, size_t size, double v) {
    snprintf(out, size, "%.5g", v);
}

void FormatCertainty(char* out, size_t size, CERTAINTY c) {
    snprintf(out, size, "%s (%.3f)", CertaintyWord(c), Clamp(c));
}

// localtime may return null, and hora then shows dashes in the same eight-character shape.
void StampTime() {
    time_t now = time(0);
    struct tm* t = localtime(&now);
    if (t)
        snprintf(hora, sizeof hora, "%02d:%02d:%02d", t->tm_hour, t->tm_min, t->tm_sec);
    else
        snprintf(hora, sizeof hora, "--:--:--");
}

// Text past 511 characters is cut by vsnprintf before TraceOut gets it.
void TraceLine(const char* fmt, ...) {
    char line[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    TraceOut(line);
}

}  // namespace vorn
