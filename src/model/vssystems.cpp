/*
 * Keeps one system in two forms at once: named fields with section positions, and the lines of a
 * list window. Each section is a title line followed by its items, and its P field holds the index
 * of the first item, or -1 when the section is absent. GetPos works out where a section belongs
 * from those before it, and RePos shifts the later ones after lines are inserted or removed, so
 * fields and lines must change together. Facts and opposites are read back from the list lines on
 * saving. Opening decodes the file, sets the positions, then adds the lines; saving replaces the
 * system file and its working copies in one batch.
 */
#include "model/vssystems.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <cstdint>

#include "core/fileio.h"
#include "core/paths.h"
#include "model/sections.h"
#include "model/systemdoc.h"

namespace vs {

using vs::FitField;

LseFile DecodeLse(const vs::Bytes& b) {
    LseFile f;
    vs::ByteReader r(b);
    for (std::string* s : {&f.KTypeName, &f.RuleName, &f.RuleSizeName, &f.HeaderName, &f.VarName,
                           &f.InitName, &f.KnowName})
        r.Field(*s, vs::kPathField);
    r.I32(f.TypNum);
    r.I32(f.DatNum);
    r.I32(f.OppNum);
    vs::Dat d;
    // A zero or negative count reads nothing, and a count larger than the file stops at the first
    // record that cannot be decoded.
    for (int32_t i = 0; i < f.DatNum && vs::DecodeDat(r, d); ++i) f.Facts.push_back(d);
    // The opposites follow the stored count of facts; a file cut short in
    // the facts holds none.
    if (f.DatNum > 0 && f.Facts.size() != size_t(f.DatNum)) return f;
    std::string s;
    for (int32_t i = 0; i < f.OppNum && r.Field(s, vs::kPathField); ++i) f.Opposites.push_back(s);
    return f;
}

vs::Bytes EncodeLse(const LseFile& f) {
    vs::ByteWriter w;
    for (const std::string* s : {&f.KTypeName, &f.RuleName, &f.RuleSizeName, &f.HeaderName,
                                 &f.VarName, &f.InitName, &f.KnowName})
        w.Field(*s, vs::kPathField);
    w.I32(f.TypNum);
    // The order must match DecodeLse: names, three counts, all the facts, then all the opposites.
    w.I32(static_cast<int32_t>(f.Facts.size()));
    w.I32(static_cast<int32_t>(f.Opposites.size()));
    for (const auto& d : f.Facts) vs::EncodeDat(w, d);
    for (const auto& s : f.Opposites) w.Field(s, vs::kPathField);
    return w.take();
}

uint64_t LseSizeFor(int32_t datNum, int32_t oppNum) {
    // The sum is done in 64 bits because a damaged count near 2^31 would overflow 32. For 0 facts
    // and 2 opposites it is 1797 + 2 * 255 = 2307.
    return kLseHeader + uint64_t(std::max(datNum, 0)) * vs::kDatSize +
           uint64_t(std::max(oppNum, 0)) * vs::kPathField;
}

int ReadLseFile(const std::string& path, vs::Bytes& b) {
    // Only the head is read at first, since its counts decide how much more is wanted.
    if (int err = vs::ReadWhole(path, b, kLseHeader)) return err;
    LseFile head = DecodeLse(b);
    uint64_t want = LseSizeFor(head.DatNum, head.OppNum);
    // A shorter result means the file ends inside the head, so there is nothing further to fetch.
    // If the second read fails, b keeps the head alone and the result is still 0.
    if (b.size() == kLseHeader && want > kLseHeader) {
        vs::Bytes all;
        if (vs::ReadWhole(path, all, want > SIZE_MAX ? SIZE_MAX : size_t(want)) == 0)
            b = std::move(all);
    }
    return 0;
}

void VSSYSTEMS::Init() {
    TypNum = DatNum = OppNum = 0;
    for (std::string* s :
         {&KTypeName, &RuleName, &RuleSizeName, &HeaderName, &VarName, &InitName, &KnowName,
          &EngineName, &OldVarName, &OldInitName, &IKWFile, &VarFile, &ownVar_, &ownIkw_})
        s->clear();
    // -1 marks a section as absent; RePos leaves such a field alone, and GetPos passes over it
    // when it looks for the preceding section.
    PRul = PKnw = POpp = PHead = PVar = -1;
    RuleState = HeadState = VarState = InitNew = Engmod = EngineState = 0;
}

void VSSYSTEMS::Insert(int index, const std::string& text) {
    // Without a list the text is dropped but the callers still update their fields, so the object
    // also works with no window.
    if (hwndList) hwndList->Insert(index, text);
}

void VSSYSTEMS::Delete(int index) {
    if (hwndList) hwndList->Delete(index);
}

std::string VSSYSTEMS::Line(int index) const {
    return hwndList ? hwndList->Text(index) : "";
}

void VSSYSTEMS::NameSys(const std::string& path) {
    EngineName = FitField(path);
}

int VSSYSTEMS::CreateSys() {
    auto w = host_.CreateListWindow("Dial", "System");
    // On failure the window and list members keep their former values.
    if (!w.lines) return -1;
    hwndSys = w.window;
    hwndList = w.lines;
    ShowSys();
    return 0;
}

void VSSYSTEMS::ShowSys() {
    Insert(0, "System Name");
    Insert(1, AddTab(EngineName));
}

int VSSYSTEMS::IsUntitled() const {
    return EngineName == "untitled.lse" ? 1 : 0;
}

void VSSYSTEMS::ChangeName(const std::string& path) {
    // Deleting index 0 twice removes the title and then the name that has moved up into its place.
    // ShowSys puts two lines back, so the section positions stay valid.
    Delete(0);
    Delete(0);
    NameSys(path);
    ShowSys();
}

void VSSYSTEMS::DestroySys() {
    if (hwndSys) host_.DestroyList(hwndSys);
    hwndList = nullptr;
    EngineState = 0;
}

int VSSYSTEMS::GetIndex() const {
    return hwndList ? hwndList->Selection() : -1;
}

int VSSYSTEMS::IsRule(int index) const {
    return InSection(index, PRul, 1) ? 1 : 0;
}
int VSSYSTEMS::IsKnw(int index) const {
    // The value of InSection is passed on unchanged, unlike in IsRule, because EditItem needs to
    // tell an item line (2) from the other lines of the section.
    return InSection(index, PKnw, DatNum);
}
int VSSYSTEMS::IsOpp(int index) const {
    return InSection(index, POpp, OppNum);
}
int VSSYSTEMS::IsHead(int index) const {
    return InSection(index, PHead, 1) ? 1 : 0;
}
int VSSYSTEMS::IsVar(int index) const {
    return InSection(index, PVar, 1) ? 1 : 0;
}

// Returns which kind of item is selected: 1 rules, 2 fact, 3 opposite, 4 header, 5 variables.
// Titles and the name lines give 0, yet line is still filled; only with no selection is it left
// untouched.
int VSSYSTEMS::EditItem(std::string& line) const {
    int sel = GetIndex();
    if (sel < 0) return 0;
    line = Line(sel);
    if (PRul != -1 && sel == PRul) return 1;
    if (IsKnw(sel) == 2) return 2;
    if (IsOpp(sel) == 2) return 3;
    if (PHead != -1 && sel == PHead) return 4;
    if (PVar != -1 && sel == PVar) return 5;
    return 0;
}

// Computes the first item index of section 1 facts, 2 opposites, 3 header or 4 variables, and
// stores it. The call therefore makes an absent section count as present. The nearest present
// section before it decides: with rules and 3 facts, PKnw is 5 and the opposites get 5 + 3 + 1 =
// 9, the 1 being their title.
int VSSYSTEMS::GetPos(int section) {
    int p = RuleState == 1 ? 5 : 3;
    if (section >= 2 && PKnw != -1) p = PKnw + DatNum + 1;
    if (section >= 3 && POpp != -1) p = POpp + OppNum + 1;
    if (section == 4 && PHead != -1) p = PHead + 2;
    switch (section) {
        case 1:
            PKnw = p;
            break;
        case 2:
            POpp = p;
            break;
        case 3:
            PHead = p;
            break;
        case 4:
            PVar = p;
            break;
    }
    return p;
}

// Shifts the positions from number after onwards, where 0 is the rules, 1 facts, 2 opposites, 3
// header and 4 variables. This numbering agrees with that of GetPos.
void VSSYSTEMS::RePos(int after, int delta) {
    int* pos[] = {&PRul, &PKnw, &POpp, &PHead, &PVar};
    for (int k = after; k < 5; ++k)
        if (*pos[k] != -1) *pos[k] += delta;
}

// Expects that no rules section is listed, because it inserts its two lines without removing old
// ones. The rules always come right after the name, so their place is fixed and every later
// section moves down by 2.
void VSSYSTEMS::NameRule(const std::string& path) {
    PRul = 3;
    RuleName = FitField(path);
    RuleSizeName = FitField(vs::Companion(RuleName, ".siz"));
    Insert(2, "Rules");
    Insert(3, AddTab(RuleName));
    RuleState = 1;
    Engmod = 1;
    RePos(1, 2);
}

void VSSYSTEMS::NameHeader(const std::string& path) {
    // This sets PHead to the place of the item; the title goes in first at PHead - 1, so that the
    // item then lands exactly on PHead.
    GetPos(3);
    HeaderName = FitField(path);
    Insert(PHead - 1, "System Header");
    Insert(PHead, AddTab(HeaderName));
    HeadState = 1;
    Engmod = 1;
    RePos(4, 2);
}

// Lists the name the variables file will have beside the system file, or in workDir while the
// system is untitled. VarName is not changed here. The section is the last one, so no other
// position has to move.
void VSSYSTEMS::NameVar(const std::string& workDir) {
    GetPos(4);
    std::string name = vs::Stem(EngineName);
    if (name == "untitled") name = vs::JoinPath(workDir, "untitled");
    name = FitField(name + ".var");
    // An existing section is replaced: both deletes use the title's index, as the item moves up
    // after the first.
    if (VarState == 1) {
        Delete(PVar - 1);
        Delete(PVar - 1);
    }
    Insert(PVar - 1, "System Locar Var");
    Insert(PVar, AddTab(name));
    VarState = 1;
    Engmod = 1;
}

std::string VSSYSTEMS::TempCopy(const std::string& workDir, const char* ext) const {
    return WorkingCopyPath(workDir, EngineName, ext);
}

// A file under the copy's name that this system did not write is not its
// current version.
void VSSYSTEMS::GetVarName(const std::string& workDir) {
    // This must come before VarFile is reassigned, because HasOwnVarCopy compares the present
    // VarFile with the copy that was written. Otherwise an edited copy could be passed over in
    // favour of the stored file.
    OldVarName = HasOwnVarCopy() ? VarFile : VarName;
    VarFile = TempCopy(workDir, ".var");
}

void VSSYSTEMS::GetInitName(const std::string& workDir) {
    // As with the variables, the source is chosen while IKWFile still holds its previous value.
    OldInitName = HasOwnInitCopy() ? IKWFile : InitName;
    IKWFile = TempCopy(workDir, ".ikw");
}

// Adds one item to a section that has no title yet, and leaves counting it to the caller. The
// members of s are references, so changes to pos and num reach the real fields.
void VSSYSTEMS::NameItem(ListSection s, const std::string& text) {
    GetPos(s.getPos);
    // Before the title exists the items start at pos - 1. With pos 5 and 2 items already there, at
    // 4 and 5, the new one goes to 6.
    Insert(s.pos - 1 + s.num, AddTab(text));
    RePos(s.rePos, 1);
}

// Comes after the last NameItem: the title pushes the items down by one, so that the first one
// stands at pos. Three items and a title thus move the later sections by 4 in all.
void VSSYSTEMS::TitleItems(ListSection s) {
    GetPos(s.getPos);
    Insert(s.pos - 1, s.title);
    RePos(s.rePos, 1);
}

void VSSYSTEMS::DelItems(ListSection s) {
    if (s.pos == -1) {
        s.num = 0;
        return;
    }
    // The shift needs the old count, so it is done before num is cleared; the extra 1 is the
    // title.
    RePos(s.rePos, -(s.num + 1));
    // Each delete pulls the next item up to pos, so the index does not advance.
    for (int i = 0; i < s.num; ++i)
        if (hwndList && hwndList->Delete(s.pos) < 0) break;
    Delete(s.pos - 1);
    s.num = 0;
    s.pos = -1;
}

// Index -1 removes the whole section; an index that is not an item of this section is ignored.
void VSSYSTEMS::DeleteItem(ListSection s, int index) {
    if (index == -1) {
        DelItems(s);
        return;
    }
    if (InSection(index, s.pos, s.num) != 2) return;
    --s.num;
    Delete(index);
    RePos(s.rePos, -1);
    // A section without items loses its title too. With one fact at 3 and the opposites at 5,
    // deleting the fact moves POpp to 4 and then to 3, where GetPos would put it.
    if (s.num == 0) {
        Delete(s.pos - 1);
        s.pos = -1;
        RePos(s.rePos, -1);
    }
}

void VSSYSTEMS::SetItems(ListSection s, const std::vector<std::string>& texts) {
    if (s.num != 0) DelItems(s);
    for (const auto& t : texts) {
        NameItem(s, t);
        ++s.num;
    }
    // An empty list of texts leaves no title and no position behind.
    if (s.num != 0) TitleItems(s);
}

void VSSYSTEMS::SetFacts(const std::vector<std::string>& names) {
    SetItems(Facts(), names);
}
void VSSYSTEMS::SetOpposites(const std::vector<std::string>& pairs) {
    SetItems(Opps(), pairs);
}

void VSSYSTEMS::NameKnw(const std::string& name) {
    NameItem(Facts(), name);
}
void VSSYSTEMS::TitleKnw() {
    TitleItems(Facts());
}
void VSSYSTEMS::DelKnw() {
    DelItems(Facts());
}
void VSSYSTEMS::DeleteKnw(int index) {
    DeleteItem(Facts(), index);
}
void VSSYSTEMS::NameOpp(const std::string& text) {
    NameItem(Opps(), text);
}
void VSSYSTEMS::TitleOpp() {
    TitleItems(Opps());
}
void VSSYSTEMS::DelOpp() {
    DelItems(Opps());
}
void VSSYSTEMS::DeleteOpp(int index) {
    DeleteItem(Opps(), index);
}

// Without a section there is no position to recompute: asking must not
// make one appear.
void VSSYSTEMS::GetKnw(int i, std::string& out) {
    out.clear();
    if (PKnw == -1) return;
    GetPos(1);
    // i counts from 0 and is not checked against DatNum; the tab that AddTab put in front is
    // stripped.
    out = ResTab(Line(PKnw + i));
}

std::string VSSYSTEMS::GetOpp(int i) {
    if (POpp == -1) return {};
    GetPos(2);
    return ResTab(Line(POpp + i));
}

void VSSYSTEMS::DeleteRule() {
    if (PRul == -1) return;
    Delete(PRul - 1);
    Delete(PRul - 1);
    // GetPos takes its starting line from RuleState, so this must be reset together with PRul.
    RuleState = 0;
    PRul = -1;
    RuleName.clear();
    RuleSizeName.clear();
    RePos(1, -2);
}

void VSSYSTEMS::DeleteHead() {
    if (PHead == -1) return;
    Delete(PHead - 1);
    Delete(PHead - 1);
    HeadState = 0;
    PHead = -1;
    HeaderName.clear();
    RePos(4, -2);
}

void VSSYSTEMS::DeleteVar() {
    if (PVar == -1) return;
    Delete(PVar - 1);
    Delete(PVar - 1);
    VarState = 0;
    PVar = -1;
    VarName.clear();
    // Forgetting the working copy keeps a section added later from starting out with the removed
    // variables.
    VarFile.clear();
    ownVar_.clear();
}

// The working copies a save stores beside the system file (none, var, ikw).
int VSSYSTEMS::PrepareCopies(const std::string& path, vs::FileChange& var, vs::FileChange& ikw) {
    // A change whose path stays empty means there is nothing to store for that file. A failure
    // with one copy does not stop the other from being prepared.
    std::string stem = vs::Stem(path);
    int rc = 0;
    if (VarState == 1 && !VarFile.empty())
        if (PrepareCopy(VarFile, ownVar_, FitField(stem + ".var"), VarName, var, rep_) < 0) rc = -1;
    if (InitNew == 1 && !IKWFile.empty())
        if (PrepareCopy(IKWFile, ownIkw_, FitField(stem + ".ikw"), InitName, ikw, rep_) < 0)
            rc = -1;
    return rc;
}

void VSSYSTEMS::CopiesStored(const vs::FileChange& var, const vs::FileChange& ikw) {
    if (!var.path.empty()) {
        CopyStored(VarFile, ownVar_, VarName, var);
        // The line is replaced in place, so no position changes.
        if (hwndList) hwndList->Replace(PVar, AddTab(VarName));
    }
    if (!ikw.path.empty()) CopyStored(IKWFile, ownIkw_, InitName, ikw);
}

// Stores the working copies under the base name of path without writing the system file itself.
// With no copy to store it returns the result of the preparation.
int VSSYSTEMS::ChName(const std::string& path) {
    vs::FileChange var, ikw;
    int rc = PrepareCopies(path, var, ikw);
    std::vector<vs::FileChange> files;
    for (auto* c : {&var, &ikw})
        if (!c->path.empty()) files.push_back(*c);
    if (files.empty()) return rc;
    if (int err = vs::ReplaceTogether(files)) {
        rep_.GetErr(err);
        return -1;
    }
    CopiesStored(var, ikw);
    return rc;
}

// The records of the listed facts, taken from the facts base in list order.
// A fact the base lacks has no record to store and is left out.
std::vector<vs::Dat> VSSYSTEMS::FactsToStore() {
    std::vector<vs::Dat> out;
    if (DatNum <= 0) return out;
    // A facts base that is named but does not exist is created empty.
    if (!KnowName.empty() && !vs::FileExists(KnowName)) vs::WriteWhole(KnowName, {});
    vs::Bytes b;
    std::vector<vs::Dat> base;
    if (!KnowName.empty() && vs::ReadWhole(KnowName, b) == 0) base = vs::ReadDats(b);
    // The first record of each name, found in one pass: a search of the
    // whole base per listed fact made saving a large system quadratic.
    std::unordered_map<std::string_view, const vs::Dat*> first;
    first.reserve(base.size());
    // The keys are views into the records of base, so base must not change while the map is in
    // use. emplace ignores a name already present, which keeps the first of duplicates.
    for (const vs::Dat& d : base) first.emplace(d.Name, &d);
    for (int i = 0; i < DatNum; ++i) {
        auto it = first.find(ResTab(Line(PKnw + i)));
        if (it != first.end()) out.push_back(*it->second);
    }
    return out;
}

// The system file names its stored working copies: they are replaced
// together with it (a failed save leaves the old files and keeps the copies
// for the next one).
int VSSYSTEMS::SaveSys() {
    vs::FileChange var, ikw;
    PrepareCopies(EngineName, var, ikw);
    LseFile f;
    f.KTypeName = KTypeName;
    f.RuleName = RuleName;
    f.RuleSizeName = RuleSizeName;
    f.HeaderName = HeaderName;
    // The file must carry the names its copies are about to get, while the fields themselves are
    // updated by CopiesStored only after the replacement has succeeded.
    f.VarName = var.path.empty() ? VarName : var.path;
    f.InitName = ikw.path.empty() ? InitName : ikw.path;
    f.KnowName = KnowName;
    f.TypNum = TypNum;
    f.Facts = FactsToStore();
    for (int i = 0; i < OppNum; ++i) f.Opposites.push_back(ResTab(Line(POpp + i)));
    std::vector<vs::FileChange> files;
    for (auto* c : {&var, &ikw})
        if (!c->path.empty()) files.push_back(*c);
    // The system file goes into the same batch as the copies it names.
    files.push_back({EngineName, EncodeLse(f)});
    if (int err = vs::ReplaceTogether(files)) {
        rep_.GetErr(err);
        return -1;
    }
    CopiesStored(var, ikw);
    return 0;
}

int VSSYSTEMS::OpenSys(const std::string& path) {
    SystemDoc doc;
    // The document is read before any field changes, so a failed open leaves the current system as
    // it was.
    if (OpenSystemDoc(path, doc) != 0) {
        rep_.Message("Open Error", "Open Engine", vs::kOk);
        return -1;
    }
    const LseFile& f = doc.file;
    KTypeName = f.KTypeName;
    RuleName = f.RuleName;
    RuleSizeName = f.RuleSizeName;
    HeaderName = f.HeaderName;
    VarName = f.VarName;
    InitName = f.InitName;
    KnowName = f.KnowName;
    TypNum = f.TypNum;

    // Replaces only the two name lines, so the list is expected to hold no section lines yet, as
    // after CreateSys.
    ChangeName(path);
    PRul = PKnw = POpp = PHead = PVar = -1;
    EngineState = 1;
    // Flags of a system open before are not carried into this one.
    RuleState = HeadState = VarState = InitNew = 0;
    OldVarName = VarName;
    OldInitName = InitName;
    IKWFile.clear();
    VarFile.clear();
    ownVar_.clear();
    ownIkw_.clear();
    // The counts come from the records actually decoded, not from the stored numbers, so that the
    // positions also fit a file cut short.
    DatNum = static_cast<int>(f.Facts.size());
    OppNum = static_cast<int>(f.Opposites.size());

    // The sections' places, in the order their lines stand.
    if (!RuleName.empty()) {
        RuleState = 1;
        PRul = 3;
    }
    // Each call relies on the positions and counts set before it. With rules, 3 facts, 2
    // opposites, a header and variables, the positions become 3, 5, 9, 12 and 14.
    if (DatNum > 0) GetPos(1);
    if (OppNum > 0) GetPos(2);
    if (!HeaderName.empty()) {
        GetPos(3);
        HeadState = 1;
    }
    if (!VarName.empty()) {
        GetPos(4);
        VarState = 1;
    }
    // Initial facts have no line in the list; this flag alone lets PrepareCopies store their
    // working copy.
    if (!InitName.empty()) InitNew = 1;
    Engmod = 0;
    // The lines after the name, which ChangeName has shown.
    const std::vector<std::string> lines = SystemLines(doc);
    for (size_t i = 2; i < lines.size(); ++i) Insert(-1, lines[i]);
    return 0;
}

}  // namespace vs
