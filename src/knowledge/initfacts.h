// The Init Facts dialog without its window: one row per fact of the open
// system, each keeping its I_K record (see varrecords.h), until "Close"
// writes the whole working copy that the system model prepared
// (GetInitName).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/reporter.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace vs {

class InitFacts {
  public:
    InitFacts(VSSYSTEMS& sys, Reporter& rep) : sys_(sys), rep_(rep) {}

    // Opening. Facts: for each fact of the system in order, the first record
    // of OldInitName with that K_Name (with case), or no initial value;
    // records of facts the system no longer has are dropped. "Vars:": the
    // local variables of the system (its working copy VarFile when set,
    // otherwise VarName), then the "DDEinfo." rows of the DDE item file.
    void Begin(const std::string& ddeFile);
    // "Add" of a value (at most 254 characters, may be empty) with the
    // certainty word of that index (-1: none chosen, refused with a message).
    // The row of that fact (name without regard to case) gets the new
    // record, under the fact's own name: one spelt otherwise would match no
    // fact at the next opening and lose its value. No such row, nothing
    // happens. The row replaced, or -1.
    int Add(std::string_view name, std::string_view value, int certainty);
    // "Remove": the fact of that row stays, without initial value; false
    // when there is no such row.
    bool Remove(int row);
    // "Close": the system is marked modified and the working copy IKWFile
    // gets every row, top to bottom; a copy that cannot be created is
    // reported and nothing is written (false).
    bool Close();
    // "Cancel": the version that was loaded is the pending one again.
    void Cancel();
    // The close box: no working copy is pending.
    void Abandon();

    std::vector<std::string> Rows() const;

    std::vector<I_K> facts;         // "Facts Base :", in the order of the system's facts
    std::vector<std::string> vars;  // "Vars:"

  private:
    VSSYSTEMS& sys_;
    Reporter& rep_;
};

}  // namespace vs
