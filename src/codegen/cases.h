// Test cases of a project: the cases file beside it (JSON), what a case
// expects of the program's last run, the comparison with what the program
// reported (VORN_REPORT), rule coverage over the cases, JUnit XML and a new
// case recorded from a report. `vorn test` runs them against the Linux
// program, the workbench's "Test Cases" against the Windows one.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vs {

// "plant.vrn" -> "plant_cases.json" beside it: one "." only, since the
// workbench's path rules cut a name at its first.
std::string CasesFileFor(const std::string& vrnPath);

// A certainty (or a fact's value) a case accepts: lo <= x <= hi, each end
// open when its flag says so. `text` is how the cases file wrote it.
struct Expected {
    double lo = 0, hi = 0;
    bool loOpen = false, hiOpen = false;
    std::string text;
    int line = 0;  // where the cases file gives it
    bool Accepts(double x) const;
};

struct FactExpect {
    std::optional<Expected> value, certainty;
    std::optional<int> level;  // 0 lowest .. 4 highest
};

struct Case {
    std::string name;
    int line = 0;                                           // of the case in the cases file
    std::vector<std::vector<std::string>> runs;             // NAME=VALUE groups, one per run
    std::vector<std::pair<std::string, Expected>> results;  // in the file's order
    std::vector<std::string> lines;                         // written exactly by the last run
    std::vector<std::string> containing;                    // each within a line of the last run
    std::vector<std::pair<std::string, FactExpect>> facts;
};

// Reads a cases file's text. False with error naming the line and the key
// ("plant_cases.json:7: \"overheat\": ...") when it does not fit.
bool ParseCases(const std::string& text, const std::string& file, std::vector<Case>& cases,
                std::string& error);

// What the program reported after its last run.
struct Report {
    int runs = 0;
    std::vector<std::string> lines;
    struct Result {
        int index = 0;
        std::string name;
        double certainty = 0;
        bool concluded = false;
    };
    std::vector<Result> results;
    struct Fact {
        int system = 0, position = 0, level = -1;
        std::string name;
        double value = 0, certainty = 0;
    };
    std::vector<Fact> facts;
    struct Part {
        int system = 0, rule = 0;
        std::string part;
    };
    std::vector<Part> ran;
};
bool ParseReport(const std::string& text, Report& r, std::string& error);

// The project's result names in the order of its results list: a result's
// index in the report is its position there, counted from 1.
using ResultNames = std::vector<std::string>;

// The certainty of a result after the last run (NULL when never touched).
double ResultCertainty(const Report& r, const ResultNames& names, const std::string& name);

// The first difference between the case and the report ("result overheat:
// expected >= HIGH, got NORMAL (0.500)"); empty when the case passes.
std::string FirstDifference(const Case& c, const Report& r, const ResultNames& names);

// "HIGH (0.750)": the nearest certainty word and the number.
std::string CertaintyText(double c);

// A rule part in a rules file: what the runtime calls it ("Then part of If")
// and where it starts (line counted from 1).
struct RulePart {
    int rule = 0;
    int line = 0;
    std::string part;
};
std::vector<RulePart> RuleParts(const std::string& rulesText);

struct SystemRules {
    int system = 0;    // 1 .. 8, as the runtime numbers its engines
    std::string file;  // the rules file, as the project names it
    std::string text;  // its content
};

// The coverage lines ("FILE:LINE: rule N: never ran in the cases", then each
// result never concluded) and the summary line, over the reports of the
// cases that ran.
struct Coverage {
    std::vector<std::string> lines;
    std::string summary;
};
Coverage CoverageOf(const std::vector<SystemRules>& systems, const ResultNames& names,
                    const std::string& projectFile, const std::vector<Report>& reports);

// The outcome of one case, for the JUnit XML.
struct CaseOutcome {
    std::string name;
    std::string failure;  // empty when it passed
    double seconds = 0;
};
std::string JUnitXml(const std::string& suite, const std::vector<CaseOutcome>& outcomes);

// A case whose expectations are what the report says: every result touched
// with its certainty, the lines of the last run and every fact. Returned as
// the JSON text of one case (two-space indents).
std::string RecordCase(const std::string& name, const std::vector<std::vector<std::string>>& runs,
                       const Report& r, const ResultNames& names);

// The cases file's text with the recorded case appended (a new file when
// text is empty). False with error when the name is taken or the text is
// not a cases file.
bool AppendCase(const std::string& text, const std::string& file, const std::string& caseJson,
                std::string& out, std::string& error);

// NAME=VALUE groups of standard input: lines up to an empty line or the end.
std::vector<std::vector<std::string>> SplitGroups(const std::string& input);
// The program's input for those groups (each followed by an empty line):
// one run per group.
std::string InputOf(const std::vector<std::vector<std::string>>& runs);

struct ProjectFiles;

// What the cases need of the project: its results list and the rules of each
// system (a rules file that cannot be read has no parts to cover).
struct CasesProject {
    ResultNames results;
    std::vector<SystemRules> systems;
};
// False with error ("FILE: Open System Error") when a system cannot be read.
bool ReadCasesProject(const ProjectFiles& files, CasesProject& p, std::string& error);

// The cases file read, parsed and checked against the project (every result
// a case expects is one of its results). False with the one line that says
// why.
bool LoadCases(const std::string& casesPath, const CasesProject& p, std::vector<Case>& cases,
               std::string& error);

// Runs the program of one case (the index of it in the list) and reads its
// report: empty, or why there is no report (it did not start, did not end,
// failed).
using CaseRunner = std::function<std::string(size_t index, const Case& c, Report& report)>;

struct CasesRun {
    std::vector<CaseOutcome> outcomes;  // one per case, in the file's order
    int failed = 0;
    Coverage coverage;  // over the cases whose program reported
};
// Every case run (`jobs` at a time; 1: all on the calling thread) and compared
// with what it expects.
CasesRun RunCases(const CasesProject& p, const std::string& projectFile,
                  const std::vector<Case>& cases, int jobs, const CaseRunner& run);

// The outcome as lines: one per case ("FILE:LINE: case NAME: passed", or
// "failed: " and the first difference), the failures first when asked,
// then the coverage lines and the summary line.
std::vector<std::string> CasesLines(const std::string& casesPath, const std::vector<Case>& cases,
                                    const CasesRun& run, bool failuresFirst);

}  // namespace vs
