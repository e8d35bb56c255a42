// The Local Vars dialog without its window: a system's local variables, held
// as rows (each keeping its record, see varrecords.h) until "Close" writes
// the whole working copy that the system model prepared (GetVarName).
#pragma once
#include <string>
#include <vector>

#include "core/reporter.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace vs {

class LocalVars {
  public:
    LocalVars(VSSYSTEMS& sys, Reporter& rep) : sys_(sys), rep_(rep) {}

    // Opening: when the system has local variables (VarState), the records
    // of OldVarName, each put at the top, so they show in reverse file
    // order. "DDE:" starts empty.
    void Begin();
    // "Load": the "DDEinfo." rows of that DDE item file put at positions 0,
    // 1, 2 ... of "DDE:", above the rows of an earlier load.
    void LoadDde(const std::string& path);
    // "Add" (each text at most 254 characters): an empty name, type or value
    // is refused with a warning and changes nothing (false). Otherwise the
    // first row of that name (without regard to case) goes, and the new one
    // is put at the top.
    bool Add(const V_V& v);
    // "Remove" of that row; false when there is none.
    bool Remove(int row);
    // "Close": the working copy VarFile gets every row, top to bottom (an
    // empty list: an empty file); then the system lists its local variables
    // (NameVar, VarState 1). A copy that cannot be written is reported
    // (false), and the system is still told.
    bool Close(const std::string& workDir);
    // "Cancel": the version that was loaded is the pending one again.
    void Cancel();
    // The close box: no working copy is pending.
    void Abandon();

    std::vector<std::string> Rows() const;

    std::vector<V_V> vars;         // "Vars:", top to bottom
    std::vector<std::string> dde;  // "DDE:"

  private:
    VSSYSTEMS& sys_;
    Reporter& rep_;
};

}  // namespace vs
