// The rule checker ("Debug"): the keywords of the rule language and their
// nesting in every rule of a system's rules file, and the opposite pairs of
// the system against the project's results list. One line per finding.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/lines.h"
#include "rules/findingplace.h"

namespace vs {

struct ProjectFiles;

constexpr int kKeywords = 19;
extern const char* const kKeyword[kKeywords];

// Message numbers. 0 to 22 are the checker's own table; the last two are
// the count check of IfXor and the finding for nesting beyond the stack.
// Each is named after its text in kDebugMessage.
enum DebugMsg {
    kMsgForAllWithoutEnd = 0,
    kMsgTooManyEndForAll = 1,
    kMsgIfWithoutEnd = 2,
    kMsgTooManyEndIf = 3,
    kMsgIfOrWithoutEnd = 4,
    kMsgTooManyEndIfOr = 5,
    kMsgIfAnyWithoutEnd = 6,
    kMsgTooManyEndIfAny = 7,
    kMsgIfWithoutThen = 8,
    kMsgIfOrWithoutThen = 9,
    kMsgIfAnyWithoutThen = 10,
    kMsgThenWithoutIf = 11,
    kMsgElseWithoutThen = 12,
    kMsgWrongEnd = 13,
    kMsgCommandBeforeRule = 14,
    kMsgCommandAfterEndRule = 15,
    kMsgBlockWithoutEnd = 16,
    kMsgNoRule = 17,
    kMsgNoEndRule = 18,
    kMsgSeconDebug = 19,
    kMsgIfXorWithoutThen = 20,
    kMsgTooManyEndIfXor = 21,
    kMsgOtherwiseWithoutThen = 22,
    kMsgIfXorWithoutEnd = 23,
    kMsgTooDeep = 24,
};
constexpr int kDebugMessages = 25;
extern const char* const kDebugMessage[kDebugMessages];

// Nested blocks a rule may open: the stack has 200 entries, entry 0 being
// the rule itself.
constexpr int kMaxNesting = 199;

struct Finding {
    enum Kind {
        RulesFile,  // the rules file line listed before a system's rules
        Rule,       // a message about a rule
        Opposite,   // "Opposite Result not defined - " name
    };
    Kind kind;
    std::string_view text;  // the line as the message list shows it
    std::string_view file;  // rules file (RulesFile, Rule) or system file (Opposite)
    std::string_view rule;  // the rule's name (Rule)
    long long line = 0;     // NumLin, counted from 0 (Rule)
    int msg = -1;           // message number (Rule)
};

// Where a finding's line points: a rule's finding to its rules file and
// line; none for the others.
std::optional<FindingPlace> PlaceOf(const Finding& f);

// Where the lines go: the message list of the window, or standard output.
class CheckSink {
  public:
    virtual ~CheckSink() = default;
    virtual void Add(const Finding& f) = 0;
};

// Appends every line to a list (the "Debug Errors" list in the app).
class LinesSink : public CheckSink {
  public:
    explicit LinesSink(Lines& lines) : lines_(lines) {}
    void Add(const Finding& f) override { lines_.Insert(-1, f.text); }

  private:
    Lines& lines_;
};

// What the check dialog shows while the check runs. Reading gives the rule
// being read and the character just read; it comes when a rules file starts,
// after every `progressBytes` read and when the file ends, never per
// character, so that showing it costs nothing next to the reading.
class CheckProgress {
  public:
    virtual ~CheckProgress() = default;
    virtual void ProjectPath(const std::string&) {}
    virtual void SystemPath(const std::string&) {}
    virtual void RulesPath(const std::string&) {}
    virtual void Reading(const std::string& rule, char c) {}
};

struct CheckOptions {
    size_t block = size_t(1) << 20;          // bytes of a file read at a time
    size_t progressBytes = size_t(1) << 20;  // bytes between two progress reports
};

// Checks the rules of one rules file, chunk by chunk as its index gives
// them. A missing index checks no rule; a missing rules file gives every
// rule of the index an empty chunk.
void CheckRules(const std::string& rulesPath, const std::string& indexPath, CheckSink& sink,
                CheckProgress& progress, const CheckOptions& opt = {});

// The names of a results list file; an unreadable list defines no result.
using ResultSet = std::unordered_set<std::string>;
ResultSet ReadResults(const std::string& resultsPath);

// Checks one opposite pair of a system against the project's results.
void IsResult(const std::string& op, const ResultSet& results, const std::string& systemPath,
              CheckSink& sink);

// Checks one system file: its opposites, then its rules. Returns false when
// the system file cannot be opened ("Open System Error").
bool CheckSystem(const std::string& systemPath, const ResultSet& results, CheckSink& sink,
                 CheckProgress& progress, const CheckOptions& opt = {});

// The check run by the dialog's "Ok": every system of the project in its
// order. Returns 0, or -1 when a system file could not be opened (its path
// in failedSystem); the lines listed up to then stay.
int CheckProject(const ProjectFiles& pro, CheckSink& sink, CheckProgress& progress,
                 std::string* failedSystem = nullptr, const CheckOptions& opt = {});

}  // namespace vs
