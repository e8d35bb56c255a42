#include <cstdio>
#include <cstring>

#include "core/fileio.h"
#include "core/reporter.h"
#include "rules/renumber.h"
#include "vorn/commands.h"

namespace vs {

int CmdRenumber(const Args& a) {
    if (a.size() != 1) {
        Fail("usage: vorn renumber FILE.rul");
        return 2;
    }
    const std::string& file = a[0];
    vs::Bytes b;
    if (int err = vs::ReadWhole(file, b)) {
        Fail(file + ": " + vs::SystemErrText(err));
        return 1;
    }
    vs::MemoryRulesText text(std::string(b.begin(), b.end()));
    b = vs::Bytes();
    vs::VectorLines rules;
    vs::RulesState st;
    st.RuleFile = file;
    st.RuleSize = vs::RuleIndexName(file);
    vs::ScriptedReporter rep;
    vs::SaveErrors errs;
    int rc = vs::SaveRules(text, rules, st, rep, &errs);
    for (const auto& l : rules.All()) {
        std::fwrite(l.data(), 1, l.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (rc == 0) return 0;
    if (errs.index) Fail(st.RuleSize + ": " + vs::SystemErrText(errs.index));
    if (errs.rules) Fail(st.RuleFile + ": " + vs::SystemErrText(errs.rules));
    return 1;
}

}  // namespace vs
