// VORN runtime: certainty arithmetic and the levels of a value.
// Compiled optimised as the engine is (see inf_eng.cpp).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include "inf_eng.h"

namespace vorn {

namespace {
struct Word {
    const char* text;
    CERTAINTY c;
};
const Word kWords[] = {
    {"FULL", FULL},     {"VERYHIGH", VERYHIGH},     {"HIGH", HIGH}, {"NOTVERYHIGH", NOTVERYHIGH},
    {"NORMAL", NORMAL}, {"NOTVERYLOW", NOTVERYLOW}, {"LOW", LOW},   {"VERYLOW", VERYLOW},
    {"NULL", 0.0}};
}  // namespace

CERTAINTY Clamp(CERTAINTY c) {
    if (!(c > 0)) return 0.0;  // NaN too
    return c > 1 ? 1.0 : c;
}

const char* CertaintyWord(CERTAINTY c) {
    c = Clamp(c);
    const Word* best = &kWords[0];
    for (const Word& w : kWords)
        if (fabs(w.c - c) < fabs(best->c - c)) best = &w;
    return best->text;
}

// If: all of them (the least); IfOr: the strongest; IfXor: exactly one of
// them; IfAny: each adds its evidence to the others' (1 - the product of
// the doubts).
CERTAINTY Combine(BlockKind kind, std::initializer_list<Truth> conds) {
    switch (kind) {
        case kIf: {
            CERTAINTY r = FULL;
            for (const Truth& t : conds) r = t.c < r ? t.c : r;
            return r;
        }
        case kIfOr: {
            CERTAINTY r = 0.0;
            for (const Truth& t : conds) r = t.c > r ? t.c : r;
            return r;
        }
        case kIfXor: {
            CERTAINTY r = 0.0;
            for (const Truth* i = conds.begin(); i != conds.end(); ++i) {
                CERTAINTY one = i->c;
                for (const Truth* j = conds.begin(); j != conds.end(); ++j)
                    if (j != i && 1.0 - j->c < one) one = 1.0 - j->c;
                if (one > r) r = one;
            }
            return r;
        }
        case kIfAny: {
            double doubt = 1.0;
            for (const Truth& t : conds) doubt *= 1.0 - t.c;
            return Clamp(1.0 - doubt);
        }
    }
    return 0.0;
}

// Each level is a triangle with its peak at its reference value, falling to
// nothing at the neighbouring ones; the outer levels stay full beyond their ends.
// Reference values are taken as given (equal or unordered ones never divide by 0).
double Membership(const double ref[5], double v, int lvl) {
    if (lvl < LEVEL_LOWEST || lvl > LEVEL_HIGHEST) return 0.0;
    if (v == ref[lvl]) return 1.0;
    if (v < ref[lvl]) {
        if (lvl == LEVEL_LOWEST) return 1.0;
        if (v <= ref[lvl - 1]) return 0.0;
        return (v - ref[lvl - 1]) / (ref[lvl] - ref[lvl - 1]);
    }
    if (lvl == LEVEL_HIGHEST) return 1.0;
    if (v >= ref[lvl + 1]) return 0.0;
    return (ref[lvl + 1] - v) / (ref[lvl + 1] - ref[lvl]);
}

}  // namespace vorn
