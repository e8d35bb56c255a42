/*
 * Finds the project a rules file belongs to and checks the file's text as it stands in an editor.
 * FindRuleProject climbs the directories and tries each .vrn with ReadRuleProject; the RuleProject
 * it gives can then go to CheckRulesText, which collects the findings of CheckBlocks and, with a
 * project, of CheckDeep in one list. The checker works on files written in scratchDir, while the
 * deep checks get the text in memory in place of the file's content.
 */
#include "codegen/ruleproject.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "codegen/deepproject.h"
#include "core/fileio.h"
#include "core/hostpath.h"
#include "knowledge/ddefile.h"
#include "model/projectdoc.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "rules/tokens.h"

namespace vs {

namespace fs = std::filesystem;

namespace {

// weakly_canonical resolves the part of the path that exists, so a file not saved yet can still be
// compared. If that fails, the path is only tidied as text. On Windows the lower case makes names
// that differ only in case equal.
std::string Normal(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec) p = fs::path(path).lexically_normal();
    std::string s = p.generic_string();
#ifdef _WIN32
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
#endif
    return s;
}

bool Names(const LseFile& lse, const std::string& path) {
    return (!lse.RuleName.empty() && SamePath(lse.RuleName, path)) ||
           (!lse.HeaderName.empty() && SamePath(lse.HeaderName, path));
}

// The checker's lines, kept as findings; the rules-file and "Secon Debug:"
// lines only mark where a list starts.
class TextSink : public CheckSink {
  public:
    // Findings go straight into the caller's vector, which must outlive the sink.
    explicit TextSink(std::vector<TextFinding>& out) : out_(out) {}
    void Add(const Finding& f) override {
        if (f.kind == Finding::RulesFile) return;
        if (f.kind == Finding::Rule && f.msg == kMsgSeconDebug) return;
        TextFinding t;
        if (f.kind == Finding::Rule) {
            t.line = f.line;
            t.message = kDebugMessage[f.msg];
        } else {
            // Findings of the other kinds are not tied to a line here: line stays -1, and they
            // count as warnings.
            t.severity = TextFinding::Warning;
            t.message = std::string(f.text);
        }
        out_.push_back(std::move(t));
    }

  private:
    std::vector<TextFinding>& out_;
};

void CheckBlocks(const std::string& text, const std::string& scratchDir,
                 std::vector<TextFinding>& out) {
    // Numbered and indexed as the rule editor's save would, into files of
    // our own: the file being edited is not touched.
    std::error_code ec;
    fs::create_directories(scratchDir, ec);
    RulesState st;
    st.RuleFile = scratchDir + "/edited.rul";
    st.RuleSize = scratchDir + "/edited.siz";
    MemoryRulesText t(text);
    VectorLines rules;
    ScriptedReporter rep;
    // When the save fails there is nothing to check, and no checker findings are added; with a
    // project, the deep checks still run afterwards.
    if (SaveRules(t, rules, st, rep) != 0) return;
    // Findings already in out are not this call's and must not get a rule's name below.
    const size_t first = out.size();
    TextSink sink(out);
    CheckProgress progress;
    CheckRules(st.RuleFile, st.RuleSize, sink, progress);
    // The checker names a rule as the save numbers it; the text being edited
    // may not be numbered yet, so the rule is named as the text names it.
    std::vector<std::pair<long long, std::string>> headers;  // line, "Rule n"
    long long line = 0;
    size_t at = 0;
    for (TextRule& r : RulesOfText(text)) {
        // Counts only the line feeds since the previous rule, so the text is gone through once.
        // This relies on the rules coming in text order, as RulesOfText gives them.
        line += std::count(text.begin() + ptrdiff_t(at), text.begin() + ptrdiff_t(r.begin), '\n');
        at = r.begin;
        headers.emplace_back(line, std::move(r.name));
    }
    for (size_t i = first; i < out.size(); ++i) {
        auto h = std::upper_bound(headers.begin(), headers.end(), out[i].line,
                                  [](long long l, const auto& e) { return l < e.first; });
        if (h != headers.begin()) out[i].message = std::prev(h)->second + ": " + out[i].message;
    }
}

// Works in two parts: the opposites are compared with the results already in p, then the whole
// project is read again from disk for the deep checks. When that reading fails, only the first
// part gives findings.
void CheckDeep(const std::string& path, const std::string& text, const RuleProject& p,
               std::vector<TextFinding>& out) {
    ResultSet results(p.results.begin(), p.results.end());
    TextSink sink(out);
    for (const std::string& op : p.lse.Opposites) IsResult(op, results, p.system, sink);

    ProjectDoc pro;
    if (OpenProjectDoc(FitField(p.project), pro) != 0) return;
    DeepProject dp;
    if (!ReadDeepProject(FilesOf(pro), dp, nullptr, RulesRead::Copied)) return;
    const DeepSystem* mine = nullptr;
    // SamePath maps only its first argument, so the system name as the project stores it is mapped
    // here before the comparison.
    for (DeepSystem& s : dp.systems)
        if (SamePath(s.file, HostPath(p.system)) && SamePath(s.rulesFile, path)) {
            s.rules = text;  // the editor's text, not the file's
            mine = &s;
        }
    // No system has path as its rules file, as when path is a system's header: the deep checks are
    // left out.
    if (!mine) return;
    // The findings name files as dp spells them, so plain comparisons with these two are enough
    // below.
    const std::string rulesFile = mine->rulesFile, systemFile = mine->file;
    for (const DeepFinding& f : DeepCheck(dp)) {
        TextFinding t;
        t.code = f.code;
        t.message = f.code + " " + f.message;
        if (f.scope == DeepFinding::Rule) {
            if (f.file != rulesFile) continue;
            t.severity = TextFinding::Warning;
            t.line = f.line;
            t.message = f.rule + ": " + t.message;
        } else {
            if (f.scope == DeepFinding::System && f.file != systemFile) continue;
            t.severity = TextFinding::Information;
        }
        out.push_back(std::move(t));
    }
}

}  // namespace

