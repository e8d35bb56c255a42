// The rules file (.rul), its rule index (.siz) and the two text routines the
// numbering is built on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"
#include "core/reporter.h"
#include "core/safefile.h"

namespace vs {

// One record of the rule index: 267 bytes, little-endian, no padding.
struct rule_type {
    int32_t size = 0;  // characters of the rule's chunk
    int32_t num = 0;   // ignored by readers; written as the rule's number
    std::string name;  // "Rule n", 255-byte field
    int32_t bor = 0;
};
constexpr size_t kRuleTypeSize = 267;

void PutRuleType(ByteWriter& w, const rule_type& r);
// Every whole record of an index; a trailing partial record is not a rule.
std::vector<rule_type> ReadRuleIndex(const Bytes& b);

// Path up to its first "." plus ".siz"; a path without "." gets ".siz" added.
std::string RuleIndexName(std::string_view rulesPath);
// The index is placed first, then the rules file: a save of the pair that
// was stopped between the two is finished or undone (RecoverTogether) before
// the pair is read or written again.
void RecoverRules(const std::string& rulesPath, const std::string& indexPath);

// State shared by the numbering and the rule editor.
struct RulesState {
    std::string RuleFile = "untitled.rul";
    std::string RuleSize = "untitled.siz";
    int RuleNum = 0;
};
// Position of the first occurrence of name in text from ini while below len
// (callers pass the text length plus one), or -1. A character that breaks a
// partial match is not tried again as a first character, so "RRule" holds
// no "Rule". When none is found, resume tells where the same search over a
// longer text would go on: len, or the start of a match that len cut short.
ptrdiff_t FindStr(const char* name, const char* text, ptrdiff_t len, ptrdiff_t ini,
                  ptrdiff_t* resume = nullptr);
// Inserts buf (followed by CR LF when ret is 1) into the zero-terminated text
// of length len at pos. The caller guarantees the room.
void InsText(char* text, const char* buf, ptrdiff_t pos, ptrdiff_t len, int ret);

// Writes the index record by record into a file that replaces the old index
// only when complete. Failures are reported through GetErr. token: that of
// the rules file saved with it (SafeFile::Open).
class RuleIndexWriter {
  public:
    RuleIndexWriter(const std::string& path, Reporter& rep, const std::string& token = {});
    ~RuleIndexWriter();
    void Add(long long size, long long number);
    // 0, or the errno already reported (also when the file did not open).
    int Close();
    // Close in steps, for a save that replaces the rules file with it: the
    // whole index on disk first, then SafeFile's Place/Restore/Forget.
    int Finish();
    SafeFile& File() { return file_; }

  private:
    void Flush();
    Reporter& rep_;
    SafeFile file_;
    ByteWriter buf_;
    int err_ = 0;
    bool finished_ = false, closed_ = false;
};

}  // namespace vs
