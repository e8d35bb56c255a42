// VORN runtime: results. A result holds a certainty; rules conclude it, and
// concluding it lowers its opposites. Inside a run a result holds as strongly
// as its strongest current support (see inf_eng.h).
#ifndef VORN_DFACTRES_H
#define VORN_DFACTRES_H

#include "shell.h"

class DATAFACTRESULT {
  public:
    DATAFACTRESULT();
    DATAFACTRESULT(const DATAFACTRESULT&) = delete;
    DATAFACTRESULT& operator=(const DATAFACTRESULT&) = delete;

    CERTAINTY certainty() const {
        vorn::Read(watch);
        return cert;
    }
    operator CERTAINTY() const { return certainty(); }
    // In a rule part: supports the result with c, capped by the part's
    // strength, for as long as the part stands. Elsewhere: raises the
    // certainty to c and lowers each opposite to at most 1 - the new certainty.
    void conclude(CERTAINTY c);
    DATAFACTRESULT& operator=(CERTAINTY c) {
        conclude(c);
        return *this;
    }
    // Sets the certainty to NULL (in a rule part: for as long as the part stands).
    void retract();
    const char* Label() const;
    void SetLabel(const char* text);

    CERTAINTY cert;
    int index;  // order of creation, for the trace of unnamed results
    mutable char label[64];
    DATAFACTRESULT* opposite[8];
    int opposites;

    // Support within the run in progress.
    struct Support {
        vorn::Node* node;
        CERTAINTY c;
    };
    CERTAINTY base;                   // what held outside the rules
    CERTAINTY strongest;              // the strongest current support (0 when retracted)
    std::vector<Support> supports;    // by the rule parts that stand
    std::vector<vorn::Node*> vetoes;  // rule parts that retract it
    unsigned touched;                 // the run that last supported it or changed it
    unsigned listed;                  // the run that listed it among its engine's conclusions
    vorn::Watched watch;
};

namespace vorn {
void SetOpposites(DATAFACTRESULT& a, const char* an, DATAFACTRESULT& b, const char* bn);
void ConcludeNamed(DATAFACTRESULT& r, const char* name, CERTAINTY c);
void RetractNamed(DATAFACTRESULT& r, const char* name);
// Sets the certainty as it is, without rule or opposites (used between runs).
void SetCertainty(DATAFACTRESULT& r, CERTAINTY c, const char* why);
}  // namespace vorn

#define set_opposites(a, b) vorn::SetOpposites((a), #a, (b), #b)
#define Conclude(r, c) vorn::ConcludeNamed((r), #r, (c))
#define Retract(r) vorn::RetractNamed((r), #r)

#endif
