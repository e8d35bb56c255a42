// The Facts Base dialog without its window: the facts list, the types list,
// the identifier offered next, and every Add and Remove written through to
// the facts base file at once. The list and the file always agree row for
// record: a change that cannot be written is reported and not made.
#pragma once
#include <string>
#include <vector>

#include "core/dat.h"
#include "core/reporter.h"

namespace vs {

// The three kinds every facts base knows; the types file adds to them.
extern const char* const kBuiltinTypes[3];

// Texts of the dialog's edits.
struct FactForm {
    std::string Name, Description, Ident, KnowType, Units;
    std::string inf_limit, sup_limit, Step, Interval, lowest, low, normal, high, highest;
};

class FactsBase {
  public:
    explicit FactsBase(Reporter& rep) : rep_(rep) {}

    // Opening: mode 0 (`KTyp`) empties the file, 1 reads it.
    void Begin();
    // The fields of record `row`, read from the file; false when it has none.
    bool Show(int row, FactForm& form) const;

    enum class Added { Stopped, Modified, Appended };
    // "Add ": checks the form, then modifies the fact of that name or appends
    // a new one. Every message stops it; fields keep their texts except the
    // identifier. Done, the form holds only the next identifier.
    Added Add(FactForm& form);
    // "Remove": closes up the file over record `row`; removing the last fact
    // deletes the file (and the types file once its path is derived).
    bool Remove(int row);

    // "Add Type": the types path from the facts base path.
    void DeriveTypesPath();
    // The built-in kinds, then the types file if there is one.
    void LoadTypes();

    int FindFact(const std::string& name) const;  // without regard to case
    bool IsType(const std::string& type) const;   // without regard to case

    std::string KnowFileName;   // the facts base being edited
    std::string KTypeFileName;  // its types file; empty until derived
    int KTyp = 0;               // 0 new, 1 open
    int nid = 1;                // identifier offered to the next new fact
    int Knowrev = 0;            // the Add in progress modifies row Knownum
    int Knownum = 0;
    std::vector<std::string> facts;  // one row per record
    std::vector<std::string> types;

  private:
    void Warn(const char* text) const;
    // Every number field blank or a number, and the limits in order; false
    // after a warning naming the field.
    bool NumbersStand(const FactForm& f) const;
    // The file's whole records; false (reported) when it exists but cannot be read.
    bool Records(std::vector<Bytes>& out) const;
    bool Store(const std::vector<Bytes>& records);
    // Writes the fact of the Add in progress into the file.
    bool Write(const Dat& d);

    Reporter& rep_;
};

}  // namespace vs
