/*
 * Fills a DeepProject from the project's files in one pass: results, main and externs first, then
 * each system file, whose decoded record names the rules, header, variable and initial-value files
 * to read next. An unreadable system file ends the pass at once, and out keeps what was gathered
 * before it.
 */
#include "codegen/deepproject.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/fileio.h"
#include "core/fixed.h"
#include "knowledge/varrecords.h"
#include "model/projectdoc.h"
#include "model/vssystems.h"

namespace vs {

bool ReadDeepProject(const ProjectFiles& pro, DeepProject& out, std::string* failedSystem,
                     RulesRead read) {
    // Starts from empty, so a reused out carries nothing over from an earlier project.
    out = DeepProject{};
    out.file = pro.VORNName;
    Bytes b;
    if (ReadWhole(pro.Results, b) == 0) out.results = ReadNameRecords(b);
    out.main = ReadText(pro.MainName);
    for (const std::string& path : pro.Externs) out.externs.push_back(ReadText(path));
    for (const std::string& path : pro.Engines) {
        if (ReadLseFile(path, b) != 0) {
            if (failedSystem) *failedSystem = path;
            return false;
        }
        const LseFile lse = DecodeLse(b);
        DeepSystem s;
        s.file = path;
        s.rulesFile = lse.RuleName;
        // The mode decides which of rulesRead and rules is filled; the other stays as constructed.
        if (read == RulesRead::Mapped)
            s.rulesRead = std::make_shared<const FileText>(lse.RuleName);
        else
            s.rules = ReadText(lse.RuleName);
        s.header = ReadText(lse.HeaderName);
        for (const Dat& d : lse.Facts) s.facts.push_back(d.Name);
        s.opposites = lse.Opposites;
        if (!lse.VarName.empty())
            for (const V_V& v : ReadVarFile(lse.VarName)) s.locals.push_back(v.Name);
        if (!lse.InitName.empty())
            for (const I_K& k : ReadInitFile(lse.InitName)) s.initialValues.push_back(k.K_Val);
        out.systems.push_back(std::move(s));
    }
    return true;
}

}  // namespace vs
