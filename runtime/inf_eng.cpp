// VORN runtime: engines, runs, passes and rule parts.
// The engine's inner loop is compiled optimised whatever the build asks
// (projects are built with -O0 -g): a run of 10,000 rules is 4 times faster.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif
#include <string>

#include "inf_eng.h"
#include "report.h"

INFERENCE_ENGINE::INFERENCE_ENGINE() : runs(0), passes(0), fired(0), settled(1), pool(nullptr) {
    description[0] = 0;
    vorn::Engines().push_back(this);
}

INFERENCE_ENGINE::~INFERENCE_ENGINE() {
    delete pool;
    std::vector<INFERENCE_ENGINE*>& all = vorn::Engines();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == this) {
            all.erase(all.begin() + i);
            break;
        }
}

namespace vorn {

Run*& CurrentSlot();

namespace {
unsigned runs_made = 0;
}  // namespace

namespace {
// The engine's pool, or a pool of the run's own when the engine runs already
// (an engine started again from inside its own rules).
Pool* TakePool(INFERENCE_ENGINE* e) {
    if (!e->pool) e->pool = new Pool;
    if (e->pool->busy) return new Pool;
    e->pool->busy = true;
    return e->pool;
}
}  // namespace

Run::Run(INFERENCE_ENGINE* e, int max_passes)
    : engine(e),
      serial(++runs_made),
      rule_no(0),
      pass(1),
      cur(nullptr),
      pool(TakePool(e)),
      rules(pool->rules),
      touched(pool->touched),
      fired_since_sweep(0),
      own_pool_(pool != e->pool),
      last_pos_(-1),
      sweeps_(0),
      max_passes_(max_passes > 0 ? max_passes : 1) {
    rules.clear();
    touched.clear();
    pool->by_id.clear();
    while (!pool->due.empty()) pool->due.pop();
    pool->store_block = pool->store_used = 0;
    pool->nodes_used = 0;
    prev_ = CurrentSlot();
    prev_watching_ = watching;
    watching = 0;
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
    watching = prev_watching_;
    if (own_pool_)
        delete pool;
    else
        pool->busy = false;
}

void* Run::Keep(const void* bytes, size_t size) {
    const size_t align = alignof(std::max_align_t);
    const size_t rounded = (size + align - 1) / align * align;
    std::vector<std::vector<unsigned char>>& store = pool->store;
    while (pool->store_block < store.size() &&
           pool->store_used + rounded > store[pool->store_block].size()) {
        pool->store_block++;
        pool->store_used = 0;
    }
    if (pool->store_block == store.size()) store.emplace_back(rounded > 4096 ? rounded : 4096);
    void* at = store[pool->store_block].data() + pool->store_used;
    memcpy(at, bytes, size);
    pool->store_used += rounded;
    return at;
}

Node* Run::NewNode(Node* parent, int rule, int site) {
    if (pool->nodes_used == pool->nodes.size()) pool->nodes.emplace_back();
    Node* n = &pool->nodes[pool->nodes_used++];
    n->parent = parent;
    n->rule = rule;
    n->site = site;
    n->kind = 0;
    n->branch = 0;
    n->c = n->s = parent ? 0.0 : FULL;
    n->gen = n->seen = 0;
    n->fired_pass = pass;
    n->dirty = false;
    n->alive = true;
    n->first = n->last = n->next = n->cursor = nullptr;
    n->supports.clear();
    n->conds.clear();
    n->reads.clear();
    return n;
}

void Run::Enter(int id, void (*call)(void*), void* body) {
    auto [it, added] = pool->by_id.emplace(id, static_cast<int>(rules.size()));
    if (added) {
        Node* root = NewNode(nullptr, it->second, -1);
        rules.push_back(RuleEntry{0, root, call, body, 0, 0, false});
    }
    RunRule(it->second);
}

void Run::RunRule(int index) {
    RuleEntry& r = rules[index];
    r.queued = false;
    r.runs++;
    Node* root = r.root;
    root->gen++;
    root->dirty = false;
    root->cursor = root->first;
    root->fired_pass = pass;
    // What the rule concluded outside its blocks is made again by this run of it.
    for (DATAFACTRESULT* res : root->supports) Unsupport(*res, root);
    root->supports.clear();
    cur = root;
    watching = 1;
    r.call(r.body);
    watching = 0;
    cur = nullptr;
    DropUnvisited(root);
    if (r.number == 0) r.number = rule_no;
    rule_no = 0;
}

void Run::Queue(int index) {
    RuleEntry& r = rules[index];
    if (r.queued) return;
    r.queued = true;
    pool->due.push(index);
}

void Run::MarkDue(Node* n) {
    int rule = n->rule;
    for (; n && !n->dirty; n = n->parent) n->dirty = true;
    Queue(rule);
}

// The part of the block at `site` for this visit: the first child of the
// parent at that site not yet visited by the parent's execution.
Node* Run::Child(Node* parent, int site) {
    Node* found = parent->cursor;
    if (!found || found->site != site || found->seen == parent->gen) {
        found = parent->first;
        while (found && (found->site != site || found->seen == parent->gen)) found = found->next;
    }
    if (!found) {
        found = NewNode(parent, parent->rule, site);
        if (parent->last)
            parent->last->next = found;
        else
            parent->first = found;
        parent->last = found;
    }
    parent->cursor = found->next;
    found->seen = parent->gen;
    found->alive = true;
    return found;
}

void Run::Withdraw(Node* n, bool children) {
    for (DATAFACTRESULT* r : n->supports) Unsupport(*r, n);
    n->supports.clear();
    if (!children) return;
    for (Node* k = n->first; k; k = k->next) {
        if (!k->alive) continue;
        k->alive = false;
        k->branch = 0;
        Withdraw(k, true);
    }
}

void Run::DropUnvisited(Node* n) {
    for (Node* k = n->first; k; k = k->next)
        if (k->alive && k->seen != n->gen) {
            k->alive = false;
            k->branch = 0;
            Withdraw(k, true);
        }
}

// Every rule the first pass met runs once more, in text order.
void Run::Sweep() {
    pass++;
    sweeps_++;
    fired_since_sweep = 0;
    for (size_t i = 0; i < rules.size(); ++i) RunRule(static_cast<int>(i));
    last_pos_ = static_cast<int>(rules.size());
}

// The rules of a cycle: those run again and again, or those whose parts
// still run in every pass over all of them.
std::string Run::CycleRules(bool by_sweep) const {
    std::string names;
    int listed = 0;
    for (const RuleEntry& r : rules) {
        bool in = by_sweep ? r.fired_pass == pass : r.runs > max_passes_ / 2;
        if (!in) continue;
        if (listed++ == 12) {
            names += ", ...";
            break;
        }
        names += (listed > 1 ? ", Rule " : "Rule ") + std::to_string(r.number);
    }
    return names;
}

int Run::Finish() {
    int settled = 1;
    std::string cycle;
    last_pos_ = static_cast<int>(rules.size());
    for (;;) {
        if (pool->due.empty()) {
            if (!fired_since_sweep) break;
            if (sweeps_ >= max_passes_) {
                cycle = CycleRules(true);
                break;
            }
            Sweep();
            continue;
        }
        int next = pool->due.top();
        pool->due.pop();
        if (!rules[next].queued) continue;  // ran since it was queued
        if (next <= last_pos_) pass++;
        last_pos_ = next;
        if (rules[next].runs >= max_passes_) {
            cycle = CycleRules(false);
            break;
        }
        RunRule(next);
    }
    if (!cycle.empty()) {
        settled = 0;
        std::string text = std::string(engine->description) +
                           ": the rules did not settle: a cycle through " + cycle +
                           "; the run stops here";
        put_box(text.c_str());
        if (trace_on) RecordNote(*this, text.c_str());
    }
    engine->passes = pass;
    engine->settled = settled;
    ReportEngineRun(*this);
    if (trace_on) Explain(*this);
    Settle(*this);
    return settled;
}

Block::Block(Run& run, int site)
    : run_(run), parent_(run.cur), node_(nullptr), site_(site), kind_(kIf), state_(0), entered_(0) {
    if (trace_on) run_.cond_reads.clear();
}

Block::~Block() {
    if (!node_) return;
    if (state_ == 3) run_.DropUnvisited(node_);
    if (entered_) {
        run_.DropUnvisited(node_);
        run_.cur = parent_;
    }
}

// Decides the part: due when its certainty or strength has changed, or when
// something it read has; then what it supported is made again by its body.
bool Block::Open(int branch, CERTAINTY c, CERTAINTY s) {
    Node* n = node_;
    if (n->branch == branch && n->c == c && n->s == s && !n->dirty) return false;
    n->branch = branch;
    n->c = c;
    n->s = s;
    n->dirty = false;
    n->gen++;
    n->cursor = n->first;
    n->fired_pass = run_.pass;
    run_.Withdraw(n, false);
    return true;
}

bool Block::Test(BlockKind kind, std::initializer_list<Truth> conds) {
    kind_ = kind;
    CERTAINTY c = Combine(kind, conds);
    if (!parent_) {  // outside the rules: a plain condition
        state_ = c > 0 ? 1 : 3;
        return c > 0;
    }
    node_ = run_.Child(parent_, site_);
    node_->kind = kind;
    if (trace_on) {
        node_->conds.clear();
        for (const Truth& t : conds) node_->conds.push_back(t.c);
        node_->reads = run_.cond_reads;
    }
    CERTAINTY ps = parent_->s;
    if (c > 0) {
        if (!Open(1, c, c < ps ? c : ps)) return false;
        state_ = 1;
        entered_ = 1;
        run_.cur = node_;
        static const char* const kParts[] = {"Then part of If", "Then part of IfOr",
                                             "Then part of IfXor", "Then part of IfAny"};
        RecordFired(run_, kParts[kind], c);
        return true;
    }
    // NULL: the Else part is due when there is one (Other); without one, the
    // part stands decided and what its Then part supported is withdrawn.
    if (!Open(3, 0.0, ps)) return false;
    state_ = 3;
    return false;
}

bool Block::Other() {
    if (state_ != 3) return false;
    state_ = 2;
    if (!node_) return true;
    entered_ = 1;
    run_.cur = node_;
    static const char* const kParts[] = {"Else part of If", "Else part of IfOr",
                                         "Else part of IfXor", "Otherwise part of IfAny"};
    RecordFired(run_, kParts[kind_], FULL);
    return true;
}

FactCursor::FactCursor(Run& run, DATAFACT*& pf) : run_(run), pf_(pf), at_(0) {}

bool FactCursor::Next() {
    const std::vector<DATAFACT*>& facts = run_.engine->facts;
    if (at_ >= facts.size()) return false;
    pf_ = facts[at_++];
    return true;
}

}  // namespace vorn
