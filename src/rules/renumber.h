// Rule numbering: ReNumRules and SaveRules over a rules text window and the
// rule editor's list of rules, the same in the app, the tests and vorn.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/lines.h"
#include "core/reporter.h"
#include "rules/rulesfile.h"

namespace vs {

// The editor window that holds the rules text.
class RulesText {
  public:
    virtual ~RulesText() = default;
    virtual std::string Text() const = 0;
    // Hands the whole text over to the numbering, which gives it back with
    // SetText: a text held in memory moves instead of being copied.
    virtual std::string TakeText() { return Text(); }
    // Lends the whole text for a moment, without a copy where it is held.
    virtual void Lend(const std::function<void(std::string_view)>& use) const { use(Text()); }
    // Replaces the whole text; a window keeps its view and caret where it can.
    virtual void SetText(std::string text) = 0;
    // Scrolls so that line (0-based) is the fourth visible line; lines 0 to 2
    // leave the window at its first line.
    virtual void ScrollToFourth(int line) = 0;
    // The caret's position in the text (the end where there is no caret),
    // and putting it at pos, shown, the view otherwise left where it is.
    virtual size_t Caret() const { return Text().size(); }
    virtual void SetCaret(size_t) {}
};

// A rules text held in memory; TopLine is the first visible line.
class MemoryRulesText : public RulesText {
  public:
    explicit MemoryRulesText(std::string text = {}) : text_(std::move(text)) {}
    std::string Text() const override { return text_; }
    std::string TakeText() override { return std::move(text_); }
    void Lend(const std::function<void(std::string_view)>& use) const override { use(text_); }
    void SetText(std::string text) override {
        text_ = std::move(text);
        TopLine = 0;
    }
    void ScrollToFourth(int line) override { TopLine = line > 3 ? line - 3 : 0; }
    size_t Caret() const override { return caret < text_.size() ? caret : text_.size(); }
    void SetCaret(size_t pos) override { caret = pos; }
    const std::string& text() const { return text_; }
    int TopLine = 0;
    size_t caret = std::string::npos;  // the end of the text

  private:
    std::string text_;
};

// Line of a position: the CR LF pairs before it.
int LineOfPos(const std::string& text, size_t pos);

// Renumbers the rules text in one pass and refills the list with "Rule 1" ..
// "Rule n"; sets RuleNum; with grv 1 also writes the index to RuleSize.
// Returns the list entry selected on entry, or -1 when none was or when a
// rule number had to be rewritten.
int ReNumRules(RulesText& text, Lines& rules, int grv, RulesState& st, Reporter& rep);

// Errors of a save (errno values, already reported where GetErr has a text).
struct SaveErrors {
    int index = 0;
    int rules = 0;
};

// ReNumRules writing the index and the text to RuleFile, both or neither. 0,
// or -1 when a file could not be written (reported, and its errno in errs).
int SaveRules(RulesText& text, Lines& rules, RulesState& st, Reporter& rep,
              SaveErrors* errs = nullptr);

// SaveRules on the rules file RuleFile itself, read and written a piece at a
// time: the same text, index and list, in a buffer of about window bytes
// (more only for a rule larger than that) whatever the file's size.
int SaveRulesFile(Lines& rules, RulesState& st, Reporter& rep, SaveErrors* errs = nullptr,
                  size_t window = size_t(1) << 20);

}  // namespace vs
