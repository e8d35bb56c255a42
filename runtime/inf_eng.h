// VORN runtime: inference engines and the rule language.
//
// A system's body, "Begin Inference_Engine_n VsSystem" ... "EndSystem", is the
// definition of that engine's engine(). One call of engine() is one run: the
// set-up before the first rule runs once, each "Rule n ... EndRule" runs in
// text order (the first pass), the header's text after the rules runs, and
// then the rules run again only where something they read has changed: each
// part of a rule records the facts and results it (and the parts nested in
// it) read, and a change marks exactly those parts due. Due rules run in text
// order until none is due; then every rule runs once more, for what the
// engine cannot watch (local variables), and the run ends when that pass
// makes no part run. A part runs when its certainty or strength differs from
// the one it last ran with, or when what it read has changed; each visit of a
// block (in a loop, each iteration) is a part of its own.
// A result holds as strongly as its strongest current support: when a part no
// longer stands, what it concluded is withdrawn. See docs/rule-language.md.
#ifndef VORN_INF_ENG_H
#define VORN_INF_ENG_H

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <new>
#include <queue>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell.h"
#include "datafact.h"
#include "dfactres.h"

#ifndef MAXPASSES
#define MAXPASSES 50
#endif

namespace vorn {
struct Pool;
}

class INFERENCE_ENGINE {
  public:
    char description[80];
    INFERENCE_ENGINE();
    virtual ~INFERENCE_ENGINE();
    virtual int engine() { return 0; }

    std::vector<DATAFACT*> facts;            // in declaration order
    std::vector<DATAFACTRESULT*> concluded;  // by the latest run
    int runs;                                // runs so far
    int passes;                              // passes of the latest run
    int fired;                               // rule parts run by the latest run
    int settled;                             // 1 when the latest run settled
    vorn::Pool* pool;                        // what runs keep for the next run (memory only)
};

namespace vorn {

// Every engine of the program, in construction order.
std::vector<INFERENCE_ENGINE*>& Engines();

// A condition: a bool (or number) holds FULL or NULL; a floating value is a
// certainty; a fact stands for its certainty, a result for its certainty.
class Truth {
  public:
    template <class T>
    Truth(const T& v) {
        if constexpr (std::is_floating_point_v<T>)
            c = Clamp(static_cast<double>(v));
        else
            c = static_cast<bool>(v) ? FULL : 0.0;
    }
    Truth(const DATAFACT& f) : c(Clamp(f.certainty())) {}
    Truth(const DATAFACTRESULT& r) : c(Clamp(r.certainty())) {}
    CERTAINTY c;
};

enum BlockKind { kIf, kIfOr, kIfXor, kIfAny };
CERTAINTY Combine(BlockKind kind, std::initializer_list<Truth> conds);

// One entry of a run's trace (kept only while the trace is on).
struct Event {
    enum Kind { kFired, kResult, kFact, kNote } kind;
    int pass;
    int rule;
    char what[96];  // the part that ran, or the item that changed
    char note[96];  // how: "as the opposite of hot", "initial value"
    CERTAINTY before, after;
    double vbefore, vafter;
    const void* item;  // the fact or result that changed (named when printed)
};

// A part of a rule in one run: the rule's body (the root) or one visit of a
// block. Parts form a tree by nesting; results are supported by parts.
struct Node {
    Node* parent;
    int rule;        // index into Run::rules
    int site;        // the block's place in the text; -1 for the rule's body
    int kind;        // BlockKind of the block
    int branch;      // 0 not decided, 1 Then part, 3 NULL (the Else part, if any)
    CERTAINTY c;     // the block's certainty when it last ran
    CERTAINTY s;     // the strength of its part
    unsigned gen;    // executions so far
    unsigned seen;   // the parent's execution that last visited it
    int fired_pass;  // the pass of its latest execution
    bool dirty;      // something it (or a part inside it) read has changed
    bool alive;      // visited by its parent's latest execution
    Node* first;     // children, in the order of their first visits
    Node* last;
    Node* next;                             // the next sibling
    Node* cursor;                           // the child expected next during an execution
    std::vector<DATAFACTRESULT*> supports;  // results it supports or retracts
    // For the explanation, while the trace is on: the conditions' certainties
    // and what the conditions read.
    std::vector<CERTAINTY> conds;
    std::vector<const void*> reads;
};

// A rule as the run keeps it: its body, callable again in later passes.
struct RuleEntry {
    int number;  // the rule's number, once it has run
    Node* root;
    void (*call)(void*);
    void* body;
    int runs;        // in this run
    int fired_pass;  // the latest pass in which one of its parts ran
    bool queued;
};

// The memory of an engine's runs, kept from run to run so that a run
// allocates nothing once the engine has run before (its content is fresh).
struct Pool {
    std::vector<RuleEntry> rules;
    std::vector<DATAFACTRESULT*> touched;
    std::unordered_map<int, int> by_id;
    std::priority_queue<int, std::vector<int>, std::greater<int>> due;
    std::vector<std::vector<unsigned char>> store;  // the rules' bodies
    size_t store_block = 0, store_used = 0;
    std::deque<Node> nodes;
    size_t nodes_used = 0;
    bool busy = false;
};

class Run {
  public:
    // max_passes: the cycle guard, MAXPASSES of the project's consts.h.
    Run(INFERENCE_ENGINE* engine, int max_passes);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // A rule met in the text: kept for the later passes and run now. Its body
    // (a lambda that takes the engine's variables by reference) is kept as
    // plain bytes behind one function type, so that a rule costs the compiler
    // two small functions.
    template <class F>
    void AddRule(int id, const F& body) {
        Enter(id, &Call<F>, Keep(&body, sizeof(F)));
    }
    // Runs the later passes and reports the run; engine()'s value.
    int Finish();

