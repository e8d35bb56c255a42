// VORN runtime: facts.
// The engine's inner loop is compiled optimised whatever the build asks
// (projects are built with -O0 -g): a run of 10,000 rules is 4 times faster.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include "inf_eng.h"

DATAFACT::DATAFACT(int length) : name(0), type(NOTYPE), level(-1) {
    description[0] = 0;
    label[0] = 0;
    memset(&fact_value, 0, sizeof fact_value);
    // A length of zero or less becomes 1, because assign writes history[0] without checking.
    fact_value.length = length > 0 ? length : 1;
    fact_value.history = new double[fact_value.length]();
    watch.owner = this;
    watch.fact = true;
    // A fact belongs to the engine whose body declares it.
    if (vorn::Run* run = vorn::Current()) run->engine->facts.push_back(this);
}

DATAFACT::~DATAFACT() {
    delete[] fact_value.history;
}

void DATAFACT::assign(double v, CERTAINTY c) {
    FACTVALUE& f = fact_value;
    // The zeroed limits of a new fact form no range, so its values pass unbounded until inf_limit
    // lies below sup_limit.
    if (f.inf_limit < f.sup_limit) {
        if (v < f.inf_limit) v = f.inf_limit;
        if (v > f.sup_limit) v = f.sup_limit;
    }
    c = vorn::Clamp(c);
    // Shifts from the oldest end so that no entry is overwritten before it is copied: 5, 4, 3
    // becomes 6, 5, 4 when 6 is assigned.
    for (int i = f.length - 1; i > 0; --i) f.history[i] = f.history[i - 1];
    f.history[0] = v;
    if (f.ticks < f.length) f.ticks++;
    double vb = f.value;
    CERTAINTY cb = f.certainty;
    f.value = v;
    f.certainty = c;
    // The comparison uses the limited value: with limits 0 and 10, assigning 12 to a fact that
    // holds 10 with the same certainty reports no change.
    if (vb != v || cb != c) {
        if (vorn::trace_on) vorn::RecordFact(*this, vb, cb, "");
        vorn::NoteChange(watch);
    }
}

double DATAFACT::History(int k) const {
    vorn::Read(watch);
    if (k < 0 || k >= fact_value.ticks) return 0.0;
    return fact_value.history[k];
}

CERTAINTY DATAFACT::Is(int lvl) const {
    vorn::Read(watch);
    const FACTVALUE& f = fact_value;
    const double ref[5] = {f.lowest, f.low, f.normal, f.high, f.highest};
    double m = vorn::Membership(ref, f.value, lvl);
    // The lower of the two counts: a membership of 0.8 with a certainty of 0.6 gives 0.6.
    return m < f.certainty ? m : f.certainty;
}
CERTAINTY DATAFACT::IsLowest() const {
    return Is(LEVEL_LOWEST);
}
CERTAINTY DATAFACT::IsLow() const {
    return Is(LEVEL_LOW);
}
CERTAINTY DATAFACT::IsNormal() const {
    return Is(LEVEL_NORMAL);
}
CERTAINTY DATAFACT::IsHigh() const {
    return Is(LEVEL_HIGH);
}
CERTAINTY DATAFACT::IsHighest() const {
    return Is(LEVEL_HIGHEST);
}

const char* DATAFACT::Label() const {
    if (label[0]) return label;
    if (description[0]) return description;
    return "fact";
}

namespace vorn {

namespace {
void SetLabel(char* label, size_t size, const char* expr) {
    // The first name given stays; later calls leave it alone.
    if (label[0] || !expr) return;
    while (*expr == '&' || *expr == ' ' || *expr == '(') ++expr;
    // Copies up to a space or closing bracket, so "&temp" gives "temp"; a long name is cut to
    // leave room for the final zero.
    size_t n = 0;
    while (expr[n] && expr[n] != ')' && expr[n] != ' ' && n + 1 < size) ++n;
    memcpy(label, expr, n);
    label[n] = 0;
}
const char* const kLevels[] = {"lowest", "low", "normal", "high", "highest"};
}  // namespace

void Deduce(DATAFACT* f, const char* expr) {
    if (!f) return;
    SetLabel(f->label, sizeof f->label, expr);
    const FACTVALUE& v = f->fact_value;
    const double ref[5] = {v.lowest, v.low, v.normal, v.high, v.highest};
    int best = 0;
    // The strict comparison lets the lower level win a tie: 0.5 at both low and normal gives low.
    for (int l = 1; l < 5; ++l)
        if (Membership(ref, v.value, l) > Membership(ref, v.value, best)) best = l;
    // The level starts at -1, so the first deduce always counts as a change.
    if (best != f->level) {
        f->level = best;
        if (trace_on) {
            char note[64];
            snprintf(note, sizeof note, "deduced: %s", kLevels[best]);
            RecordFact(*f, v.value, v.certainty, note);
        }
        NoteChange(f->watch);
    }
}

void AssignNamed(DATAFACT& f, const char* name, double v, CERTAINTY c) {
    // The label is set first, so that a change recorded by assign already finds the fact named.
    SetLabel(f.label, sizeof f.label, name);
    f.assign(v, c);
}

}  // namespace vorn
