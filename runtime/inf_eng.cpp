// VORN runtime: engines, runs, passes and rule parts.
#include "inf_eng.h"
#include "report.h"

INFERENCE_ENGINE::INFERENCE_ENGINE() : runs(0), passes(0), fired(0), settled(1) {
    description[0] = 0;
    vorn::Engines().push_back(this);
}

INFERENCE_ENGINE::~INFERENCE_ENGINE() {
    std::vector<INFERENCE_ENGINE*>& all = vorn::Engines();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == this) {
            all.erase(all.begin() + i);
            break;
        }
}

namespace vorn {

Run*& CurrentSlot();

Run::Run(INFERENCE_ENGINE* e)
    : engine(e), rule_no(0), pass(1), in_rule(0), fired_in_pass(0), changed_in_pass(0) {
    prev_ = CurrentSlot();
    CurrentSlot() = this;
    engine->runs++;
    engine->fired = 0;
    // A run's conclusions replace those of the engine's previous run.
    for (DATAFACTRESULT* r : engine->concluded)
        SetCertainty(*r, 0.0, "withdrawn: concluded by the previous run");
    engine->concluded.clear();
}

Run::~Run() {
    CurrentSlot() = prev_;
}

void Run::Changed() {
    if (in_rule) changed_in_pass = 1;
}

void Run::RunRule(const std::function<void()>& body) {
    in_rule = 1;
    strength.clear();
    context.clear();
    body();
    in_rule = 0;
    rule_no = 0;
}

void Run::AddRule(int id, std::function<void()> body) {
    bool known = false;
    for (const auto& r : rules) known = known || r.first == id;
    if (!known) rules.emplace_back(id, body);
    RunRule(body);
}

int Run::Finish() {
    int settled = 1;
    while (fired_in_pass || changed_in_pass) {
        if (pass >= MAXPASSES) {
            settled = 0;
            char text[160];
            snprintf(text, sizeof text,
                     "%s: the rules did not settle in %d passes; the run stops here",
                     engine->description, pass);
            put_box(text);
            RecordNote(*this, text);
            break;
        }
        pass++;
        fired_in_pass = changed_in_pass = 0;
        for (const auto& r : rules) RunRule(r.second);
    }
    engine->passes = pass;
    engine->settled = settled;
    ReportEngineRun(*this);
    if (trace_on) Explain(*this);
    return settled;
}

Block::~Block() {
    if (pushed_) run_.strength.pop_back();
}

bool Block::Test(BlockKind kind, std::initializer_list<Truth> conds) {
    kind_ = kind;
    CERTAINTY c = Combine(kind, conds);
    std::pair<int, const void*> key(site_, run_.context.empty() ? nullptr : run_.context.back());
    auto it = run_.last.find(key);
    if (it != run_.last.end() && it->second == c) return false;  // nothing new: not due
    run_.last[key] = c;
    if (c > 0) {
        state_ = 1;
        CERTAINTY s = run_.Strength();
        run_.strength.push_back(c < s ? c : s);
        pushed_ = 1;
        static const char* const kParts[] = {"Then part of If", "Then part of IfOr",
                                             "Then part of IfXor", "Then part of IfAny"};
        RecordFired(run_, kParts[kind], c);
        return true;
    }
    state_ = 2;
    return false;
}

bool Block::Other() {
    if (state_ != 2) return false;
    run_.strength.push_back(run_.Strength());
    pushed_ = 1;
    static const char* const kParts[] = {"Else part of If", "Else part of IfOr",
                                         "Else part of IfXor", "Otherwise part of IfAny"};
    RecordFired(run_, kParts[kind_], FULL);
    return true;
}

FactCursor::FactCursor(Run& run, DATAFACT*& pf) : run_(run), pf_(pf), at_(0) {
    run_.context.push_back(nullptr);
}

FactCursor::~FactCursor() {
    run_.context.pop_back();
}

bool FactCursor::Next() {
    const std::vector<DATAFACT*>& facts = run_.engine->facts;
    if (at_ >= facts.size()) return false;
    pf_ = facts[at_++];
    run_.context.back() = pf_;
    return true;
}

}  // namespace vorn
