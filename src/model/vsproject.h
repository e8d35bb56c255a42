// The one open VORN project: its list window of section titles and item
// lines, the project file (.vrn) and the results list (.aux) with its working
// copy in the temp directory.
#pragma once
#include <string>

#include "core/fixed.h"
#include "core/lines.h"
#include "core/reporter.h"

namespace vs {

// Decoded .vrn file, exactly as stored (counts unchecked).
struct VrnFile {
    std::string MainName;
    std::string EngineNames[9];
    std::string ExternFiles[4];
    std::string DDEName;
    std::string ResAux;
    int32_t EngNum = 0, ExtNum = 0, ResNum = 0, DatHisLen = 4;
    std::vector<std::string> Results;  // as many as the count asks and the file holds
};
constexpr size_t kVrnHeader = 4096;
// Fields that the file does not hold keep their defaults; never reads more
// result fields than the bytes can hold.
VrnFile DecodeVrn(const vs::Bytes& b);
// Reads the head, then the result fields only as far as its count asks (and
// the file holds). 0, or the errno of reading the head.
int ReadVrnFile(const std::string& path, vs::Bytes& b);
vs::Bytes EncodeVrn(const VrnFile& f);

class VSPROJECT {
  public:
    VSPROJECT(vs::Reporter& rep, vs::ListHost& host) : rep_(rep), host_(host) { Init(); }

    vs::WindowRef hwndPro = nullptr;
    vs::Lines* hwndList = nullptr;
    int PMain, PRes, PEng, PExt, Pdde;
    int VORNState, MainState, DDEState, VORNmod;
    std::string VORNName, MainName, DDEName, ResAux, OldResAux;
    std::string EngineNames[9];
    std::string ExternFiles[4];
    std::string ResName;
    int EngNum, ExtNum, ResNum;
    int DatHisLen;

    void Init();
    void NamePro(const std::string& path);
    int CreatePro();
    void ShowPro();
    int IsUntitled() const;
    void DestroyPro();
    void ChName(const std::string& path);
    void NameMain(const std::string& path);
    int NameSys(const std::string& path);
    int NameExt(const std::string& path);
    void NameDde(const std::string& path);
    void NameRes(const std::string& path, int keep);
    void GetResName(const std::string& workDir);
    // The caller has written the working copy ResName for this project (the
    // Add Resource "Ok"); only such a copy is stored by the next save.
    void ResCopyWritten() { ownResCopy_ = ResName; }
    // ResName is a working copy that this object wrote since it was opened.
    bool HasOwnResCopy() const { return !ResName.empty() && ResName == ownResCopy_; }
    // The results list as it stands now: this project's own working copy when
    // there is one, else the stored list.
    std::string CurrentResults() const { return HasOwnResCopy() ? ResName : ResAux; }
    int EditItem(std::string& line) const;
    int GetIndex() const;
    int IsMain(int index) const;
    int IsSys(int index) const;
    int IsExt(int index) const;
    int IsDde(int index) const;
    int IsRes(int index) const;
    void DeleteMain();
    void DeleteSys(int index);
    void DeleteExt(int index);
    void DeleteDde();
    // Edits the working copy in workDir's temp directory, never the stored list.
    void DeleteRes(int index, const std::string& workDir);
    int SavePro();
    int OpenPro(const std::string& path);
    int IsDup(const std::string& path) const;
    int IsProWin(vs::WindowRef w) const { return w != nullptr && w == hwndPro; }
    vs::WindowRef GetHwnd() const { return hwndPro; }
    static std::string AddTab(const std::string& s) { return "\t" + s; }
    static std::string ResTab(const std::string& s) { return s.empty() ? s : s.substr(1); }
    int GetPos(int section);
    void RePos(int after, int delta);
    int ChangeName(const std::string& projectPath);

  private:
    // Removes one extern or system item (the two sections work alike).
    void DeleteSlot(int index, std::string* slots, int& num, int& pos, int section);
    int NameSlot(const std::string& path, const char* title, std::string* slots, int& num, int& pos,
                 int section, int limit);
    void Insert(int index, const std::string& text);
    void Delete(int index);
    std::string Line(int index) const;
    std::string ResCopyPath(const std::string& workDir) const;
    int WriteResCopy(const std::string& workDir, const vs::Bytes& list);

    // A file in temp under this project's base name may be left by an earlier
    // run or by another project; only the one written here may be stored.
    std::string ownResCopy_;
    vs::Reporter& rep_;
    vs::ListHost& host_;
};

}  // namespace vs
