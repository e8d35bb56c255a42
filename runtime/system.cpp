// VORN runtime: the program's engines, the trace of each run and its
// explanation of why each result holds.
// The engine's inner loop is compiled optimised whatever the build asks
// (projects are built with -O0 -g): a run of 10,000 rules is 4 times faster.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <string>

#include "inf_eng.h"
#include "report.h"

namespace vorn {

// The list is a static inside the function, so it is built on the first call and exists even when
// a global object in another file asks for it during start-up.
std::vector<INFERENCE_ENGINE*>& Engines() {
    static std::vector<INFERENCE_ENGINE*> all;
    return all;
}

// Returned by reference, so that a caller can replace the current run as well as read it. Null
// means that no run is going on.
Run*& CurrentSlot() {
    static Run* current = nullptr;
    return current;
}

Run* Current() {
    return CurrentSlot();
}

int watching = 0;

// Adds the part now running to the readers of w. Without a run or a current part nothing is
// recorded.
void NoteRead(const Watched& w) {
    Run* run = CurrentSlot();
    if (!run || !run->cur) return;
    Node* n = run->cur;
    std::vector<Reader>& rd = const_cast<Watched&>(w).readers;
    if (!rd.empty()) {
        const Reader& last = rd.back();
        // Compares the last entry alone, which keeps a part that reads the same item several times
        // in a row from filling the list.
        if (last.serial == run->serial && last.node == n && last.gen == n->gen) return;
        // Looking at the front is enough: the list is emptied before an entry of a new run goes
        // in, so its entries share one run.
        if (rd.front().serial != run->serial) rd.clear();  // left by an earlier run
    }
    rd.push_back(Reader{run->serial, n, n->gen});
    if (trace_on) run->cond_reads.push_back(&w);
}

// The serial is tested before the node is followed, so a node left from an earlier run is not
// touched. A differing gen means the part has executed again since that read, and the old read no
// longer counts.
void NoteChange(Watched& w) {
    if (w.readers.empty()) return;
    Run* run = CurrentSlot();
    // A part is not made due by its own changes to what its body read.
    if (run)
        for (const Reader& r : w.readers)
            if (r.serial == run->serial && r.node->gen == r.gen && r.node->alive &&
                r.node != run->cur)
                run->MarkDue(r.node);
    // The entries are used up: a part that runs again and reads w enters itself again through
    // NoteRead.
    w.readers.clear();
}

namespace {

// Null texts become empty and long ones are cut to the event's own arrays. The numbers start at 0
// for the kinds of event that do not set them.
Event Make(Event::Kind kind, const Run& run, const char* what, const char* note) {
    Event e;
    e.kind = kind;
    e.pass = run.pass;
    e.rule = run.rule_no;
    snprintf(e.what, sizeof e.what, "%s", what ? what : "");
    snprintf(e.note, sizeof e.note, "%s", note ? note : "");
    e.before = e.after = 0;
    e.vbefore = e.vafter = 0;
    e.item = nullptr;
    return e;
}

std::string Cert(CERTAINTY c) {
    char text[40];
    FormatCertainty(text, sizeof text, c);
    return text;
}

std::string Num(double v) {
    char text[40];
    FormatNumber(text, sizeof text, v);
    return text;
}

}  // namespace

// The counters and ReportFired come before the trace test, so they work with the trace off; the
// event itself is for the trace.
void RecordFired(Run& run, const char* part, CERTAINTY c) {
    run.fired_since_sweep++;
    run.engine->fired++;
    if (run.cur) run.rules[run.cur->rule].fired_pass = run.pass;
    ReportFired(run, part);
    if (!trace_on) return;
    Event e = Make(Event::kFired, run, part, "");
    e.after = c;
    run.events.push_back(e);
}

// The event keeps a pointer to r and not a copy, so the result must still exist when Explain
// prints the run.
void RecordResult(const DATAFACTRESULT& r, CERTAINTY before, CERTAINTY after, const char* note) {
    Run* run = Current();
    if (!run) {
        if (trace_on)
            TraceLine("result %s: %s -> %s %s", r.Label(), Cert(before).c_str(),
                      Cert(after).c_str(), note);
        return;
    }
    Event e = Make(Event::kResult, *run, "", note);
    e.before = before;
    e.after = after;
    e.item = &r;
    run->events.push_back(e);
}

// The old value and certainty come in as arguments because f already holds the new ones when this
// is called.
void RecordFact(const DATAFACT& f, double vb, CERTAINTY cb, const char* note) {
    Run* run = Current();
    if (!run) {
        if (trace_on)
            TraceLine("fact %s: %s %s -> %s %s %s", f.Label(), Num(vb).c_str(), Cert(cb).c_str(),
                      Num(f.value()).c_str(), Cert(f.certainty()).c_str(), note);
        return;
    }
    Event e = Make(Event::kFact, *run, "", note);
    e.vbefore = vb;
    e.before = cb;
    e.vafter = f.value();
    e.after = f.certainty();
    e.item = &f;
    run->events.push_back(e);
}

void RecordNote(Run& run, const char* note) {
    run.events.push_back(Make(Event::kNote, run, "", note));
}

namespace {

// Explain starts at depth 1, so a chain shows at most six results: the one at depth 6 gets its own
// line, but its conditions are not opened.
const int kWhyDepth = 6;

// A negative site marks the rule's body, which has no condition. Otherwise branch 1 is the Then
// side, with its degree in c, and the other side has its degree in s.
std::string Part(const Node* n) {
    if (n->site < 0) return "the body of the rule";
    static const char* const kThen[] = {"Then part of If", "Then part of IfOr",
                                        "Then part of IfXor", "Then part of IfAny"};
    static const char* const kElse[] = {"Else part of If", "Else part of IfOr",
                                        "Else part of IfXor", "Otherwise part of IfAny"};
    // A kind outside 0 .. 3 is named as an If, which keeps the index inside both tables.
    int k = n->kind >= 0 && n->kind < 4 ? n->kind : 0;
    return std::string("the ") + (n->branch == 1 ? kThen[k] : kElse[k]) + " that held " +
           Cert(n->branch == 1 ? n->c : n->s);
}

std::string At(const Run& run, const Node* n) {
    char text[64];
    snprintf(text, sizeof text, "Rule %d, pass %d", run.rules[n->rule].number, n->fired_pass);
    return text;
}

// The first of equally strong supports wins. Starting at -1 lets a support of certainty 0 be found
// too; null means there are no supports.
const Node* Strongest(const DATAFACTRESULT& r) {
    const Node* best = nullptr;
    CERTAINTY c = -1;
    for (const DATAFACTRESULT::Support& s : r.supports)
        if (s.c > c) {
            c = s.c;
            best = s.node;
        }
    return best;
}

// Declared ahead because Why and Because call each other.
void Why(const Run& run, const DATAFACTRESULT& r, int depth,
         std::vector<const DATAFACTRESULT*>& shown);

// The conditions of the part that supports a result, and what they read,
// each result among them with its own support.
void Because(const Run& run, const Node* n, int depth, std::vector<const DATAFACTRESULT*>& shown) {
    std::string pad(2 * depth + 2, ' ');
    // Climbs from the part through the parts around it and stops at the rule's body, so the
    // conditions of enclosing blocks are listed as well.
    for (const Node* p = n; p && p->site >= 0; p = p->parent) {
        if (p != n)
            TraceLine("%sinside %s, in %s", pad.c_str(), At(run, p).c_str(), Part(p).c_str());
        std::string conds;
        for (CERTAINTY c : p->conds) conds += (conds.empty() ? "" : ", ") + Cert(c);
        if (!conds.empty()) TraceLine("%sconditions: %s", pad.c_str(), conds.c_str());
        for (const void* w : p->reads) {
            // The fact flag alone tells what owner points to, so it must agree with the object
            // stored there or the cast below is wrong.
            const Watched* item = static_cast<const Watched*>(w);
            if (item->fact) {
                const DATAFACT* f = static_cast<const DATAFACT*>(item->owner);
                TraceLine("%sfact %s = %s %s", pad.c_str(), f->Label(),
                          Num(f->fact_value.value).c_str(), Cert(f->fact_value.certainty).c_str());
            } else if (depth < kWhyDepth) {
                Why(run, *static_cast<const DATAFACTRESULT*>(item->owner), depth + 1, shown);
            }
        }
    }
}

// Looks for the reason in a fixed order: a veto, then the strongest support if the certainty
// reaches it, then an opposite that lowered it, then a certainty held from before.
void Why(const Run& run, const DATAFACTRESULT& r, int depth,
         std::vector<const DATAFACTRESULT*>& shown) {
    std::string pad(2 * depth, ' ');
    for (const DATAFACTRESULT* s : shown)
        if (s == &r) {
            // A repeat at depth 1 is silent, since the result already has its full lines; deeper
            // down a short line points back to them.
            if (depth > 1)
                TraceLine("%s%s is %s: shown above", pad.c_str(), r.Label(), Cert(r.cert).c_str());
            return;
        }
    // Entered before its support is followed, so two results that support each other end at the
    // line above.
    shown.push_back(&r);
    const Node* n = nullptr;
    std::string why;
    if (!r.vetoes.empty()) {
        n = r.vetoes[0];
        why = "retracted by " + At(run, n) + ", in " + Part(n);
    } else if ((n = Strongest(r)) != nullptr && r.cert >= r.strongest) {
        why = "concluded by " + At(run, n) + ", in " + Part(n);
    } else {
        // An opposite whose strongest support is 0.75 leaves 1 - 0.75 = 0.25: it can explain a
        // result at 0.25, but not one at 0.125. The small margin absorbs rounding.
        const DATAFACTRESULT* o = nullptr;
        for (int i = 0; i < r.opposites; ++i)
            if (r.opposite[i]->strongest > 0 && 1.0 - r.opposite[i]->strongest <= r.cert + 1e-12)
                o = r.opposite[i];
        const Node* on = o ? Strongest(*o) : nullptr;
        if (on)
            why = "lowered by " + At(run, on) + " as the opposite of " + o->Label();
        else if (n)
            why = "concluded by " + At(run, n) + ", in " + Part(n);
        else if (r.cert > 0)
            why = "held before the run";
        else
            why = "no support";
        // When an opposite did the lowering, its support is the one to follow from here.
        n = on ? on : n;
    }
    TraceLine("%s%s is %s: %s", pad.c_str(), r.Label(), Cert(r.cert).c_str(), why.c_str());
    if (n && depth < kWhyDepth) Because(run, n, depth, shown);
}

}  // namespace

// Prints the stored events in the order they happened, then the reasons as they stand at the end
// of the run.
void Explain(const Run& run) {
    const INFERENCE_ENGINE& eng = *run.engine;
    TraceLine("%s, run %d: %s after %d pass%s, %d rule part%s run", eng.description, eng.runs,
              eng.settled ? "settled" : "did not settle", run.pass, run.pass == 1 ? "" : "es",
              eng.fired, eng.fired == 1 ? "" : "s");
    for (const Event& e : run.events) {
        const char* sep = e.note[0] ? ", " : "";
        switch (e.kind) {
            case Event::kFired:
                TraceLine("  pass %d, Rule %d fired: %s, certainty %s", e.pass, e.rule, e.what,
                          Cert(e.after).c_str());
                break;
            case Event::kResult:
                TraceLine("    result %s: %s -> %s%s%s",
                          static_cast<const DATAFACTRESULT*>(e.item)->Label(),
                          Cert(e.before).c_str(), Cert(e.after).c_str(), sep, e.note);
                break;
            case Event::kFact: {
                const char* name = static_cast<const DATAFACT*>(e.item)->Label();
                // A fact set to what it already was gets "=" in place of an arrow between two
                // equal pairs.
                if (e.vbefore == e.vafter && e.before == e.after)
                    TraceLine("    fact %s = %s %s%s%s", name, Num(e.vafter).c_str(),
                              Cert(e.after).c_str(), sep, e.note);
                else
                    TraceLine("    fact %s: %s %s -> %s %s%s%s", name, Num(e.vbefore).c_str(),
                              Cert(e.before).c_str(), Num(e.vafter).c_str(), Cert(e.after).c_str(),
                              sep, e.note);
                break;
            }
            case Event::kNote:
                TraceLine("  %s", e.note);
                break;
        }
    }
    // Why: each result the run touched, with the chain of its support.
    TraceLine("%s, run %d, why:", eng.description, eng.runs);
    // Shared by the touched results, so one already explained under another is not explained
    // twice.
    std::vector<const DATAFACTRESULT*> shown;
    for (const DATAFACTRESULT* r : run.touched) Why(run, *r, 1, shown);
    if (run.touched.empty()) TraceLine("  no result changed");
}

}  // namespace vorn
