// VORN runtime: results. A result holds a certainty; rules conclude it, and
// concluding it lowers its opposites.
#ifndef VORN_DFACTRES_H
#define VORN_DFACTRES_H

#include "shell.h"

class DATAFACTRESULT {
  public:
    DATAFACTRESULT();
    DATAFACTRESULT(const DATAFACTRESULT&) = delete;
    DATAFACTRESULT& operator=(const DATAFACTRESULT&) = delete;

    CERTAINTY certainty() const { return cert; }
    operator CERTAINTY() const { return cert; }
    // Raises the certainty to c, capped by the certainty of the rule part that
    // concludes it; then lowers each opposite to at most 1 - the new certainty.
    void conclude(CERTAINTY c);
    DATAFACTRESULT& operator=(CERTAINTY c) {
        conclude(c);
        return *this;
    }
    // Sets the certainty to NULL.
    void retract();
    const char* Label() const;
    void SetLabel(const char* text);

    CERTAINTY cert;
    int index;  // order of creation, for the trace of unnamed results
    mutable char label[64];
    DATAFACTRESULT* opposite[8];
    int opposites;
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
