// The rule editor without its dialog: the rules text window, the rules list
// and the rules file in hand (RuleFile, RuleSize, RuleNum), with the flag of
// unsaved changes the editor knows about (`mod`). The dialog asks for file
// names and moves texts between its controls and this.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"
#include "core/lines.h"
#include "core/reporter.h"
#include "rules/renumber.h"
#include "rules/rulesfile.h"

namespace vs {

constexpr const char* kUntitledRules = "untitled.rul";
constexpr const char* kUntitledIndex = "untitled.siz";

// Names the rules list shows for an index. At the start of the editor a
// record after the first is left out when its `bor` is set; Open Rules
// lists every record. RuleNum counts them all either way.
std::vector<std::string> RuleListNames(const std::vector<rule_type>& index, bool every);

// Where rule `index` (0-based) stands, found as the numbering finds rules:
// from its "Rule" to the end of its "EndRule" and that line's end.
struct RuleSpan {
    size_t begin = 0, end = 0;
};
std::optional<RuleSpan> FindRule(std::string_view text, int index);

// The content of a rules file with a rule added at its end, on a line of its
// own: a last line without a line break gets one first.
Bytes AppendRule(const Bytes& file, std::string_view rule);
// Adds the rule to an existing rules file, which is replaced whole only once
// the new content is complete. 0, or the errno already reported.
int MoveRuleInto(const std::string& path, std::string_view rule, Reporter& rep);

class RuleEditor {
  public:
    RuleEditor(RulesText& text, Lines& rules, RulesState& st, Reporter& rep)
        : text_(text), rules_(rules), st_(st), rep_(rep) {}

    // Start of the dialog: the list from the index RuleSize (a missing one
    // leaves it empty), RuleNum the records read.
    void Begin();
    // "Rule", "EndRule" and a double-clicked tag put their text on a line of
    // its own at the caret (a line break first when the caret's line holds
    // text before it) and leave the caret at the start of the next line.
    // "Rule": the next header, shown as the fourth visible line; returns it
    // ("Rule n").
    std::string AddRule();
    // "EndRule": then the numbering renumbers the rules.
    void EndRule();
    void AddTag(std::string_view tag);
    // "Remove Rule" on the selected rule; the index is rewritten at once,
    // the rules file only by a save. Nothing when no rule is selected or the
    // numbering had to rewrite a number (the list was refilled). The index as
    // it was before is kept until the text is saved or given up.
    void RemoveRule();
    // "Move Rule": the selected rule's text added to the file that askFile
    // names, which is then renumbered and its index written; the current
    // text, its index and `mod` stay as they are.
    void MoveRule(const std::function<bool(std::string& path)>& askFile);

    // The first step of the save prompt: `mod`, taking the window's own
    // modified flag into account; true when there is something to save.
    bool Changed(bool windowModified);
    bool Untitled() const { return st_.RuleFile == kUntitledRules; }
    // The rules file in hand becomes path, its index derived from it.
    void Rename(const std::string& path);
    // SaveRules; `mod` is cleared only when both files were written.
    // RuleNum = the rules listed. 0, or -1 (reported). A save under another
    // name gives the old name's index back what Remove Rule took from it.
    int Save();
    // The changes are given up ("No" at the save prompt): an index that
    // Remove Rule rewrote gets its old content back (or is removed again
    // when there was none), so that it agrees with the rules file on disk.
    // 0, or the errno already reported.
    int Discard();
    // "Open Rules": false (reported) when the file cannot be read, and then
    // nothing changes; else the text, the file in hand and the whole index.
    bool Open(const std::string& path);
    // "New File": an untitled rules file with an empty list.
    void Reset();

    int mod = 0;

  private:
    void FillList(bool every);
    int PutIndexBack();

    // The index file as it was before Remove Rule first rewrote it since the
    // last save: its path, and its bytes (none: there was no such file).
    struct KeptIndex {
        std::string path;
        std::optional<Bytes> bytes;
    };
    std::optional<KeptIndex> kept_;

    RulesText& text_;
    Lines& rules_;
    RulesState& st_;
    Reporter& rep_;
};

}  // namespace vs
