/*
 * Joins the stored initial-value records with the system's current facts by name, edits the result
 * in memory and encodes it back as one file. Begin has to run first, since it fills the rows; Add
 * and Remove then replace a record in place, so row numbers keep matching the order of the
 * system's facts. Close writes the rows to IKWFile, while Cancel and Abandon write nothing and
 * just change which path is pending.
 */
#include "knowledge/initfacts.h"

#include <algorithm>
#include <iterator>

#include "core/fileio.h"
#include "core/paths.h"
#include "knowledge/ddefile.h"

namespace vs {

void InitFacts::Begin(const std::string& ddeFile) {
    facts.clear();
    vars.clear();
    std::vector<I_K> stored = ReadInitFile(sys_.OldInitName);
    for (int i = 0; i < sys_.DatNum; ++i) {
        std::string name;
        sys_.GetKnw(i, name);
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const I_K& k) { return k.K_Name == name; });
        if (it == stored.end()) {
            facts.push_back(NoInitialValue(name));
            continue;
        }
        // An empty certainty shows as a blank and is kept as one: a Pres
        // that begins with a blank carries no initial value.
        I_K k = *it;
        // One blank, against the two of NoInitialValue, so FactRow does not take the record for
        // one without an initial value.
        if (k.Pres.empty()) k.Pres.push_back(' ');
        facts.push_back(std::move(k));
    }
    const std::string& varFile = sys_.HasOwnVarCopy() ? sys_.VarFile : sys_.VarName;
    for (const V_V& v : ReadVarFile(varFile)) vars.push_back(v.Name);
    std::vector<std::string> items = DdeInfoRows(ddeFile);
    std::move(items.begin(), items.end(), std::back_inserter(vars));
}

int InitFacts::Add(std::string_view name, std::string_view value, int certainty) {
    if (certainty < 0 || certainty >= int(std::size(kCertainty))) {
        rep_.Message("Certainty needed", "Init Knowledge Base", kOk);
        return -1;
    }
    // Fitted as NoInitialValue fits its names, so an overlong name can still equal the row's.
    std::string n = FitField(name, kVarField);
    if (n.empty()) return -1;
    for (size_t row = 0; row < facts.size(); ++row) {
        if (!EqualNoCase(facts[row].K_Name, n)) continue;
        // The braces build the new record before the assignment, so the old K_Name is read before
        // it is replaced.
        facts[row] = {facts[row].K_Name, FitField(value, kVarField), kCertainty[certainty]};
        return int(row);
    }
    return -1;
}

bool InitFacts::Remove(int row) {
    if (row < 0 || size_t(row) >= facts.size()) return false;
    facts[size_t(row)] = NoInitialValue(facts[size_t(row)].K_Name);
    return true;
}

bool InitFacts::Close() {
    // Set before the write, so it stays 1 when the write fails; InitNew changes only after
    // success.
    sys_.Engmod = 1;
    if (WriteWhole(sys_.IKWFile, EncodeInits(facts)) != 0) {
        rep_.Message("Init File Error", "Init Fats", kOk | kIconWarning);
        return false;
    }
    sys_.InitCopyWritten();  // the next save stores it
    sys_.InitNew = 1;
    return true;
}

void InitFacts::Cancel() {
    // The copy must come before the clear, or IKWFile would end up empty.
    sys_.IKWFile = sys_.OldInitName;
    sys_.OldInitName.clear();
}

void InitFacts::Abandon() {
    sys_.IKWFile.clear();
}

std::vector<std::string> InitFacts::Rows() const {
    std::vector<std::string> rows;
    for (const I_K& k : facts) rows.push_back(FactRow(k));
    return rows;
}

}  // namespace vs