// The arguments are not interchangeable: only stored goes through HostPath, so path must already
// be in the host's form.
bool SamePath(const std::string& stored, const std::string& path) {
    return Normal(HostPath(stored)) == Normal(path);
}

std::optional<RuleProject> ReadRuleProject(const std::string& vrn, const std::string& path) {
    Bytes b;
    if (ReadVrnFile(vrn, b) != 0) return std::nullopt;
    const VrnFile f = DecodeVrn(b);
    // EngineNames is read from index 1. The count comes from the file and is held to 0 to 8, so a
    // wrong one cannot drive the index further.
    for (int i = 1; i <= std::clamp<int32_t>(f.EngNum, 0, 8); ++i) {
        if (f.EngineNames[i].empty() || ReadLseFile(f.EngineNames[i], b) != 0) continue;
        LseFile lse = DecodeLse(b);
        if (!Names(lse, path)) continue;
        RuleProject p;
        p.project = vrn;
        p.system = f.EngineNames[i];
        p.resultsFile = f.ResAux;
        if (!f.ResAux.empty() && ReadWhole(f.ResAux, b) == 0) p.results = ReadNameRecords(b);
        if (!lse.VarName.empty()) p.locals = ReadVarFile(lse.VarName);
        p.ddeFile = f.DDEName;
        if (!f.DDEName.empty()) p.ddeItems = DdeInfoRows(f.DDEName);
        // Moved last, since the name of the variables file is still read from lse above.
        p.lse = std::move(lse);
        return p;
    }
    return std::nullopt;
}

std::optional<RuleProject> FindRuleProject(const std::string& path) {
    std::error_code ec;
    // A bare file name has no parent directory; made absolute, it starts the climb in the current
    // one.
    fs::path dir = fs::absolute(fs::path(path), ec).parent_path();
    for (;;) {
        std::vector<std::string> vrns;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            if (ext == ".vrn") vrns.push_back(it->path().string());
        }
        // A directory that cannot be listed counts as one without projects, and the climb goes on.
        ec.clear();
        std::sort(vrns.begin(), vrns.end());  // the same choice on every run
        for (const std::string& v : vrns)
            if (auto p = ReadRuleProject(v, path)) return p;
        // The root is its own parent, which ends the climb.
        if (!dir.has_parent_path() || dir.parent_path() == dir) return std::nullopt;
        dir = dir.parent_path();
    }
}

// open lasts from a "Rule" to its EndRule; wantNumber covers just the token after "Rule". So "Rule
// 12 If" is named "Rule 12", while "Rule If" is named "Rule". An EndRule with no rule open is
// ignored.
std::vector<TextRule> RulesOfText(std::string_view text) {
    std::vector<TextRule> rules;
    bool open = false, wantNumber = false;
    size_t lastEnd = 0;
    Lexer lex(text);
    Token t;
    while (lex.Next(t)) {
        if (wantNumber && t.kind == TokenKind::Number) {
            rules.back().name.append(" ").append(TokenText(text, t));
            rules.back().nameEnd = t.offset + t.length;
        }
        wantNumber = false;
        if (t.word == RuleWord::Rule) {
            if (open) rules.back().end = lastEnd;
            rules.push_back({"Rule", t.offset, t.offset + t.length, 0});
            open = wantNumber = true;
        } else if (t.word == RuleWord::EndRule && open) {
            rules.back().end = t.offset + t.length;
            open = false;
        }
        lastEnd = t.offset + t.length;
    }
    if (open) rules.back().end = lastEnd;
    return rules;
}

// The pointer leads into p and is good only as long as p is. Of facts that differ only in case,
// the first is given.
const Dat* FindFactOf(const RuleProject& p, const std::string& name) {
    auto same = [&](const std::string& n) {
        return n.size() == name.size() &&
               std::equal(n.begin(), n.end(), name.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               });
    };
    for (const Dat& d : p.lse.Facts)
        if (same(d.Name)) return &d;
    return nullptr;
}

std::vector<TextFinding> CheckRulesText(const std::string& path, const std::string& text,
                                        const RuleProject* project, const std::string& scratchDir) {
    std::vector<TextFinding> out;
    CheckBlocks(text, scratchDir, out);
    if (project) CheckDeep(path, text, *project, out);
    return out;
}

}  // namespace vs
