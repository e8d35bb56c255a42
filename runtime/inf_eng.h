// VORN runtime: inference engines and the rule language.
//
// A system's body, "Begin Inference_Engine_n VsSystem" ... "EndSystem", is the
// definition of that engine's engine(). One call of engine() is one run:
// the set-up before the first rule runs once, each "Rule n ... EndRule" runs
// in text order (the first pass), and then the rules run again, pass after
// pass, until a pass changes no fact or result and runs no rule part, or
// until MAXPASSES passes (the run then says so through put_box).
// A Then, Else or Otherwise part runs when its condition's certainty differs
// from the one it last ran with in this run (or has not run yet), so a
// settled rule does not repeat its actions. See docs/rule-language.md.
#ifndef VORN_INF_ENG_H
#define VORN_INF_ENG_H

#include <functional>
#include <initializer_list>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

#include "shell.h"
#include "datafact.h"
#include "dfactres.h"

#ifndef MAXPASSES
#define MAXPASSES 50
#endif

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

// One entry of a run's trace.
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

class Run {
  public:
    explicit Run(INFERENCE_ENGINE* engine);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // A rule met in the text: remembered for the later passes and run now.
    void AddRule(int id, std::function<void()> body);
    // Runs the later passes and reports the run; engine()'s value.
    int Finish();

    INFERENCE_ENGINE* engine;
    int rule_no;  // number of the rule running, 0 outside the rules
    int pass;
    int in_rule;
    int fired_in_pass;
    int changed_in_pass;
    std::vector<CERTAINTY> strength;                        // certainty of the enclosing parts
    std::vector<const void*> context;                       // ForAll positions
    std::map<std::pair<int, const void*>, CERTAINTY> last;  // refraction
    std::vector<std::pair<int, std::function<void()>>> rules;

    std::vector<Event> events;

    CERTAINTY Strength() const { return strength.empty() ? FULL : strength.back(); }
    void Changed();

  private:
    void RunRule(const std::function<void()>& body);
    Run* prev_;
};

// The run in progress, or null outside engine().
Run* Current();

// Trace records, kept by every run and printed when the trace is on.
void RecordFired(Run& run, const char* part, CERTAINTY c);
void RecordResult(const DATAFACTRESULT& r, CERTAINTY before, CERTAINTY after, const char* note);
void RecordFact(const DATAFACT& f, double vb, CERTAINTY cb, const char* note);
void RecordNote(Run& run, const char* note);
// Prints the run's trace and the explanation of its results.
void Explain(const Run& run);

class Block {
  public:
    Block(Run& run, int site) : run_(run), site_(site), kind_(kIf), state_(0), pushed_(0) {}
    ~Block();
    bool Test(BlockKind kind, std::initializer_list<Truth> conds);
    bool Other();

  private:
    Run& run_;
    int site_;
    BlockKind kind_;
    int state_;  // 0 not due, 1 Then part due, 2 Else part due
    int pushed_;
};

class FactCursor {
  public:
    FactCursor(Run& run, DATAFACT*& pf);
    ~FactCursor();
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
#define VsSystem ::engine() { vorn::Run vs_run_(this);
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
