// VORN runtime: facts. A fact holds a value with its certainty, the history of
// its last MAXNUMTICKS values, five reference values and the limits of its range.
#ifndef VORN_DATAFACT_H
#define VORN_DATAFACT_H

#include "shell.h"

// The runtime's own sources are compiled once for every project (with
// VORN_RUNTIME_OBJECTS): nothing they compile depends on the project's
// consts.h. What does (the length of the history, the passes of the cycle
// guard) is handed over by code that the project's sources compile.
#ifdef VORN_RUNTIME_OBJECTS
enum DATAFACTTYPE { NOTYPE = 0, DETECTION, DIAGNOSTIC, ACTION };
#else
#include "consts.h"
#define VORN_TICKS ((MAXNUMTICKS) > 0 ? (MAXNUMTICKS) : 1)
#endif

struct FACTVALUE {
    char units[64];
    double inf_limit, sup_limit, step_v;
    double lowest, low, normal, high, highest;
    double value;
    CERTAINTY certainty;
    double* history;  // length entries; history[0] is the newest value
    int length;
    int ticks;  // how many entries of history hold values
};

// The five levels of a fact's value, from its reference values.
enum FACTLEVEL { LEVEL_LOWEST = 0, LEVEL_LOW, LEVEL_NORMAL, LEVEL_HIGH, LEVEL_HIGHEST };

class DATAFACT {
  public:
    int name;  // the fact's identifier number
    DATAFACTTYPE type;
    char description[128];
    FACTVALUE fact_value;
    char label[64];  // the variable's name, once known (deduce, Assign)
    int level;       // the level found by the latest deduce, -1 before

#ifndef VORN_RUNTIME_OBJECTS
    DATAFACT() : DATAFACT(VORN_TICKS) {}
#endif
    // A fact that remembers its last length values.
    explicit DATAFACT(int length);
    ~DATAFACT();
    DATAFACT(const DATAFACT&) = delete;
    DATAFACT& operator=(const DATAFACT&) = delete;

    // Sets the value (kept inside the limits when they form a range) and its
    // certainty, and records the value in the history.
    void assign(double v, CERTAINTY c);
    double value() const {
        vorn::Read(watch);
        return fact_value.value;
    }
    CERTAINTY certainty() const {
        vorn::Read(watch);
        return fact_value.certainty;
    }
    operator double() const {
        return value();
    }
    // The value k assignments ago (0: the current one); 0 when not recorded.
    double History(int k) const;
    int Ticks() const {
        vorn::Read(watch);
        return fact_value.ticks;
    }

    // How far the value lies at each level, capped by the fact's certainty.
    CERTAINTY IsLowest() const;
    CERTAINTY IsLow() const;
    CERTAINTY IsNormal() const;
    CERTAINTY IsHigh() const;
    CERTAINTY IsHighest() const;
    CERTAINTY Is(int lvl) const;

    // The name used by the trace.
    const char* Label() const;

    vorn::Watched watch;  // the rule parts that read it
};

namespace vorn {
void Deduce(DATAFACT* f, const char* expr);
void AssignNamed(DATAFACT& f, const char* name, double v, CERTAINTY c);
// Degree (0 .. 1) to which v lies at level lvl of the five reference values.
double Membership(const double ref[5], double v, int lvl);
}  // namespace vorn

// Classifies the fact's value into its level and makes the fact known to the trace.
#define deduce(f) vorn::Deduce((f), #f)
// f.assign(v, c), naming f for the trace.
#define Assign(f, v, c) vorn::AssignNamed((f), #f, (v), (c))

#endif
