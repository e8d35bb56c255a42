// Rule numbering: a rules text renumbered in one pass, in memory and from a
// file through a small buffer, against the numbering done change by change;
// the same text, list, index and selection.
#include "core/fileio.h"
#include "fuzz_util.h"
#include "rules/renumber.h"
#include "rules_input.h"
#include "rules_literal.h"

namespace {

struct Outcome {
    std::string text;
    std::vector<std::string> list;
    vs::Bytes index;
    int ruleNum = 0, result = 0, top = 0;
    bool operator==(const Outcome&) const = default;
};

void Fill(vs::Lines& list, int sel) {
    for (int i = 1; i <= 5; ++i) list.Insert(-1, "Rule " + std::to_string(i));
    list.Select(sel);
}

}  // namespace

// Input: one byte of the list's selection and the file numbering's buffer,
// then the rules text. The editor window holds no zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int sel = int(data[0] % 7) - 1;
    std::string in(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::erase(in, '\0');

    Outcome fast, slow;
    {
        vs::MemoryRulesText win(in);
        vs::VectorLines list;
        Fill(list, sel);
        vs::RulesState st;
        st.RuleSize = fuzz::Path("fast.siz");
        vs::ScriptedReporter rep;
        fast.result = vs::ReNumRules(win, list, 1, st, rep);
        fuzz::Check(rep.shown.empty(), "renumber messages");
        fast.text = win.text();
        fast.list = list.All();
        fast.ruleNum = st.RuleNum;
        fast.top = win.TopLine;
        vs::ReadWhole(st.RuleSize, fast.index);
    }
    {
        vs::MemoryRulesText win(in);
        vs::VectorLines list;
        Fill(list, sel);
        vs::RulesState st;
        vs::ScriptedReporter rep;
        std::string path = fuzz::Path("slow.siz");
        {
            vs::RuleIndexWriter idx(path, rep);
            slow.result = literal::ReNumRules(win, list, &idx, st);
            idx.Close();
        }
        slow.text = win.text();
        slow.list = list.All();
        slow.ruleNum = st.RuleNum;
        slow.top = win.TopLine;
        vs::ReadWhole(path, slow.index);
    }
    fuzz::Check(fast == slow, "renumber against literal");
    {
        static const size_t kWindows[] = {16, 37, 200, size_t(1) << 20};
        vs::RulesState st;
        st.RuleFile = fuzz::Path("file.rul");
        st.RuleSize = vs::RuleIndexName(st.RuleFile);
        vs::WriteWhole(st.RuleFile, vs::Bytes(in.begin(), in.end()));
        vs::VectorLines list;
        Fill(list, sel);
        vs::ScriptedReporter rep;
        int rc = vs::SaveRulesFile(list, st, rep, nullptr, kWindows[data[0] / 7 % 4]);
        fuzz::Check(rc == 0 && rep.shown.empty(), "renumber file messages");
        Outcome file = slow;
        vs::Bytes text;
        vs::ReadWhole(st.RuleFile, text);
        file.text.assign(text.begin(), text.end());
        file.list = list.All();
        file.ruleNum = st.RuleNum;
        vs::ReadWhole(st.RuleSize, file.index);
        fuzz::Check(file == slow, "renumber file against literal");
    }
    fuzz::Check(fuzz::ChunksOf(fast.index).size() == size_t(fast.ruleNum), "renumber index");
    return 0;
}
