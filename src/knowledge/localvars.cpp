/*
 * Edits a system's local variables as a list in memory and hands the result back to the system
 * model. Begin reads from OldVarName, Add and Remove work on the rows only, and Close writes them
 * to VarFile. Cancel and Abandon write no file and only change which path is pending.
 */
#include "knowledge/localvars.h"

#include <algorithm>

#include "core/cnames.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "knowledge/ddefile.h"
#include "knowledge/knwfiles.h"

namespace vs {

void LocalVars::Begin() {
    vars.clear();
    dde.clear();
    if (sys_.VarState == 0) return;
    // Each record goes in at the top, so a file holding A, B, C shows as C, B, A.
    for (const V_V& v : ReadVarFile(sys_.OldVarName)) vars.insert(vars.begin(), v);
}

void LocalVars::LoadDde(const std::string& path) {
    std::vector<std::string> rows = DdeInfoRows(path);
    // Inserting the block as a whole keeps its file order: loading Z over X, Y gives Z, X, Y.
    dde.insert(dde.begin(), rows.begin(), rows.end());
}

bool LocalVars::Add(const V_V& v) {
    V_V add{FitField(v.Name, kVarField), FitField(v.Type, kVarField), FitField(v.Val, kVarField)};
    const char* missing = add.Name.empty()   ? "Name must be defined"
                          : add.Type.empty() ? "Type must be defined"
                          : add.Val.empty()  ? "Value must be assigned"
                                             : nullptr;
    if (missing) {
        rep_.Message(missing, "New Var", kOk | kIconWarning);
        return false;
    }
    // The name is declared in the generated sources; type and value are C++
    // as the user writes them.
    if (!IsCppIdentifier(add.Name)) {
        rep_.Message(NotIdentifierText("Name"), "New Var", kOk | kIconWarning);
        return false;
    }
    auto same = std::find_if(vars.begin(), vars.end(),
                             [&](const V_V& r) { return EqualNoCase(r.Name, add.Name); });
    // The replaced row is removed rather than overwritten, so an edited variable moves to the top.
    if (same != vars.end()) vars.erase(same);
    vars.insert(vars.begin(), std::move(add));
    return true;
}

bool LocalVars::Remove(int row) {
    if (row < 0 || size_t(row) >= vars.size()) return false;
    vars.erase(vars.begin() + row);
    return true;
}

bool LocalVars::Close(const std::string& workDir) {
    int err = WriteWhole(sys_.VarFile, EncodeVars(vars));
    if (err)
        ReportWriteFail(rep_, sys_.VarFile, err);
    else
        sys_.VarCopyWritten();  // the next save stores it
    sys_.NameVar(workDir);
    sys_.VarState = 1;
    return err == 0;
}

void LocalVars::Cancel() {
    // The path must be copied before the next line clears it.
    sys_.VarFile = sys_.OldVarName;
    sys_.OldVarName.clear();
}

void LocalVars::Abandon() {
    sys_.VarFile.clear();
}

std::vector<std::string> LocalVars::Rows() const {
    std::vector<std::string> rows;
    for (const V_V& v : vars) rows.push_back(VarRow(v));
    return rows;
}

}  // namespace vs
