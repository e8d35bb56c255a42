// VORN runtime: results and their opposites.
#include "inf_eng.h"

namespace {
int results_made = 0;
}

// The index is incremented before use, so unnamed results are numbered from 1.
DATAFACTRESULT::DATAFACTRESULT() : cert(0.0), index(++results_made), opposites(0) {
    label[0] = 0;
}

const char* DATAFACTRESULT::Label() const {
    // The fallback name is stored in the mutable label, where SetLabel recognises it by its
    // "result " prefix and may still replace it.
    if (!label[0]) snprintf(label, sizeof label, "result %d", index);
    return label;
}

void DATAFACTRESULT::SetLabel(const char* text) {
    // A real name never starts with "result " because copying stops at the first space, so only
    // the fallback is overwritten.
    if (label[0] && strncmp(label, "result ", 7) != 0) return;
    while (*text == ' ' || *text == '(' || *text == '&') ++text;
    size_t n = 0;
    while (text[n] && text[n] != ')' && text[n] != ' ' && n + 1 < sizeof label) ++n;
    memcpy(label, text, n);
    label[n] = 0;
}

void DATAFACTRESULT::conclude(CERTAINTY c) {
    vorn::Run* run = vorn::Current();
    CERTAINTY cap = run ? run->Strength() : FULL;
    c = vorn::Clamp(c);
    // Inside a part of strength 0.75, concluding 0.875 gives 0.75; outside a run the cap is FULL.
    if (c > cap) c = cap;
    if (run) {
        // Listed once per run, even if the certainty does not rise, so that the next Run can set
        // it back to 0.
        bool known = false;
        for (DATAFACTRESULT* r : run->engine->concluded) known = known || r == this;
        if (!known) run->engine->concluded.push_back(this);
    }
    // Conclusions only raise. A weaker or equal one changes nothing here and does not call for
    // another pass.
    if (c > cert) {
        vorn::RecordResult(*this, cert, c, "");
        cert = c;
        if (run) run->Changed();
    }
    // Whatever supports this result speaks against its opposites.
    char note[96];
    snprintf(note, sizeof note, "as the opposite of %s", Label());
    for (int i = 0; i < opposites; ++i) {
        DATAFACTRESULT* o = opposite[i];
        // At certainty 0.75 an opposite may keep at most 0.25. This check runs even when the
        // certainty did not rise, so an opposite raised since then is lowered again. The opposites
        // of the opposite are not touched.
        if (o->cert > 1.0 - cert) {
            vorn::RecordResult(*o, o->cert, 1.0 - cert, note);
            o->cert = 1.0 - cert;
            if (run) run->Changed();
        }
    }
}

// Opposites keep their lowered certainty; nothing is given back to them.
void DATAFACTRESULT::retract() {
    if (cert == 0.0) return;
    vorn::RecordResult(*this, cert, 0.0, "retracted");
    cert = 0.0;
    if (vorn::Run* run = vorn::Current()) run->Changed();
}

namespace vorn {

namespace {
// Links one direction only and ignores a repeated pair; the count check keeps the list within its
// eight slots.
void Link(DATAFACTRESULT& a, DATAFACTRESULT& b) {
    for (int i = 0; i < a.opposites; ++i)
        if (a.opposite[i] == &b) return;
    if (a.opposites < 8) a.opposite[a.opposites++] = &b;
}
}  // namespace

void SetOpposites(DATAFACTRESULT& a, const char* an, DATAFACTRESULT& b, const char* bn) {
    a.SetLabel(an);
    b.SetLabel(bn);
    // A result linked to itself would lower itself, from 0.75 to 0.25 for example.
    if (&a == &b) return;
    Link(a, b);
    Link(b, a);
}

void ConcludeNamed(DATAFACTRESULT& r, const char* name, CERTAINTY c) {
    r.SetLabel(name);
    r.conclude(c);
}

void RetractNamed(DATAFACTRESULT& r, const char* name) {
    r.SetLabel(name);
    r.retract();
}

// Does not call Changed, so the withdrawals made by the Run constructor do not count as activity
// of the first pass.
void SetCertainty(DATAFACTRESULT& r, CERTAINTY c, const char* why) {
    c = Clamp(c);
    if (r.cert == c) return;
    RecordResult(r, r.cert, c, why);
    r.cert = c;
}

}  // namespace vorn
