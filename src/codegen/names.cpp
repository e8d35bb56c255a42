/*
 * Walks the project in a fixed order, its base names, the results, the DDE items and then each
 * system, and puts each name to a test before it can reach generated code. Finder keeps one line
 * for each name that fails, and CheckProjectNames turns those lines into a single message. Inputs
 * are opened by the generators' own rule, where a file marked read-only counts as missing, and one
 * that does not open is passed over.
 */
#include "codegen/names.h"

#include "codegen/gentext.h"
#include "codegen/support.h"
#include "core/cnames.h"
#include "core/dat.h"
#include "core/paths.h"
#include "core/safefile.h"
#include "knowledge/ddefile.h"
#include "knowledge/history.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace vs {

namespace {

// Findings listed in the message; the rest are counted.
constexpr size_t kShownFindings = 12;

class Finder {
  public:
    std::vector<std::string> found;

    // The default test wants an identifier; a DDE item's type is tested with IsCppTypeName
    // instead.
    void Name(const std::string& file, const std::string& record, const char* field,
              const std::string& name, bool (*ok)(std::string_view) = IsCppIdentifier) {
        if (ok(name)) return;
        found.push_back(file + ", " + record + ": " + field + " \"" + ShownText(name) + "\"");
    }
};

// Records are numbered from 1 for the reader: index 0 gives "fact 1".
std::string Nth(const char* what, size_t i) {
    return what + std::string(" ") + std::to_string(i + 1);
}

// An empty path counts as a file that does not open. b may be used only after true.
bool Read(const std::string& path, Bytes& b) {
    return !path.empty() && ReadInput(path, b) == 0;
}

// The facts and opposite pairs come from the system file itself; the variables, initial facts and
// knowledge types from the files it names, each passed over on its own when it does not open.
void CheckSystem(Finder& f, const std::string& lse) {
    Bytes b;
    if (MarkedReadOnly(lse) || ReadLseFile(lse, b) != 0) return;
    const LseFile s = DecodeLse(b);
    for (size_t i = 0; i < s.Facts.size(); ++i) {
        const std::string rec = Nth("fact", i);
        f.Name(lse, rec, "Name", s.Facts[i].Name);
        f.Name(lse, rec, "Knowledge Type", s.Facts[i].KnowType);
    }
    for (size_t i = 0; i < s.Opposites.size(); ++i) {
        // A pair is stored as two names with a tab between them. Without a tab the whole text is
        // the first name and the second is tested as an empty one.
        const std::string& opp = s.Opposites[i];
        const size_t tab = opp.find('\t');
        f.Name(lse, Nth("opposite pair", i), "first result", opp.substr(0, tab));
        f.Name(lse, Nth("opposite pair", i), "second result",
               tab == std::string::npos ? std::string() : opp.substr(tab + 1));
    }
    Bytes r;
    if (Read(s.VarName, r)) {
        const std::vector<V_V> vars = DecodeVars(r);
        for (size_t i = 0; i < vars.size(); ++i)
            f.Name(s.VarName, Nth("variable", i), "Name", vars[i].Name);
    }
    if (Read(s.InitName, r)) {
        const std::vector<I_K> inits = DecodeInits(r);
        // i also counts the records passed over, so the number shown is the record's place in its
        // file.
        for (size_t i = 0; i < inits.size(); ++i) {
            // A record without a value is not written.
            if (!HasInitialValue(inits[i])) continue;
            f.Name(s.InitName, Nth("initial fact", i), "Fact", inits[i].K_Name);
        }
    }
    if (Read(s.KTypeName, r)) {
        const std::vector<std::string> types = ReadNameRecords(r);
        for (size_t i = 0; i < types.size(); ++i)
            f.Name(s.KTypeName, Nth("knowledge type", i), "Type", types[i]);
    }
}

}  // namespace

std::vector<std::string> BadProjectNames(const ProjectFiles& pro) {
    Finder f;
    f.Name(pro.VORNName, "the project", "base name", BaseName(pro.VORNName));
    for (size_t i = 0; i < pro.Engines.size(); ++i)
        f.Name(pro.VORNName, Nth("system", i), "base name", BaseName(pro.Engines[i]));
    Bytes b;
    if (Read(pro.ResAux, b)) {
        const std::vector<std::string> results = ReadNameRecords(b);
        for (size_t i = 0; i < results.size(); ++i)
            f.Name(pro.ResAux, Nth("result", i), "Name", results[i]);
    }
    if (Read(pro.DDEName, b)) {
        const DdeFile dde = DecodeDde(b);
        for (size_t i = 0; i < dde.Items.size(); ++i) {
            f.Name(pro.DDEName, Nth("item", i), "name", dde.Items[i].DName);
            f.Name(pro.DDEName, Nth("item", i), "type", dde.Items[i].DType, IsCppTypeName);
        }
    }
    for (const std::string& lse : pro.Engines) CheckSystem(f, lse);
    return f.found;
}

// An unusable history length returns before the names are looked at, so one call shows at most one
// message.
int CheckProjectNames(const ProjectFiles& pro, Reporter& rep) {
    if (!HistoryLengthInRange(pro.DatHisLen)) {
        rep.Message(pro.VORNName + ": the value history length " + std::to_string(pro.DatHisLen) +
                        " is out of range; it may be from " + std::to_string(kHistoryMin) + " to " +
                        std::to_string(kHistoryMax) + ".",
                    kCompileCaption, kCompileBox);
        return -1;
    }
    const std::vector<std::string> found = BadProjectNames(pro);
    if (found.empty()) return 0;
    std::string text =
        "These names become C++ names in the generated sources, but are not C++ identifiers (a "
        "letter or \"_\", then letters, digits and \"_\"; a name not a keyword):";
    for (size_t i = 0; i < found.size() && i < kShownFindings; ++i) text += "\n" + found[i];
    // With 15 findings, 12 are listed and this line says "(and 3 more)".
    if (found.size() > kShownFindings)
        text += "\n(and " + std::to_string(found.size() - kShownFindings) + " more)";
    rep.Message(text, kCompileCaption, kCompileBox);
    return -1;
}

}  // namespace vs
