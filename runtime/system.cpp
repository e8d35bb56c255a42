// VORN runtime: the program's engines, the trace of each run and its
// explanation of why each result holds.
#include <string>

#include "inf_eng.h"

namespace vorn {

std::vector<INFERENCE_ENGINE*>& Engines() {
    // Created on the first call, so engines that are global objects can register whatever the
    // order in which source files are initialised.
    static std::vector<INFERENCE_ENGINE*> all;
    return all;
}

// Returns a reference so that Run can both replace and restore the pointer; Current only reads it.
Run*& CurrentSlot() {
    static Run* current = nullptr;
    return current;
}

Run* Current() {
    return CurrentSlot();
}

namespace {

// Stamps the event with the pass and rule of this moment and copies both texts, cut to fit, so
// callers may pass a local buffer as the note.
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

// Gives "Rule 3, pass 2", or the set-up text when the event was recorded with rule number 0.
std::string Where(const Event& e) {
    char text[80];
    if (e.rule > 0)
        snprintf(text, sizeof text, "Rule %d, pass %d", e.rule, e.pass);
    else
        snprintf(text, sizeof text, "the set-up of the system");
    return text;
}

}  // namespace

void RecordFired(Run& run, const char* part, CERTAINTY c) {
    // This count makes Finish run another pass, while the engine's count adds up over the whole
    // run.
    run.fired_in_pass++;
    run.engine->fired++;
    Event e = Make(Event::kFired, run, part, "");
    e.after = c;
    // Stored before the part's actions run, so the part precedes its effects in the list; Explain
    // relies on this order.
    run.events.push_back(e);
}

void RecordResult(const DATAFACTRESULT& r, CERTAINTY before, CERTAINTY after, const char* note) {
    Run* run = Current();
    // Without a run there is no event list: the change is printed at once if the trace is on, and
    // otherwise leaves no record.
    if (!run) {
        if (trace_on)
            TraceLine("result %s: %s -> %s %s", r.Label(), Cert(before).c_str(),
                      Cert(after).c_str(), note);
        return;
    }
    Event e = Make(Event::kResult, *run, "", note);
    e.before = before;
    e.after = after;
    // Only the address is kept and the name is looked up when printing, so a label given later in
    // the run also appears on earlier events. The result must therefore outlive the run's Explain.
    e.item = &r;
    run->events.push_back(e);
}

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
    // The new state is read from the fact itself, so callers must store it before recording, as
    // assign does. RecordResult instead receives both certainties and can be called before the
    // store.
    e.vafter = f.value();
    e.after = f.certainty();
    e.item = &f;
    run->events.push_back(e);
}

void RecordNote(Run& run, const char* note) {
    run.events.push_back(Make(Event::kNote, run, "", note));
}

// Prints the events in the order they happened, then walks them backwards to give one reason for
// each result. Finish calls it after the last pass, when the engine's counters are final.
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
                // Equal old and new states come from Deduce, which records a level and not a new
                // value; these print with "=" instead of an arrow.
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
    // Why: the latest change of each result, with the part that made it.
    TraceLine("%s, run %d, why:", eng.description, eng.runs);
    std::vector<const void*> seen;
    // Going backwards meets the latest change of each result first, and seen skips its older ones.
    // The index is tested before it is decremented, so the unsigned counter ends cleanly at 0 and
    // an empty list is never entered.
    for (size_t i = run.events.size(); i-- > 0;) {
        const Event& e = run.events[i];
        if (e.kind != Event::kResult) continue;
        bool done = false;
        for (const void* s : seen) done = done || s == e.item;
        if (done) continue;
        seen.push_back(e.item);
        const DATAFACTRESULT* r = static_cast<const DATAFACTRESULT*>(e.item);
        std::string why;
        // A note recorded outside the rules explains itself, such as the withdrawal at the start
        // of a run. Inside a rule the place is put in front: "lowered by Rule 3, pass 2 as the
        // opposite of hot".
        if (e.note[0] && e.rule == 0)
            why = e.note;
        else if (e.note[0])
            why = std::string("lowered by ") + Where(e) + " " + e.note;
        else {
            why = "concluded by " + Where(e);
            // Searches back from the conclusion for the nearest part recorded by the same rule in
            // the same pass. If there is none, the reason names just the rule and pass, or the
            // set-up.
            for (size_t j = i; j-- > 0;) {
                const Event& f = run.events[j];
                if (f.kind == Event::kFired && f.rule == e.rule && f.pass == e.pass) {
                    why += std::string(", in the ") + f.what + " that held " + Cert(f.after);
                    break;
                }
            }
        }
        // The certainty comes from the result as it stands now, not from the event.
        TraceLine("  %s is %s: %s", r->Label(), Cert(r->certainty()).c_str(), why.c_str());
    }
    if (seen.empty()) TraceLine("  no result changed");
}

}  // namespace vorn
