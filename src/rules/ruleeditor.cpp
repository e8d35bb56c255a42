#include "rules/ruleeditor.h"

#include <cerrno>

#include "core/fileio.h"

namespace vs {

namespace {

// CR LF, or a lone LF, at pos.
size_t LineEndAt(std::string_view text, size_t pos) {
    if (text.substr(pos, 2) == "\r\n") return 2;
    return pos < text.size() && text[pos] == '\n' ? 1 : 0;
}

// An index that cannot be read counts as empty, and no error is reported.
std::vector<rule_type> ReadIndex(const std::string& path) {
    Bytes b;
    if (ReadWhole(path, b) != 0) return {};
    return ReadRuleIndex(b);
}

// Puts s on a line of its own at the caret: a line break before it when
// text stands before the caret on its line, and one after it unless a line
// end follows already. Returns where the caret goes: the start of the line
// after s.
size_t InsertLine(std::string& t, size_t at, std::string_view s) {
    at = at < t.size() ? at : t.size();
    std::string piece;
    if (at > 0 && t[at - 1] != '\n') piece += "\r\n";
    piece += s;
    size_t follow = LineEndAt(t, at);
    if (!follow) piece += "\r\n";
    t.insert(at, piece);
    return at + piece.size() + follow;
}

// The position just after the line of the n-th (0-based) "EndRule".
size_t AfterEndRule(const std::string& t, size_t n) {
    size_t at = t.find("EndRule");
    for (; at != std::string::npos && n > 0; --n) at = t.find("EndRule", at + 7);
    if (at == std::string::npos) return t.size();
    return at + 7 + LineEndAt(t, at + 7);
}

size_t CountBefore(std::string_view t, std::string_view s, size_t before) {
    size_t n = 0;
    for (size_t at = t.find(s); at != std::string_view::npos && at < before; at = t.find(s, at + 1))
        ++n;
    return n;
}

}  // namespace

std::vector<std::string> RuleListNames(const std::vector<rule_type>& index, bool every) {
    std::vector<std::string> names;
    for (size_t i = 0; i < index.size(); ++i)
        if (every || i == 0 || index[i].bor == 0) names.push_back(index[i].name);
    return names;
}

// Expects text the numbering has already closed: with a stray "EndRule" ahead, the "Rule" found
// would be that word's own tail.
std::optional<RuleSpan> FindRule(std::string_view text, int index) {
    if (index < 0) return std::nullopt;
    // A view need not be zero-terminated, and len counts the terminator, so the search runs on a
    // copy.
    std::string t(text);
    const ptrdiff_t len = ptrdiff_t(t.size()) + 1;
    ptrdiff_t scan = 0;
    for (int i = 0;; ++i) {
        ptrdiff_t a = FindStr("Rule", t.c_str(), len, scan);
        ptrdiff_t b = FindStr("EndRule", t.c_str(), len, scan);
        if (a < 0 || b < 0) return std::nullopt;
        if (i == index) {
            // Only a real line end goes with the rule: a header glued to its
            // "EndRule" (EndRuleRule 2) belongs to the next rule.
            size_t end = size_t(b) + 7;
            // For "Rule 1\r\nEndRule\r\n" and index 0, "EndRule" is at 8, so end is 15 and the CR
            // LF makes it 17.
            return RuleSpan{size_t(a), end + LineEndAt(text, end)};
        }
        // This is the last "e" of "EndRule", past its "Rule" tail, which would otherwise be found
        // as the next rule.
        scan = b + 6;
    }
}

Bytes AppendRule(const Bytes& file, std::string_view rule) {
    Bytes out = file;
    if (!out.empty() && out.back() != '\n') {
        out.push_back('\r');
        out.push_back('\n');
    }
    out.insert(out.end(), rule.begin(), rule.end());
    return out;
}

int MoveRuleInto(const std::string& path, std::string_view rule, Reporter& rep) {
    int err = 0;
    Bytes b;
    if (!FileExists(path))
        err = ENOENT;
    else if (!CanOpenReadWrite(path))
        err = EACCES;
    else if (!(err = ReadWhole(path, b)))
        err = WriteWhole(path, AppendRule(b, rule));
    if (err) rep.GetErr(err);
    return err;
}

void RuleEditor::FillList(bool every) {
    std::vector<rule_type> index = ReadIndex(st_.RuleSize);
    rules_.Clear();
    for (const auto& n : RuleListNames(index, every)) rules_.Insert(-1, n);
    st_.RuleNum = int(index.size());
}

void RuleEditor::Begin() {
    mod = 0;
    FillList(false);
}

std::string RuleEditor::AddRule() {
    ++st_.RuleNum;
    std::string header = "Rule " + std::to_string(st_.RuleNum);
    std::string t = text_.Text();
    size_t at = text_.Caret();
    size_t caret = InsertLine(t, at, header);
    int line = LineOfPos(t, caret) - 1;  // the caret starts the line after it
    text_.SetText(std::move(t));
    text_.ScrollToFourth(line);
    text_.SetCaret(caret);
    mod = 1;
    return header;
}

void RuleEditor::EndRule() {
    std::string t = text_.Text();
    size_t at = text_.Caret();
    // Which "EndRule" it is stays true through the renumbering, which
    // rewrites only the numbers of the headers.
    size_t nth = CountBefore(t, "EndRule", at);
    InsertLine(t, at, "EndRule");
    text_.SetText(std::move(t));
    ReNumRules(text_, rules_, 0, st_, rep_);
    text_.SetCaret(AfterEndRule(text_.Text(), nth));
    mod = 1;
}

void RuleEditor::AddTag(std::string_view tag) {
    std::string t = text_.Text();
    size_t caret = InsertLine(t, text_.Caret(), tag);
    text_.SetText(std::move(t));
    text_.SetCaret(caret);
    mod = 1;
}

void RuleEditor::RemoveRule() {
    int sel = ReNumRules(text_, rules_, 0, st_, rep_);
    if (sel == -1) return;
    std::string t = text_.Text();
    auto r = FindRule(t, sel);
    if (!r) return;
    t.erase(r->begin, r->end - r->begin);
    --st_.RuleNum;
    text_.SetText(std::move(t));
    // Must come before the numbering below replaces the index. Only the first removal keeps a
    // copy, since a later one would read an index already rewritten.
    if (!kept_) {
        KeptIndex k{st_.RuleSize, std::nullopt};
        Bytes old;
        if (ReadWhole(st_.RuleSize, old) == 0)
            k.bytes = std::move(old);
        else if (FileExists(st_.RuleSize))
            k.path.clear();  // unreadable: nothing that could be put back
        kept_ = std::move(k);
    }
    // Closes the gap in the numbers: with rule 2 of 3 gone, "Rule 3" becomes "Rule 2". The 1 makes
    // it write the index too.
    ReNumRules(text_, rules_, 1, st_, rep_);
    mod = 1;
}

void RuleEditor::MoveRule(const std::function<bool(std::string& path)>& askFile) {
    int sel = ReNumRules(text_, rules_, 0, st_, rep_);
    if (sel == -1) return;
    std::string path;
    if (!askFile(path)) return;
    std::string t = text_.Text();
    auto r = FindRule(t, sel);
    if (!r || MoveRuleInto(path, std::string_view(t).substr(r->begin, r->end - r->begin), rep_))
        return;
    // Numbered and indexed as a save of that file would, so that the build
    // and the check see the same rules there.
    RulesState target;
    target.RuleFile = path;
    target.RuleSize = RuleIndexName(path);
    VectorLines names;
    SaveRulesFile(names, target, rep_);
}

// Once 1, mod stays so whatever the window says, and a modified window is remembered in it for
// later calls.
bool RuleEditor::Changed(bool windowModified) {
    if (mod != 1) mod = windowModified ? 1 : 0;
    return mod == 1;
}

void RuleEditor::Rename(const std::string& path) {
    st_.RuleFile = path;
    st_.RuleSize = RuleIndexName(path);
}

int RuleEditor::Save() {
    int r = SaveRules(text_, rules_, st_, rep_);
    // A failed save keeps the changes marked, so that closing still asks.
    if (r == 0) {
        mod = 0;
        // After a removal under a.siz and a Rename to b.rul, the save wrote b.siz, so a.siz gets
        // its old content back. With the same path, that would overwrite the index just saved.
        if (kept_ && kept_->path != st_.RuleSize) PutIndexBack();
        kept_.reset();
    }
    // Holds after a failed save too, as SaveRules refills the list before it writes the files.
    st_.RuleNum = rules_.Count();
    return r;
}

// Needs kept_ to be set. An empty path marks an index that existed but could not be read, so
// nothing is touched.
int RuleEditor::PutIndexBack() {
    int err = 0;
    if (!kept_->path.empty())
        err = kept_->bytes ? WriteWhole(kept_->path, *kept_->bytes) : RemoveFile(kept_->path);
    if (err) rep_.GetErr(err);
    return err;
}

// The copy is dropped even when putting it back fails, so a second call does nothing and returns
// 0.
int RuleEditor::Discard() {
    int err = kept_ ? PutIndexBack() : 0;
    kept_.reset();
    return err;
}

bool RuleEditor::Open(const std::string& path) {
    RecoverRules(path, RuleIndexName(path));
    Bytes body;
    if (int err = ReadWhole(path, body)) {
        rep_.GetErr(err);
        return false;
    }
    Rename(path);
    FillList(true);
    text_.SetText(std::string(body.begin(), body.end()));
    mod = 0;
    return true;
}

void RuleEditor::Reset() {
    st_.RuleFile = kUntitledRules;
    st_.RuleSize = kUntitledIndex;
    rules_.Clear();
    mod = 0;
    st_.RuleNum = 0;
}

}  // namespace vs
