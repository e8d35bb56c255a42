// VORN runtime: what every part of a VORN program shares (the certainty
// words, the output box, the clock text and the trace switches).
#ifndef VORN_SHELL_H
#define VORN_SHELL_H

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

// NULL is also the lowest certainty word; 0 keeps it a null pointer constant.
#undef NULL
#define NULL 0

// A certainty is a degree from 0 (NULL, no evidence) to 1 (FULL).
typedef double CERTAINTY;
const CERTAINTY FULL = 1.0;
const CERTAINTY VERYHIGH = 0.875;
const CERTAINTY HIGH = 0.75;
const CERTAINTY NOTVERYHIGH = 0.625;
const CERTAINTY NORMAL = 0.5;
const CERTAINTY NOTVERYLOW = 0.375;
const CERTAINTY LOW = 0.25;
const CERTAINTY VERYLOW = 0.125;

// One line of output: the program's window on Windows, standard output elsewhere.
void put_box(char* text);
void put_box(const char* text);
// The time of the latest run of VORNmain, "hh:mm:ss".
extern char hora[20];
// Non-zero: the window shows its status line (time and engine runs).
extern int ActivatSB;

// The project's main function, written by the build from the main file.
void VORNmain();

namespace vorn {

// The nearest certainty word of a degree ("HIGH" for 0.7).
const char* CertaintyWord(CERTAINTY c);
// A certainty kept inside 0 .. 1.
CERTAINTY Clamp(CERTAINTY c);
// "HIGH (0.750)"
void FormatCertainty(char* out, size_t size, CERTAINTY c);
// A number in the general format with five significant digits.
void FormatNumber(char* out, size_t size, double v);
// Sets hora to the current time.
void StampTime();

// What a rule reads is watched, so that a change re-runs exactly the rules
// that read it. A reader is a part of a rule in one run (see inf_eng.h).
struct Node;
struct Reader {
    unsigned serial;  // the run
    Node* node;
    unsigned gen;  // the part's execution that read
};
struct Watched {
    std::vector<Reader> readers;
    const void* owner = nullptr;  // the fact or result, for the explanation
    bool fact = false;
};
// Non-zero while a rule runs: reads are then recorded.
extern int watching;
void NoteRead(const Watched& w);
inline void Read(const Watched& w) {
    if (watching) NoteRead(w);
}
// Marks every part that read w as due again.
void NoteChange(Watched& w);

// The trace: on when asked for; its lines go to TraceOut.
extern int trace_on;
void TraceOut(const char* line);
void TraceLine(const char* fmt, ...);

}  // namespace vorn

#endif
