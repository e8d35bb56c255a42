/*
 * Keeps an open project in step with its list window: naming or deleting a file changes the fields
 * and the lines together. The sections stand in a fixed order, and PMain, PEng, PExt, Pdde and
 * PRes hold the line of each one's first item, or -1 when it is not listed. GetPos computes a
 * position from the sections before it, and RePos shifts the later ones. Result names are kept
 * only as window lines, from which SavePro collects them. Changes to the results list file go to a
 * working copy that a save puts in place.
 */
#include "model/vsproject.h"

#include <algorithm>

#include "core/fileio.h"
#include "core/paths.h"
#include "model/projectdoc.h"
#include "model/sections.h"

namespace vs {

using vs::FitField;

VrnFile DecodeVrn(const vs::Bytes& b) {
    VrnFile f;
    vs::ByteReader r(b);
    r.Field(f.MainName, vs::kPathField);
    for (auto& s : f.EngineNames) r.Field(s, vs::kPathField);
    for (auto& s : f.ExternFiles) r.Field(s, vs::kPathField);
    r.Field(f.DDEName, vs::kPathField);
    r.Field(f.ResAux, vs::kPathField);
    r.I32(f.EngNum);
    r.I32(f.ExtNum);
    r.I32(f.ResNum);
    r.I32(f.DatHisLen);
    std::string s;
    // ResNum may claim more records than the bytes hold, as when ReadVrnFile has only the header
    // in hand; the loop then ends at the first failed read.
    for (int32_t i = 0; i < f.ResNum && r.Field(s, vs::kPathField); ++i) f.Results.push_back(s);
    return f;
}

// The order and widths must mirror DecodeVrn exactly, since the format carries no tags to tell one
// field from another.
vs::Bytes EncodeVrn(const VrnFile& f) {
    vs::ByteWriter w;
    w.Field(f.MainName, vs::kPathField);
    for (const auto& s : f.EngineNames) w.Field(s, vs::kPathField);
    for (const auto& s : f.ExternFiles) w.Field(s, vs::kPathField);
    w.Field(f.DDEName, vs::kPathField);
    w.Field(f.ResAux, vs::kPathField);
    w.I32(f.EngNum);
    w.I32(f.ExtNum);
    w.I32(f.ResNum);
    w.I32(f.DatHisLen);
    for (const auto& s : f.Results) w.Field(s, vs::kPathField);
    return w.take();
}

void VSPROJECT::Init() {
    PMain = PRes = PEng = PExt = Pdde = -1;
    VORNmod = MainState = VORNState = DDEState = 0;
    VORNName.clear();
    MainName.clear();
    DDEName.clear();
    ResAux.clear();
    OldResAux.clear();
    ResName.clear();
    ownResCopy_.clear();
    for (auto& s : EngineNames) s.clear();
    for (auto& s : ExternFiles) s.clear();
    EngNum = ExtNum = ResNum = 0;
    DatHisLen = 4;
}

void VSPROJECT::Insert(int index, const std::string& text) {
    // Without a window the line operations do nothing and Line gives an empty string.
    if (hwndList) hwndList->Insert(index, text);
}

void VSPROJECT::Delete(int index) {
    if (hwndList) hwndList->Delete(index);
}

std::string VSPROJECT::Line(int index) const {
    return hwndList ? hwndList->Text(index) : "";
}

void VSPROJECT::NamePro(const std::string& path) {
    VORNName = FitField(path);
}

int VSPROJECT::CreatePro() {
    auto w = host_.CreateListWindow("Projec", "VORN Project");
    if (!w.lines) return -1;
    hwndPro = w.window;
    hwndList = w.lines;
    ShowPro();
    return 0;
}

void VSPROJECT::ShowPro() {
    Insert(0, "VORNName");
    Insert(1, AddTab(VORNName));
}

int VSPROJECT::IsUntitled() const {
    return VORNName == "untitled.vrn" ? 1 : 0;
}

void VSPROJECT::DestroyPro() {
    if (hwndPro) host_.DestroyList(hwndPro);
    hwndList = nullptr;
    VORNState = 0;
}

void VSPROJECT::ChName(const std::string& path) {
    Delete(0);
    Delete(0);
    NamePro(path);
    ShowPro();
}

void VSPROJECT::NameMain(const std::string& path) {
    PMain = 3;
    MainName = FitField(path);
    Insert(2, "Main");
    Insert(3, AddTab(MainName));
    MainState = 1;
    VORNmod = 1;
    RePos(1, 2);
}

int VSPROJECT::NameSlot(const std::string& path, const char* title, std::string* slots, int& num,
                        int& pos, int section, int limit) {
    if (num >= limit) return -1;  // the slot arrays hold no more
    GetPos(section);
    bool withTitle = num == 0;
    if (withTitle) Insert(pos - 1, title);
    // Slots count from 1 but lines from pos, so the old count is the line offset and the new count
    // is the slot.
    int old = num++;
    slots[num] = FitField(path);
    Insert(pos + old, AddTab(slots[num]));
    VORNmod = 1;
    RePos(section + 1, withTitle ? 2 : 1);
    return 0;
}

int VSPROJECT::NameSys(const std::string& path) {
    return NameSlot(path, "System", EngineNames, EngNum, PEng, 1, 8);
}

int VSPROJECT::NameExt(const std::string& path) {
    return NameSlot(path, "Extern", ExternFiles, ExtNum, PExt, 2, 3);
}

void VSPROJECT::NameDde(const std::string& path) {
    DDEName = FitField(path);
    // Run after the externs are in place, since the DDE position is counted from the last listed
    // section before it.
    GetPos(3);
    Insert(Pdde - 1, "DDE");
    Insert(Pdde, AddTab(DDEName));
    VORNmod = 1;
    RePos(4, 2);
    DDEState = 1;
}

// A nonzero keep adds the name unless it is listed, and zero removes it if it is. VORNmod is set
// in either case, even when the list ends up unchanged.
void VSPROJECT::NameRes(const std::string& path, int keep) {
    GetPos(4);
    VORNmod = 1;
    std::string name = FitField(path);
    int found = -1;
    if (ResNum == 0) {
        Insert(PRes - 1, "Results");
    } else {
        for (int i = PRes; i < PRes + ResNum && found < 0; ++i)
            if (ResTab(Line(i)) == name) found = i;
    }
    if (keep == 0) {
        if (found >= 0) {
            Delete(found);
            --ResNum;
        }
        // This also takes back the title inserted above when a removal meets an empty list, so the
        // window ends as it began.
        if (ResNum == 0) {
            Delete(PRes - 1);
            PRes = -1;
        }
    } else if (found < 0) {
        Insert(PRes + ResNum, AddTab(name));
        ++ResNum;
    }
}

std::string VSPROJECT::ResCopyPath(const std::string& workDir) const {
    return WorkingCopyPath(workDir, VORNName, ".aux");
}

void VSPROJECT::GetResName(const std::string& workDir) {
    // A file under the copy's name that this project did not write is not its
    // current version.
    OldResAux = CurrentResults();
    // Only the name is set here, not ownResCopy_: until WriteResCopy records the copy as this
    // project's own, a save does not store a file that merely has this name.
    ResName = ResCopyPath(workDir);
}

int VSPROJECT::WriteResCopy(const std::string& workDir, const vs::Bytes& list) {
    std::string copy = ResCopyPath(workDir);
    if (int err = vs::WriteWhole(copy, list)) {
        rep_.GetErr(err);
        return -1;
    }
    // Both names change only after the write succeeded, so a failure leaves the earlier copy
    // current.
    ResName = copy;
    ownResCopy_ = copy;
    return 0;
}

int VSPROJECT::GetIndex() const {
    return hwndList ? hwndList->Selection() : -1;
}

// Returns 1 for the main file, 2 for a system, 3 for an extern, 4 for the DDE file and 5 for a
// result. Titles, the project's name and an empty selection give 0; the line is filled in whenever
// something is selected.
int VSPROJECT::EditItem(std::string& line) const {
    int sel = GetIndex();
    if (sel < 0) return 0;
    line = Line(sel);
    if (PMain != -1 && sel == PMain) return 1;
    if (IsSys(sel) == 2) return 2;
    if (IsExt(sel) == 2) return 3;
    if (Pdde != -1 && sel == Pdde) return 4;
    if (IsRes(sel) == 2) return 5;
    return 0;
}

// Title and item both count as 1 here, while IsSys, IsExt and IsRes keep InSection's 1 for the
// title and 2 for an item.
int VSPROJECT::IsMain(int index) const {
    return InSection(index, PMain, 1) ? 1 : 0;
}
int VSPROJECT::IsSys(int index) const {
    return InSection(index, PEng, EngNum);
}
int VSPROJECT::IsExt(int index) const {
    return InSection(index, PExt, ExtNum);
}
int VSPROJECT::IsDde(int index) const {
    return InSection(index, Pdde, 1) ? 1 : 0;
}
int VSPROJECT::IsRes(int index) const {
    return InSection(index, PRes, ResNum);
}

void VSPROJECT::DeleteMain() {
    if (PMain == -1) return;
    // The title goes first and the item moves up into its line, so the same index is deleted
    // twice.
    Delete(PMain - 1);
    Delete(PMain - 1);
    MainState = 0;
    PMain = -1;
    MainName.clear();
    RePos(1, -2);
}

// An index of -1 removes the whole section; any other index is a window line, not a slot number.
void VSPROJECT::DeleteSlot(int index, std::string* slots, int& num, int& pos, int section) {
    if (pos == -1 || num == 0) return;
    if (index == -1) {
        // The title counts too: with 3 systems four lines go, and later sections move up by 4.
        // This needs num before it is set to 0.
        RePos(section + 1, -(num + 1));
        for (int i = 0; i <= num; ++i) Delete(pos - 1);
        for (int i = 0; i <= num; ++i) slots[i].clear();
        num = 0;
        pos = -1;
        return;
    }
    // Item lines stand in slot order, so the line gives its slot; matching by
    // path would take the unused slot 0 for an empty path.
    if (index < pos || index >= pos + num) return;
    // Later slots move down so the remaining items keep their order.
    for (int i = index - pos + 1; i < num; ++i) slots[i] = slots[i + 1];
    slots[num].clear();
    --num;
    Delete(index);
    if (num == 0) {
        Delete(index - 1);
        pos = -1;
        // The title's share of the shift; together with the item's below, later sections move up
        // by two.
        RePos(section + 1, -1);
    }
    RePos(section + 1, -1);
}

void VSPROJECT::DeleteSys(int index) {
    DeleteSlot(index, EngineNames, EngNum, PEng, 1);
}
void VSPROJECT::DeleteExt(int index) {
    DeleteSlot(index, ExternFiles, ExtNum, PExt, 2);
}

void VSPROJECT::DeleteDde() {
    if (Pdde == -1) return;
    Delete(Pdde - 1);
    Delete(Pdde - 1);
    DDEState = 0;
    Pdde = -1;
    DDEName.clear();
    RePos(4, -2);
}

// Drops from a results list every name that also stands in a result file.
// A trailing partial record is kept as it is.
static bool RemoveNames(vs::Bytes& list, const vs::Bytes& resultFile) {
    auto names = vs::ReadNameRecords(resultFile);
    // Rounds down to complete records: two and a half records give two.
    size_t whole = list.size() / vs::kNameRecord * vs::kNameRecord;
    vs::Bytes kept;
    for (size_t at = 0; at < whole; at += vs::kNameRecord) {
        std::string n = vs::GetField(list.data() + at, vs::kNameRecord);
        if (std::find(names.begin(), names.end(), n) == names.end())
            kept.insert(kept.end(), list.begin() + at, list.begin() + at + vs::kNameRecord);
    }
    kept.insert(kept.end(), list.begin() + whole, list.end());
    bool changed = kept.size() != list.size();
    list.swap(kept);
    return changed;
}

// An index of -1 removes the whole section; otherwise the index must be the line of a result item,
// since the count drops without a check.
void VSPROJECT::DeleteRes(int index, const std::string& workDir) {
    if (PRes == -1) return;
    // The changed list goes to the working copy, so that closing without
    // saving keeps the stored list as it was.
    const std::string current = HasOwnResCopy() ? ResName : ResAux;
    if (index == -1) {
        for (int i = 0; i <= ResNum; ++i) Delete(PRes - 1);
        PRes = -1;
        ResNum = 0;
        // An empty list is written only when there is a list to replace.
        if (vs::FileExists(current)) WriteResCopy(workDir, {});
        return;
    }
    --ResNum;
    // The path exists only as the line's text, so it has to be read before the line is deleted.
    std::string resultFile = ResTab(Line(index));
    vs::Bytes list, result;
    // The copy is written only when both files can be read and a name was in fact dropped; the
    // window line goes in any case.
    if (vs::ReadWhole(current, list) == 0 && vs::ReadWhole(resultFile, result) == 0 &&
        RemoveNames(list, result))
        WriteResCopy(workDir, list);
    Delete(index);
    if (ResNum == 0) {
        Delete(PRes - 1);
        PRes = -1;
    }
}

int VSPROJECT::GetPos(int section) {
    int p = MainState ? 5 : 3;
    if (section >= 2 && PEng != -1) p = PEng + EngNum + 1;
    if (section >= 3 && PExt != -1) p = PExt + ExtNum + 1;
    if (section == 4 && Pdde != -1) p = Pdde + 2;
    switch (section) {
        case 1:
            PEng = p;
            break;
        case 2:
            PExt = p;
            break;
        case 3:
            Pdde = p;
            break;
        case 4:
            PRes = p;
            break;
    }
    return p;
}

// Here after is an index into pos, with main at 0 and results at 4, so passing a section number
// plus 1 moves just the sections behind it. Unlisted ones keep their -1.
void VSPROJECT::RePos(int after, int delta) {
    int* pos[] = {&PMain, &PEng, &PExt, &Pdde, &PRes};
    for (int k = after; k < 5; ++k)
        if (*pos[k] != -1) *pos[k] += delta;
}

int VSPROJECT::ChangeName(const std::string& projectPath) {
    std::string target = FitField(vs::Companion(projectPath, ".aux"));
    // On failure both copy names stay as they are, so the edited list can still be stored later.
    if (StoreCopy(ResName, ownResCopy_, target, ResAux, rep_) < 0) return -1;
    ResName.clear();
    ownResCopy_.clear();
    return 0;
}

// The results list is replaced together with the project file that names it.
int VSPROJECT::SavePro() {
    vs::FileChange aux;
    std::string target = FitField(vs::Companion(VORNName, ".aux"));
    // A copy that cannot be read stays for the next save.
    bool keepCopy = PrepareCopy(ResName, ownResCopy_, target, ResAux, aux, rep_) < 0;
    VrnFile f;
    f.MainName = MainName;
    for (int i = 0; i < 9; ++i) f.EngineNames[i] = EngineNames[i];
    for (int i = 0; i < 4; ++i) f.ExternFiles[i] = ExternFiles[i];
    f.DDEName = DDEName;
    // The project file must already name the new target, while ResAux itself changes only after
    // both files are in place.
    f.ResAux = aux.path.empty() ? ResAux : aux.path;
    f.EngNum = EngNum;
    f.ExtNum = ExtNum;
    f.ResNum = ResNum;
    f.DatHisLen = DatHisLen;
    if (ResNum > 0) {
        // The names are read back from the window, so PRes has to be right before the lines are
        // collected.
        GetPos(4);
        for (int i = 0; i < ResNum; ++i) f.Results.push_back(ResTab(Line(PRes + i)));
    }
    std::vector<vs::FileChange> files;
    if (!aux.path.empty()) files.push_back(aux);
    files.push_back({VORNName, EncodeVrn(f)});
    // A failed write returns before any of the copy's names change, so the next save can store the
    // same copy again.
    if (int err = vs::ReplaceTogether(files)) {
        rep_.GetErr(err);
        return -1;
    }
    if (!aux.path.empty()) CopyStored(ResName, ownResCopy_, ResAux, aux);
    if (!keepCopy) {
        ResName.clear();
        ownResCopy_.clear();
    }
    return 0;
}

// Reads the header first to learn ResNum, then reads again for the length with that many result
// records. If the second read fails the header alone is kept and 0 is still returned, so the
// project opens without its results.
int ReadVrnFile(const std::string& path, vs::Bytes& b) {
    if (int err = vs::ReadWhole(path, b, kVrnHeader)) return err;
    int32_t results = DecodeVrn(b).ResNum;
    if (results > 0 && b.size() == kVrnHeader) {
        vs::Bytes all;
        if (vs::ReadWhole(path, all, kVrnHeader + size_t(results) * vs::kPathField) == 0)
            b = std::move(all);
    }
    return 0;
}

int VSPROJECT::OpenPro(const std::string& path) {
    Init();
    NamePro(path);
    ProjectDoc doc;
    if (OpenProjectDoc(path, doc) != 0) {
        rep_.Message("Open Error", "Open Project", vs::kOk | vs::kOwnerDesktop);
        return -1;
    }
    const VrnFile& f = doc.file;
    auto w = host_.CreateListWindow("Projec", "VORN Project");
    // VORNState is still 0 from Init here, so without a window the project does not count as open.
    if (!w.lines) return -1;
    hwndPro = w.window;
    hwndList = w.lines;
    VORNState = 1;
    MainName = f.MainName;
    for (int i = 0; i < 9; ++i) EngineNames[i] = f.EngineNames[i];
    for (int i = 0; i < 4; ++i) ExternFiles[i] = f.ExternFiles[i];
    DDEName = f.DDEName;
    ResAux = f.ResAux;
    EngNum = f.EngNum;
    ExtNum = f.ExtNum;
    ResNum = f.ResNum;
    DatHisLen = f.DatHisLen;
    ResName.clear();

    // The sections' places, in the order their lines stand.
    if (!MainName.empty()) {
        PMain = 3;
        MainState = 1;
    }
    // Each call builds on the positions set before it, so these must run from the first section to
    // the last, after the counts and MainState are set.
    if (EngNum != 0) GetPos(1);
    if (ExtNum != 0) GetPos(2);
    if (!DDEName.empty()) {
        GetPos(3);
        DDEState = 1;
    }
    if (ResNum > 0) GetPos(4);
    // Lines are appended in the order ProjectLines gives them, which has to agree with the
    // positions computed above.
    for (const std::string& line : ProjectLines(doc)) Insert(-1, line);
    return 0;
}

// Returns the line where the path is already listed, ignoring case and in whichever section, or
// -1. The tab put before the path keeps it from matching a section title.
int VSPROJECT::IsDup(const std::string& path) const {
    std::string want = AddTab(path);
    int n = hwndList ? hwndList->Count() : 0;
    for (int i = 0; i < n; ++i)
        if (vs::EqualNoCase(Line(i), want)) return i;
    return -1;
}

}  // namespace vs
