// VORN runtime: results, their supports and their opposites.
// The engine's inner loop is compiled optimised whatever the build asks
// (projects are built with -O0 -g): a run of 10,000 rules is 4 times faster.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include "inf_eng.h"

namespace {
int results_made = 0;
}

DATAFACTRESULT::DATAFACTRESULT()
    : cert(0.0),
      index(++results_made),
      opposites(0),
      base(0.0),
      strongest(0.0),
      touched(0),
      listed(0) {
    label[0] = 0;
    watch.owner = this;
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

namespace vorn {

namespace {

// The certainty a result holds in a run. Among the supports of this run the
// stronger of two opposites prevails: each is capped at 1 - the strongest
// support of an opposite at least as strong (equal ones cap each other). What
// held before the run (base) yields to any support of an opposite.
CERTAINTY Held(const DATAFACTRESULT& r) {
    if (!r.vetoes.empty()) return 0.0;
    CERTAINTY own = r.strongest, given = r.base;
    for (int i = 0; i < r.opposites; ++i) {
        CERTAINTY o = r.opposite[i]->strongest;
        if (o <= 0) continue;
        if (o >= own && 1.0 - o < own) own = 1.0 - o;
        if (1.0 - o < given) given = 1.0 - o;
    }
    return own > given ? own : given;
}

void Touch(Run& run, DATAFACTRESULT& r) {
    if (r.touched == run.serial) return;
    r.touched = run.serial;
    run.touched.push_back(&r);
}

void Update(DATAFACTRESULT& r, const char* note) {
    CERTAINTY c = Held(r);
    if (c == r.cert) return;
    if (Run* run = Current()) Touch(*run, r);
    if (trace_on) RecordResult(r, r.cert, c, note);
    r.cert = c;
    NoteChange(r.watch);
}

// After a change of r's supports: r and its opposites hold anew.
void Recompute(DATAFACTRESULT& r) {
    CERTAINTY s = 0.0;
    if (r.vetoes.empty())
        for (const DATAFACTRESULT::Support& x : r.supports) s = x.c > s ? x.c : s;
    const bool moved = s != r.strongest;
    r.strongest = s;
    Update(r, r.vetoes.empty() ? "" : "retracted");
    if (!moved || r.opposites == 0) return;
    char note[96];
    snprintf(note, sizeof note, "as the opposite of %s", r.Label());
    for (int i = 0; i < r.opposites; ++i) Update(*r.opposite[i], note);
}

bool Lists(const Node* n, const DATAFACTRESULT* r) {
    for (const DATAFACTRESULT* x : n->supports)
        if (x == r) return true;
    return false;
}

// Outside the rules (the set-up, the header, the main file) a conclusion
// raises what holds and lowers the opposites at once.
void Raise(DATAFACTRESULT& r, CERTAINTY c) {
    if (c > r.base) r.base = c;
    Update(r, "");
    if (r.opposites == 0) return;
    char note[96];
    snprintf(note, sizeof note, "as the opposite of %s", r.Label());
    for (int i = 0; i < r.opposites; ++i) {
        DATAFACTRESULT& o = *r.opposite[i];
        if (o.base > 1.0 - r.base) o.base = 1.0 - r.base;
    }
    for (int i = 0; i < r.opposites; ++i) Update(*r.opposite[i], note);
}

}  // namespace

void Support(Run& run, DATAFACTRESULT& r, CERTAINTY c) {
    Node* n = run.cur;
    Touch(run, r);
    for (DATAFACTRESULT::Support& x : r.supports)
        if (x.node == n) {
            if (c <= x.c) return;
            x.c = c;
            Recompute(r);
            return;
        }
    r.supports.push_back({n, c});
    if (!Lists(n, &r)) n->supports.push_back(&r);
    Recompute(r);
}

void Veto(Run& run, DATAFACTRESULT& r) {
    Node* n = run.cur;
    Touch(run, r);
    for (Node* v : r.vetoes)
        if (v == n) return;
    r.vetoes.push_back(n);
    if (!Lists(n, &r)) n->supports.push_back(&r);
    Recompute(r);
}

void Unsupport(DATAFACTRESULT& r, Node* n) {
    bool found = false;
    for (size_t i = 0; i < r.supports.size(); ++i)
        if (r.supports[i].node == n) {
            r.supports[i] = r.supports.back();
            r.supports.pop_back();
            found = true;
            break;
        }
    for (size_t i = 0; i < r.vetoes.size(); ++i)
        if (r.vetoes[i] == n) {
            r.vetoes[i] = r.vetoes.back();
            r.vetoes.pop_back();
            found = true;
            break;
        }
    if (found) Recompute(r);
}

void Settle(Run& run) {
    for (DATAFACTRESULT* r : run.touched) {
        r->base = r->cert;
        r->strongest = 0.0;
        r->supports.clear();
        r->vetoes.clear();
        r->touched = 0;
    }
    run.touched.clear();
}

}  // namespace vorn

void DATAFACTRESULT::conclude(CERTAINTY c) {
    vorn::Run* run = vorn::Current();
    c = vorn::Clamp(c);
    if (run) {
        if (listed != run->serial) {
            listed = run->serial;
            run->engine->concluded.push_back(this);
        }
        if (run->cur) {
            CERTAINTY cap = run->Strength();
            vorn::Support(*run, *this, c < cap ? c : cap);
            return;
        }
    }
    vorn::Raise(*this, c);
}

void DATAFACTRESULT::retract() {
    vorn::Run* run = vorn::Current();
    if (run && run->cur) {
        vorn::Veto(*run, *this);
        return;
    }
    base = 0.0;
    vorn::Update(*this, "retracted");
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

void SetCertainty(DATAFACTRESULT& r, CERTAINTY c, const char* why) {
    c = Clamp(c);
    r.base = c;
    if (r.cert == c) return;
    if (trace_on) RecordResult(r, r.cert, c, why);
    r.cert = c;
    NoteChange(r.watch);
}

}  // namespace vorn
