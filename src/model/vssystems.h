// The one open VORN system: its list window of section titles and item lines,
// the system file (.lse) and the working copies of its local variables (.var)
// and initial facts (.ikw) in the temp directory.
#pragma once
#include <string>
#include <vector>

#include "core/dat.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "core/lines.h"
#include "core/reporter.h"

namespace vs {

// Decoded .lse file. DatNum and OppNum are the counts as stored; Facts and
// Opposites hold what the counts ask and the bytes hold.
struct LseFile {
    std::string KTypeName, RuleName, RuleSizeName, HeaderName, VarName, InitName, KnowName;
    int32_t TypNum = 0, DatNum = 0, OppNum = 0;
    std::vector<vs::Dat> Facts;
    std::vector<std::string> Opposites;
};
constexpr size_t kLseHeader = 7 * vs::kPathField + 3 * 4;  // 1797
// Fields that the bytes do not hold keep their defaults.
LseFile DecodeLse(const vs::Bytes& b);
// Stores the counts of the records it writes, never the DatNum/OppNum fields,
// so the file always agrees with itself.
vs::Bytes EncodeLse(const LseFile& f);
// Bytes a system file needs for its stored counts (damaged counts clamp to 0).
uint64_t LseSizeFor(int32_t datNum, int32_t oppNum);
// Reads the head, then the facts and opposites only as far as its counts ask
// (and the file holds). 0, or the errno of reading the head.
int ReadLseFile(const std::string& path, vs::Bytes& b);

class VSSYSTEMS {
  public:
    VSSYSTEMS(vs::Reporter& rep, vs::ListHost& host) : rep_(rep), host_(host) { Init(); }

    vs::WindowRef hwndSys = nullptr;
    vs::Lines* hwndList = nullptr;
    int PRul, PKnw, POpp, PHead, PVar;
    int RuleState, HeadState, VarState, InitNew, Engmod, EngineState;
    int TypNum, DatNum, OppNum;
    std::string KTypeName, RuleName, RuleSizeName, HeaderName, VarName, InitName, KnowName;
    std::string EngineName, OldVarName, OldInitName, IKWFile, VarFile;

    void Init();
    void NameSys(const std::string& path);
    int CreateSys();
    void ShowSys();
    int IsUntitled() const;
    void ChangeName(const std::string& path);
    void DestroySys();
    int IsSysWin(vs::WindowRef w) const { return w != nullptr && w == hwndSys; }
    vs::WindowRef GetHwnd() const { return hwndSys; }
    int GetIndex() const;
    int EditItem(std::string& line) const;
    int IsRule(int index) const;
    int IsKnw(int index) const;
    int IsOpp(int index) const;
    int IsHead(int index) const;
    int IsVar(int index) const;
    int KnwBool() const { return PKnw != -1 ? 1 : 0; }

    void NameRule(const std::string& path);
    void NameHeader(const std::string& path);
    void NameVar(const std::string& workDir);
    void GetVarName(const std::string& workDir);
    void GetInitName(const std::string& workDir);
    // Replaces the whole facts or opposites section (and its title) with these
    // lines, as the Add Resource and Result/Opposite dialogs leave them.
    void SetFacts(const std::vector<std::string>& names);
    void SetOpposites(const std::vector<std::string>& pairs);
    // The caller has written the working copy VarFile (IKWFile) for this
    // system (the confirming button of its dialog); only such a copy is
    // stored by the next save.
    void VarCopyWritten() { ownVar_ = VarFile; }
    void InitCopyWritten() { ownIkw_ = IKWFile; }
    // VarFile (IKWFile) is a working copy that this object wrote since it was opened.
    bool HasOwnVarCopy() const { return !VarFile.empty() && VarFile == ownVar_; }
    bool HasOwnInitCopy() const { return !IKWFile.empty() && IKWFile == ownIkw_; }
    void NameKnw(const std::string& name);
    void TitleKnw();
    void GetKnw(int i, std::string& out);
    void DelKnw();
    void NameOpp(const std::string& text);
    void TitleOpp();
    std::string GetOpp(int i);
    void DelOpp();
    void DeleteRule();
    void DeleteKnw(int index);
    void DeleteOpp(int index);
    void DeleteHead();
    void DeleteVar();

    int SaveSys();
    int OpenSys(const std::string& path);
    int ChName(const std::string& path);

    static std::string AddTab(const std::string& s) { return "\t" + s; }
    static std::string ResTab(const std::string& s) { return s.empty() ? s : s.substr(1); }
    int GetPos(int section);
    void RePos(int after, int delta);

  private:
    int PrepareCopies(const std::string& path, vs::FileChange& var, vs::FileChange& ikw);
    void CopiesStored(const vs::FileChange& var, const vs::FileChange& ikw);
    // The facts and opposites sections work alike.
    struct ListSection {
        int& pos;
        int& num;
        int getPos;  // section number for GetPos
        int rePos;   // section number for RePos
        const char* title;
    };
    ListSection Facts() { return {PKnw, DatNum, 1, 2, "Facts Base"}; }
    ListSection Opps() { return {POpp, OppNum, 2, 3, "Opossites"}; }
    void NameItem(ListSection s, const std::string& text);
    void TitleItems(ListSection s);
    void DelItems(ListSection s);
    void SetItems(ListSection s, const std::vector<std::string>& texts);
    void DeleteItem(ListSection s, int index);
    std::string TempCopy(const std::string& workDir, const char* ext) const;
    std::vector<vs::Dat> FactsToStore();

    void Insert(int index, const std::string& text);
    void Delete(int index);
    std::string Line(int index) const;

    // Files in temp under this system's base name may be left by an earlier
    // run or by another system; only the ones written here may be stored.
    std::string ownVar_, ownIkw_;
    vs::Reporter& rep_;
    vs::ListHost& host_;
};

}  // namespace vs
