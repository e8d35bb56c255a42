/*
 * Keeps a list of fact names in step with a file of fixed-size records, where a row number in the
 * list is also the record number in the file. Begin fills the list, the types and the next
 * identifier; Add and Remove then read the file's records, change one and rewrite the file before
 * they touch the list. Add passes its decision to Write through Knowrev and Knownum, so these must
 * be set before Write runs. Only names are held in memory, and Show fetches the other fields from
 * the file.
 */
#include "knowledge/factsbase.h"

#include <climits>

#include "core/cnames.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "knowledge/knwfiles.h"
#include "core/numbers.h"

namespace vs {

const char* const kBuiltinTypes[3] = {"DETECTION", "DIAGNOSTIC", "ACTION"};

// Stays at INT_MAX, since adding one there would overflow a signed int.
static int After(int id) {
    return id < INT_MAX ? id + 1 : id;
}

void FactsBase::Begin() {
    facts.clear();
    KTypeFileName.clear();
    // The path was just cleared, so this loads the built-in kinds alone. A new facts base returns
    // below with these; an opened one loads again once its path is derived.
    LoadTypes();
    nid = 1;
    Knowrev = 0;
    if (KTyp != 1) {
        if (int err = WriteWhole(KnowFileName, {})) ReportWriteFail(rep_, KnowFileName, err);
        return;
    }
    // A file that cannot be opened reads as empty.
    if (!FileExists(KnowFileName)) WriteWhole(KnowFileName, {});
    Bytes b;
    ReadWhole(KnowFileName, b);
    for (const Dat& d : ReadDats(b)) {
        facts.push_back(d.Name);
        // Each record overwrites the last, so the final record decides: a file ending with
        // identifier 7 offers 8.
        nid = d.Ident;
    }
    nid = After(nid);
    DeriveTypesPath();
    LoadTypes();
}

void FactsBase::DeriveTypesPath() {
    KTypeFileName = TypesPath(KnowFileName);
}

void FactsBase::LoadTypes() {
    types.assign(std::begin(kBuiltinTypes), std::end(kBuiltinTypes));
    if (KTypeFileName.empty()) return;
    for (auto& t : ReadNameFile(KTypeFileName)) types.push_back(t);
}

// The index returned is used by Add as the record number, so it relies on the list and file having
// the same order.
int FactsBase::FindFact(const std::string& name) const {
    for (size_t i = 0; i < facts.size(); ++i)
        if (EqualNoCase(facts[i], name)) return int(i);
    return -1;
}

bool FactsBase::IsType(const std::string& type) const {
    for (const auto& t : types)
        if (EqualNoCase(t, type)) return true;
    return false;
}

bool FactsBase::Show(int row, FactForm& f) const {
    Bytes b;
    if (row < 0 || ReadWhole(KnowFileName, b) != 0) return false;
    // The division counts whole records, which keeps the offset below inside the buffer: with two
    // records and a partial tail it gives 2, so row 2 is refused.
    if (b.size() / kDatSize <= size_t(row)) return false;
    ByteReader r(b.data() + size_t(row) * kDatSize, kDatSize);
    Dat d;
    DecodeDat(r, d);
    f.Name = d.Name;
    f.Description = d.Description;
    f.KnowType = d.KnowType;
    f.Units = d.Units;
    f.Ident = FormatInteger(d.Ident);
    f.Interval = FormatInteger(d.Interval);
    f.inf_limit = FormatNumber(d.inf_limit);
    f.sup_limit = FormatNumber(d.sup_limit);
    f.Step = FormatNumber(d.Step);
    f.lowest = FormatNumber(d.lowest);
    f.low = FormatNumber(d.low);
    f.normal = FormatNumber(d.normal);
    f.high = FormatNumber(d.high);
    f.highest = FormatNumber(d.highest);
    return true;
}

void FactsBase::Warn(const char* text) const {
    rep_.Message(text, "New Fact", kOk | kIconWarning);
}

// Runs its checks in a fixed order and stops at the first that fails; nothing is written until
// they have passed. The question about an existing fact comes before the type and number checks,
// so a Yes can still end in Stopped.
FactsBase::Added FactsBase::Add(FactForm& f) {
    Knowrev = 0;
    // Cut to the field width first, so the lookup compares the name as the record will hold it.
    std::string name = FitField(f.Name, kDatName);
    if (name.empty()) {
        Warn("Name must be defined");
        return Added::Stopped;
    }
    // The name and the type are C++ names in the generated sources.
    if (!IsCppIdentifier(name)) {
        rep_.Message(NotIdentifierText("Name"), "New Fact", kOk | kIconWarning);
        return Added::Stopped;
    }
    int found = FindFact(name);
    if (found >= 0) {
        if (rep_.Message("Fats already exist, modify?", "New Fact", kYesNo | kIconWarning) !=
            Answer::Yes)
            return Added::Stopped;
    } else if (ParseInteger(f.Ident) != nid) {
        f.Ident = FormatInteger(nid);  // a new fact always takes the offered identifier
    }
    std::string type = FitField(f.KnowType, kDatKnowType);
    if (type.empty()) {
        Warn("Type must be defined");
        return Added::Stopped;
    }
    if (!IsType(type)) {
        Warn("Fats Type not defined");
        return Added::Stopped;
    }
    if (!IsCppIdentifier(type)) {
        rep_.Message(NotIdentifierText("Knowledge Type"), "New Fact", kOk | kIconWarning);
        return Added::Stopped;
    }
    if (!NumbersStand(f)) return Added::Stopped;
    // Set only now that the checks are done. Write reads both: Knowrev picks replace or append,
    // and Knownum is the record replaced. For a new fact Knownum is -1 and must not be used as an
    // index.
    Knowrev = found >= 0;
    Knownum = found;

    Dat d;
    d.Name = name;
    d.Description = FitField(f.Description, kDatDescription);
    d.KnowType = type;
    d.Units = FitField(f.Units, kDatUnits);
    d.Ident = ParseInteger(f.Ident);
    d.inf_limit = ParseNumber(f.inf_limit);
    d.sup_limit = ParseNumber(f.sup_limit);
    d.Step = ParseNumber(f.Step);
    d.Interval = ParseInteger(f.Interval);
    d.lowest = ParseNumber(f.lowest);
    d.low = ParseNumber(f.low);
    d.normal = ParseNumber(f.normal);
    d.high = ParseNumber(f.high);
    d.highest = ParseNumber(f.highest);

    // The file first: a fact that did not reach it leaves the dialog as it was.
    if (!Write(d)) {
        Knowrev = 0;
        return Added::Stopped;
    }

    // Moves on only when the stored record took the offered identifier; modifying a fact that has
    // another one leaves the offer unchanged.
    if (d.Ident == nid) nid = After(nid);
    f = FactForm{};
    f.Ident = FormatInteger(nid);
    // Taken before Knowrev is reset below, as the answer depends on it.
    Added done = Knowrev ? Added::Modified : Added::Appended;
    if (Knowrev)
        facts[Knownum] = name;
    else
        facts.push_back(name);
    Knowrev = 0;
    return done;
}

// The first field in table order that fails is the one named in the warning. The limits are
// compared only after both are known to be blank or numeric, and equal limits pass.
bool FactsBase::NumbersStand(const FactForm& f) const {
    // Named as the dialog labels them.
    const std::pair<const std::string FactForm::*, const char*> numbers[] = {
        {&FactForm::inf_limit, "Lower Limit"},
        {&FactForm::sup_limit, "Higher Limit"},
        {&FactForm::Step, "Step"},
        {&FactForm::Interval, "Interval Validity"},
        {&FactForm::lowest, "lowest"},
        {&FactForm::low, "low"},
        {&FactForm::normal, "normal"},
        {&FactForm::high, "high"},
        {&FactForm::highest, "highest"},
    };
    for (const auto& [field, label] : numbers) {
        if (IsNumberText(f.*field)) continue;
        Warn((std::string(label) + " must be a number").c_str());
        return false;
    }
    if (ParseNumber(f.inf_limit) > ParseNumber(f.sup_limit)) {
        Warn("Lower Limit must not be above Higher Limit");
        return false;
    }
    return true;
}

// Untouched records are carried over as raw bytes without being decoded, so changing one fact
// cannot alter another.
bool FactsBase::Write(const Dat& d) {
    std::vector<Bytes> recs;
    if (!Records(recs)) return false;
    ByteWriter w;
    EncodeDat(w, d);
    if (!Knowrev) {
        recs.push_back(w.take());
    } else if (size_t(Knownum) < recs.size()) {
        recs[Knownum] = w.take();
    } else {
        // The file lost the record since it was listed.
        ReportWriteFail(rep_, KnowFileName, 0);
        return false;
    }
    return Store(recs);
}

bool FactsBase::Remove(int row) {
    if (row < 0 || size_t(row) >= facts.size()) return false;
    std::vector<Bytes> recs;
    if (!Records(recs)) return false;
    // A row the file no longer has is dropped from the list alone, though the remaining records
    // are still written back.
    if (size_t(row) < recs.size()) recs.erase(recs.begin() + row);
    if (recs.empty()) {
        // Facts and their types go together or both stay.
        std::vector<std::string> files{KnowFileName};
        if (!KTypeFileName.empty()) files.push_back(KTypeFileName);
        if (int err = RemoveTogether(files)) {
            ReportWriteFail(rep_, KnowFileName, err);
            return false;
        }
    } else if (!Store(recs)) {
        return false;
    }
    // Reached only after the file was changed; erasing earlier would shift the rows against the
    // records if the write failed.
    facts.erase(facts.begin() + row);
    return true;
}

// A missing file passes as one without records, so Add can write a first record to it; only a file
// that exists but cannot be read stops the change.
bool FactsBase::Records(std::vector<Bytes>& out) const {
    out.clear();
    Bytes b;
    int err = ReadWhole(KnowFileName, b);
    if (err != 0 && FileExists(KnowFileName)) {
        // Rewriting a file that could not be read would lose its facts.
        ReportWriteFail(rep_, KnowFileName, err);
        return false;
    }
    // Whole records only: a partial tail is not a fact and is not kept.
    for (size_t at = 0; at + kDatSize <= b.size(); at += kDatSize)
        out.emplace_back(b.begin() + at, b.begin() + at + kDatSize);
    return true;
}

bool FactsBase::Store(const std::vector<Bytes>& records) {
    Bytes b;
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    if (int err = WriteWhole(KnowFileName, b)) {
        ReportWriteFail(rep_, KnowFileName, err);
        return false;
    }
    return true;
}

}  // namespace vs