    INFERENCE_ENGINE* engine;
    unsigned serial;  // unique among the program's runs
    int rule_no;      // number of the rule running, 0 outside the rules
    int pass;
    Node* cur;  // the part whose body runs, null outside the rules
    Pool* pool;
    std::vector<RuleEntry>& rules;
    std::vector<DATAFACTRESULT*>& touched;  // results supported or changed in this run
    std::vector<Event> events;
    std::vector<const void*> cond_reads;  // while the trace is on: what the conditions read
    int fired_since_sweep;

    CERTAINTY Strength() const { return cur ? cur->s : FULL; }
    // A part whose inputs changed: it, its enclosing parts and its rule are due.
    void MarkDue(Node* n);
    Node* Child(Node* parent, int site);
    // Withdraws what the part supports (and, with its children, all below it).
    void Withdraw(Node* n, bool children);
    // Withdraws the children that the part's latest execution did not visit.
    void DropUnvisited(Node* n);

  private:
    template <class B>
    static void Call(void* b) {
        (*static_cast<B*>(b))();
    }
    void* Keep(const void* bytes, size_t size);
    void Enter(int id, void (*call)(void*), void* body);
    void RunRule(int index);
    void Queue(int index);
    void Sweep();
    std::string CycleRules(bool by_sweep) const;

    Node* NewNode(Node* parent, int rule, int site);

    Run* prev_;
    int prev_watching_;
    bool own_pool_;
    int last_pos_;
    int sweeps_;
    int max_passes_;
};

// The run in progress, or null outside engine().
Run* Current();

// Trace records, kept while the trace is on.
void RecordFired(Run& run, const char* part, CERTAINTY c);
void RecordResult(const DATAFACTRESULT& r, CERTAINTY before, CERTAINTY after, const char* note);
void RecordFact(const DATAFACT& f, double vb, CERTAINTY cb, const char* note);
void RecordNote(Run& run, const char* note);
// Prints the run's trace and the explanation of its results.
void Explain(const Run& run);
// The supports of results: a part's conclusion, a retraction, and the
// results' certainties recomputed from them.
void Support(Run& run, DATAFACTRESULT& r, CERTAINTY c);
void Veto(Run& run, DATAFACTRESULT& r);
void Unsupport(DATAFACTRESULT& r, Node* n);
// Ends the run's supports: each result keeps the certainty it has.
void Settle(Run& run);

class Block {
  public:
    Block(Run& run, int site);
    ~Block();
    bool Test(BlockKind kind, std::initializer_list<Truth> conds);
    bool Other();

  private:
    bool Open(int branch, CERTAINTY c, CERTAINTY s);
    Run& run_;
    Node* parent_;
    Node* node_;
    int site_;
    BlockKind kind_;
    int state_;  // 0 not due, 1 Then part due, 2 Else part due
    int entered_;
};

class FactCursor {
  public:
    FactCursor(Run& run, DATAFACT*& pf);
    bool Next();

  private:
    Run& run_;
    DATAFACT*& pf_;
    size_t at_;
};

}  // namespace vorn

// The rule language. Every keyword is a macro; see docs/rule-language.md.
// clang-format off
#define Begin int
#define VsSystem ::engine() { vorn::Run vs_run_(this, MAXPASSES);
#define EndSystem ; (void)PF; return vs_run_.Finish(); }
#define Rule ; vs_run_.AddRule(__COUNTER__, [&]() { vs_run_.rule_no =
#define EndRule ; });
#define VORN_IF_(kind) ; { vorn::Block vs_blk_(vs_run_, __COUNTER__); if (vs_blk_.Test(kind, {
#define If VORN_IF_(vorn::kIf)
#define IfOr VORN_IF_(vorn::kIfOr)
#define IfXor VORN_IF_(vorn::kIfXor)
#define IfAny VORN_IF_(vorn::kIfAny)
#define Then })) {
#define Else } else if (vs_blk_.Other()) {
#define Otherwise } else if (vs_blk_.Other()) {
#define EndIf } }
#define EndIfOr } }
#define EndIfXor } }
#define EndIfAny } }
#define ForAll ; for (vorn::FactCursor vs_fc_(vs_run_, PF); vs_fc_.Next();) {
#define EndForAll }
// clang-format on

#endif
