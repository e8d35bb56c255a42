/*
 * Drives a project through its whole life: named, filled, saved, closed and opened again, with the
 * shown lines, the slots and the bytes on disk checked along the way. The shown list and the
 * stored slots must stay in step, so many tests compare both, and then once more after reopening.
 * Tests of damaged input build a file image by hand and open it both with and without a window.
 * The results tests add a second file, the stored name list: edits go to a working copy in a temp
 * folder, which takes the place of the stored list when the project is saved.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <tuple>

#include "core/fileio.h"
#include "core/paths.h"
#include "model/projectdoc.h"
#include "model/vsproject.h"
#include "scratch_dir.h"

using vs::Bytes;
using Strings = std::vector<std::string>;

namespace {

// Offsets of the project file.
constexpr size_t kMain = 0, kEngines = 255, kExterns = 2550, kDde = 3570, kResAux = 3825;
// The offsets follow from 255-byte fields: nine engine slots from 255 end at 2550, four extern
// slots end at 3570, and two more fields end at 4080. Four 4-byte integers then complete the head
// of 4096 bytes, and the result records follow it.
constexpr size_t kEngNum = 4080, kExtNum = 4084, kResNum = 4088, kHisLen = 4092;

// Builds a project file piece by piece. The setters return the object so that calls can be
// chained, and they write at the offset given without keeping counts and contents in agreement,
// which lets a test describe a damaged file.
struct VrnImage {
    Bytes b = Bytes(4096, 0);
    // Starts as the file of a new project: all zero except the history length of 4.
    VrnImage() { vs::PutI32(&b[kHisLen], 4); }
    VrnImage& Text(size_t at, std::string_view s) {
        vs::PutField(&b[at], vs::kPathField, s);
        return *this;
    }
    VrnImage& Int(size_t at, int32_t v) {
        vs::PutI32(&b[at], v);
        return *this;
    }
    // Appends one record and leaves the count at kResNum alone; a test sets that with Int, to a
    // matching or a wrong number.
    VrnImage& Result(std::string_view s) {
        b.resize(b.size() + vs::kPathField);
        // The field is written after the resize, since its bytes must exist first. The new record
        // starts 255 bytes before the new end.
        vs::PutField(&b[b.size() - vs::kPathField], vs::kPathField, s);
        return *this;
    }
};

std::string FieldAt(const Bytes& b, size_t at) {
    return vs::GetField(&b[at], vs::kPathField);
}

// The order of the members matters: pro keeps using rep and host, so they are declared before it
// and outlive it, and vrn needs dir for its path.
class ProjectTest : public testing::Test {
  protected:
    ScratchDir dir;
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    vs::VSPROJECT pro{rep, host};
    std::string vrn = dir.Path("plant.vrn");

    // Init comes first so that the same object can be used again for another project. CreatePro
    // writes no state that marks the project as open, so VORNState is set here, to the value that
    // OpenPro leaves after reading a file.
    void New(const std::string& path) {
        pro.Init();
        pro.NamePro(path);
        ASSERT_EQ(pro.CreatePro(), 0);
        pro.VORNState = 1;
    }
    // Closes without saving, so changes made since the last SavePro are lost. The path is copied
    // first because pro is emptied before the path is needed again.
    void Reopen() {
        std::string path = pro.VORNName;
        pro.DestroyPro();
        pro.Init();
        ASSERT_EQ(pro.OpenPro(path), 0);
    }
    Strings Shown() const { return pro.hwndList->All(); }
    // Items are shown with a leading tab, titles without, so a path cannot be mistaken for a
    // title. The result is -1 for a path that is not listed; DeleteRes and DeleteExt take -1 as
    // the whole section, so a mistyped path removes more than one line.
    int LineOf(const std::string& path) const {
        Strings l = Shown();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i] == "\t" + path) return int(i);
        return -1;
    }
};

}  // namespace

TEST_F(ProjectTest, NewProjectSavedAtOnceIs4096Bytes) {
    New(vrn);
    ASSERT_EQ(pro.SavePro(), 0);
    Bytes want(4096, 0);
    // The integer is stored low byte first, so setting one byte gives 4. The rest stays zero: the
    // project's own path is not written into its file.
    want[kHisLen] = 4;
    EXPECT_EQ(ReadBytes(vrn), want);
    Reopen();
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn}));
    EXPECT_EQ(pro.DatHisLen, 4);
}

TEST_F(ProjectTest, SystemTitleBecomesSystemsAfterReopening) {
    New(vrn);
    // Added out of order so that every insert lands before a later section.
    pro.NameRes("r1.rst", 1);
    pro.NameExt("e1.cpp");
    pro.NameSys("s1.lse");
    pro.NameRes("r2.rst", 1);
    pro.NameSys("s2.lse");
    pro.NameRes("r3.rst", 1);
    // Sections keep a fixed order whatever the order of the calls: systems, externs, results.
    // Within a section the items stand in the order they were added.
    Strings added = {"VORNName", "\t" + vrn, "System",   "\ts1.lse", "\ts2.lse", "Extern",
                     "\te1.cpp", "Results",  "\tr1.rst", "\tr2.rst", "\tr3.rst"};
    EXPECT_EQ(Shown(), added);
    EXPECT_EQ(pro.VORNmod, 1);
    ASSERT_EQ(pro.SavePro(), 0);

    Bytes b = ReadBytes(vrn);
    // The head and one 255-byte record for each of the three results, 4861 bytes in all.
    ASSERT_EQ(b.size(), 4096u + 3 * 255);
    EXPECT_EQ(FieldAt(b, kEngines), "");  // slot 0 is never used
    EXPECT_EQ(FieldAt(b, kEngines + 255), "s1.lse");
    EXPECT_EQ(FieldAt(b, kEngines + 510), "s2.lse");
    EXPECT_EQ(FieldAt(b, kExterns + 255), "e1.cpp");
    EXPECT_EQ(vs::GetI32(&b[kEngNum]), 2);
    EXPECT_EQ(vs::GetI32(&b[kExtNum]), 1);
    EXPECT_EQ(vs::GetI32(&b[kResNum]), 3);
    EXPECT_EQ(FieldAt(b, 4096 + 2 * 255), "r3.rst");

    Reopen();
    // The title reads "System" when the section is made by NameSys and "Systems" when it is made
    // by reading a file. The file stores no titles, so the other lines come back unchanged.
    added[2] = "Systems";
    EXPECT_EQ(Shown(), added);
    EXPECT_EQ(pro.VORNState, 1);
    EXPECT_EQ(pro.VORNmod, 0);
    EXPECT_EQ(pro.PEng, 3);
    EXPECT_EQ(pro.PExt, 6);
    EXPECT_EQ(pro.PRes, 8);
}

TEST_F(ProjectTest, AddingMainShiftsLaterSectionsAndKeepsClassification) {
    New(vrn);
    pro.NameRes("r1.rst", 1);
    pro.NameDde("d.dde");
    pro.NameSys("s1.lse");
    pro.NameExt("e1.cpp");
    pro.NameRes("r2.rst", 1);
    pro.NameSys("s2.lse");
    // Added last, this puts two lines above every other section, so each stored position must move
    // by 2: PEng from 3 to 5, PRes from 10 to 12.
    pro.NameMain("main.cpp");
    ASSERT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "Main", "\tmain.cpp", "System", "\ts1.lse",
                                "\ts2.lse", "Extern", "\te1.cpp", "DDE", "\td.dde", "Results",
                                "\tr1.rst", "\tr2.rst"}));
    EXPECT_EQ(pro.PMain, 3);
    EXPECT_EQ(pro.PEng, 5);
    EXPECT_EQ(pro.PExt, 8);
    EXPECT_EQ(pro.Pdde, 10);
    EXPECT_EQ(pro.PRes, 12);

    // The expected answers for one line. EditItem gives 0 for a title or a name line and 1 to 5
    // for an item of the five sections. IsSys, IsExt and IsRes tell a title (1) from an item (2),
    // while IsMain and IsDde give 1 for both.
    struct Row {
        int kind, main, sys, ext, dde, res;
    } rows[] = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},                      // VORNName, path
        {0, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0},                      // Main
        {0, 0, 1, 0, 0, 0}, {2, 0, 2, 0, 0, 0}, {2, 0, 2, 0, 0, 0},  // System
        {0, 0, 0, 1, 0, 0}, {3, 0, 0, 2, 0, 0},                      // Extern
        {0, 0, 0, 0, 1, 0}, {4, 0, 0, 0, 1, 0},                      // DDE
        {0, 0, 0, 0, 0, 1}, {5, 0, 0, 0, 0, 2}, {5, 0, 0, 0, 0, 2},  // Results
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(pro.hwndList->Select(i));
        std::string line;
        EXPECT_EQ(pro.EditItem(line), rows[i].kind);
        // The text comes back as shown, including the leading tab of an item.
        EXPECT_EQ(line, Shown()[i]);
        EXPECT_EQ(pro.IsMain(i), rows[i].main);
        EXPECT_EQ(pro.IsSys(i), rows[i].sys);
        EXPECT_EQ(pro.IsExt(i), rows[i].ext);
        EXPECT_EQ(pro.IsDde(i), rows[i].dde);
        EXPECT_EQ(pro.IsRes(i), rows[i].res);
    }
    // With nothing selected the kind is 0, the same as for a title.
    pro.hwndList->Select(-1);
    std::string line = "unchanged";
    EXPECT_EQ(pro.EditItem(line), 0);

    Strings before = Shown();
    ASSERT_EQ(pro.SavePro(), 0);
    Reopen();
    before[4] = "Systems";
    EXPECT_EQ(Shown(), before);
}

TEST_F(ProjectTest, RemovingTheMiddleOfThreeSystemsKeepsTheOrder) {
    New(vrn);
    for (const char* s : {"s1.lse", "s2.lse", "s3.lse"}) pro.NameSys(s);
    pro.NameExt("e1.cpp");
    pro.NameRes("r1.rst", 1);
    // Later slots move down to close the gap: s3 goes from slot 3 to slot 2 and slot 3 is cleared.
    // Without that, the two counted slots would be s1 and an empty one, and s3 would be lost on
    // saving.
    pro.DeleteSys(LineOf("s2.lse"));
    EXPECT_EQ(pro.EngNum, 2);
    EXPECT_EQ(pro.EngineNames[1], "s1.lse");
    EXPECT_EQ(pro.EngineNames[2], "s3.lse");
    EXPECT_EQ(pro.EngineNames[3], "");
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse", "\ts3.lse", "Extern",
                                "\te1.cpp", "Results", "\tr1.rst"}));
    EXPECT_EQ(pro.PExt, 6);
    EXPECT_EQ(pro.PRes, 8);
    ASSERT_EQ(pro.SavePro(), 0);
    Reopen();
    EXPECT_EQ(pro.EngineNames[2], "s3.lse");
    EXPECT_EQ(Shown()[4], "\ts3.lse");
}

TEST_F(ProjectTest, RemovingLastItemOrWholeSectionTakesTheTitle) {
    New(vrn);
    pro.NameSys("s1.lse");
    pro.NameExt("e1.cpp");
    pro.NameExt("e2.cpp");
    pro.NameDde("d.dde");
    pro.NameRes("r1.rst", 1);
    ASSERT_EQ(pro.SavePro(), 0);
    Reopen();

    pro.DeleteSys(LineOf("s1.lse"));  // the last system: "Systems" goes too
    EXPECT_EQ(pro.EngNum, 0);
    // A section that is not shown has the position -1. Its title and its item are gone, so the
    // later sections move up by 2, and PExt goes from 5 to 3.
    EXPECT_EQ(pro.PEng, -1);
    EXPECT_EQ(pro.PExt, 3);
    EXPECT_EQ(pro.Pdde, 6);
    EXPECT_EQ(pro.PRes, 8);

    // Removes the section with its title and both items, three lines in all, so Pdde goes from 6
    // to 3 and PRes from 8 to 5.
    pro.DeleteExt(-1);
    EXPECT_EQ(pro.ExtNum, 0);
    EXPECT_EQ(pro.ExternFiles[1], "");
    EXPECT_EQ(pro.ExternFiles[2], "");
    EXPECT_EQ(pro.PExt, -1);
    EXPECT_EQ(pro.Pdde, 3);
    EXPECT_EQ(pro.PRes, 5);
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "DDE", "\td.dde", "Results", "\tr1.rst"}));

    pro.NameSys("s9.lse");  // the section comes back with its own title
    EXPECT_EQ(Shown()[2], "System");
    EXPECT_EQ(pro.Pdde, 5);
}

TEST_F(ProjectTest, RemovedMainAndDdeStayOutAfterReopening) {
    New(vrn);
    pro.NameMain("main.cpp");
    pro.NameSys("s1.lse");
    pro.NameDde("d.dde");
    pro.NameRes("r1.rst", 1);
    pro.DeleteMain();
    EXPECT_EQ(pro.PEng, 3);
    pro.DeleteDde();
    EXPECT_EQ(pro.PRes, 5);
    pro.DatHisLen = 25;
    ASSERT_EQ(pro.SavePro(), 0);
    Bytes b = ReadBytes(vrn);
    // The section comes back on opening if its field holds a name, so the removal must clear the
    // field as well as the lines.
    EXPECT_EQ(FieldAt(b, kMain), "");
    EXPECT_EQ(FieldAt(b, kDde), "");
    Reopen();
    EXPECT_EQ(Shown(),
              (Strings{"VORNName", "\t" + vrn, "Systems", "\ts1.lse", "Results", "\tr1.rst"}));
    EXPECT_EQ(pro.MainState, 0);
    EXPECT_EQ(pro.DDEState, 0);
    EXPECT_EQ(pro.DatHisLen, 25);
}

TEST_F(ProjectTest, IsDupMatchesWholeLinesIgnoringCase) {
    New("C:\\work\\plant.vrn");
    pro.NameMain("C:\\work\\main.cpp");
    pro.NameSys("C:\\work\\boiler.lse");
    pro.NameExt("C:\\work\\ext.cpp");
    pro.NameDde("C:\\work\\items.dde");
    pro.NameRes("C:\\work\\alarms.rst", 1);
    struct Case {
        const char* path;
        int want;
    } cases[] = {
        {"c:\\WORK\\MAIN.CPP", 3},  {"C:\\Work\\Boiler.lse", 5},   {"c:\\work\\ext.CPP", 7},
        {"C:\\WORK\\items.dde", 9}, {"c:\\work\\Alarms.rst", 11},  {"c:\\work\\plant.vrn", 1},
        {"C:\\work\\boiler", -1},   {"C:\\work\\boiler.lse ", -1}, {"Main", -1},
        {"work\\boiler.lse", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(pro.IsDup(c.path), c.want) << c.path;
}

TEST_F(ProjectTest, NameResAddsOnceAndDropsTheTitleWithTheLast) {
    New(vrn);
    pro.NameSys("s1.lse");
    pro.NameRes("r1.rst", 1);
    // Adding a listed name again changes nothing. Any non-zero second argument used here adds, as
    // the 3 below does, and 0 removes, so three adding calls leave two results.
    pro.NameRes("r1.rst", 1);
    pro.NameRes("r2.rst", 3);
    EXPECT_EQ(pro.ResNum, 2);
    pro.NameRes("r1.rst", 0);
    EXPECT_EQ(Shown(),
              (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse", "Results", "\tr2.rst"}));
    pro.NameRes("r2.rst", 0);
    EXPECT_EQ(pro.ResNum, 0);
    EXPECT_EQ(pro.PRes, -1);
    pro.NameRes("r9.rst", 0);  // nothing listed: nothing changes
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse"}));
}

TEST_F(ProjectTest, SlotsHoldNoMoreThanTheirLimits) {
    New(vrn);
    // Slot 0 stays unused, so nine engine slots take eight systems and four extern slots take
    // three files. One more is refused with -1 and leaves the counts and lines as they are.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(pro.NameSys("s" + std::to_string(i) + ".lse"), 0);
    EXPECT_EQ(pro.NameSys("s9.lse"), -1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(pro.NameExt("e" + std::to_string(i) + ".cpp"), 0);
    EXPECT_EQ(pro.NameExt("e4.cpp"), -1);
    EXPECT_EQ(pro.EngNum, 8);
    EXPECT_EQ(pro.ExtNum, 3);
    // Two name lines, a title with eight systems and a title with three externs.
    EXPECT_EQ(pro.hwndList->Count(), 2 + 9 + 4);
}

// ---- results list and its working copy ----

class ResultsTest : public ProjectTest {
  protected:
    std::string aux = dir.Path("plant.aux");
    std::string r1 = dir.Path("r1.rst"), r2 = dir.Path("r2.rst");
    std::string work = dir.Path("temp/plant.aux");

    // Some tests call this again for each of their cases. It rewrites the input files and starts a
    // new project, and create_directory accepts a folder that is already there, but a working copy
    // left in temp is not removed.
    void SetUp() override {
        std::filesystem::create_directory(dir.Path("temp"));
        // The two result files share the name C, and B is in neither, so what is left in the list
        // shows exactly which names a removal took out.
        WriteBytes(r1, NameFile({"A", "C"}));
        WriteBytes(r2, NameFile({"C", "D"}));
        WriteBytes(aux, NameFile({"A", "B", "C", "D"}));
        New(vrn);
        pro.ResAux = aux;
        pro.NameSys("s1.lse");
        pro.NameRes(r1, 1);
        pro.NameRes(r2, 1);
    }
    // What the Add Resource "Ok" does with the working copy.
    void WriteCopy(const Bytes& list) {
        // GetResName must have been called before, as it sets ResName. Writing the file is not
        // enough: until ResCopyWritten is called, the project treats it as a file that someone
        // else left there.
        WriteBytes(pro.ResName, list);
        pro.ResCopyWritten();
    }
    // An index of -1 removes the whole section. The working copy goes into the temp folder below
    // the directory passed here.
    void Remove(int index) { pro.DeleteRes(index, dir.str()); }
};

TEST_F(ResultsTest, RemovingAResultFileRemovesEveryNameItHolds) {
    Remove(LineOf(r1));
    // C goes although r2 also holds it.
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(work)), (Strings{"B", "D"}));
    EXPECT_EQ(pro.ResName, work);
    EXPECT_EQ(pro.ResNum, 1);
    EXPECT_EQ(Shown(),
              (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse", "Results", "\t" + r2}));
    // The line is looked up again because the first removal moved it. C has already gone from the
    // copy, so this removal takes out just D.
    Remove(LineOf(r2));
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(work)), (Strings{"B"}));
    EXPECT_EQ(pro.PRes, -1);
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse"}));
    // The stored list changes with the save only.
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    // The save puts the working copy in the place of the stored list, and the copy is gone from
    // temp afterwards.
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"B"}));
    EXPECT_FALSE(vs::FileExists(work));
}

// A removal starts from the current version: the copy this project wrote, else
// the stored list, never a file that another run left under the copy's name.
TEST_F(ResultsTest, RemovalStartsFromTheCopyThisProjectWrote) {
    // r2 holds C and D. Taken out of the written copy A, B, C, E this leaves A, B, E. In the
    // second case X, C, Y is ignored, and the stored A, B, C, D leaves A, B.
    struct Case {
        const char* what;
        bool written;  // by this project
        Strings copy, after;
    } cases[] = {
        {"copy written by the Add Resource Ok", true, {"A", "B", "C", "E"}, {"A", "B", "E"}},
        {"copy left by an earlier run", false, {"X", "C", "Y"}, {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Bytes copy = vs::WriteNameRecords(c.copy);
        // Sets ResName before the file is put in place. Both cases then differ in nothing but the
        // contents and the call to ResCopyWritten.
        pro.GetResName(dir.str());
        ASSERT_EQ(pro.ResName, work);
        if (c.written)
            WriteCopy(copy);
        else
            WriteBytes(work, copy);
        Remove(LineOf(r2));
        EXPECT_EQ(vs::ReadNameRecords(ReadBytes(work)), c.after);
        EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    }
}

TEST_F(ResultsTest, UnopenableFilesRemoveTheLineOnly) {
    std::filesystem::remove(r1);
    // Without r1 its names are not known, so no working copy is made and the line goes without a
    // message.
    Remove(LineOf(r1));
    EXPECT_EQ(pro.ResNum, 1);
    EXPECT_EQ(LineOf(r1), -1);
    EXPECT_FALSE(vs::FileExists(work));
    EXPECT_TRUE(rep.shown.empty());

    // A working copy that cannot be written: the failure is told, and the
    // stored list is not edited in its place.
    std::filesystem::create_directories(dir.Path("temp/plant.aux/busy"));
    // A folder now has the name of the working copy, so it cannot be written. The line still goes,
    // and one warning is shown.
    Remove(LineOf(r2));
    EXPECT_EQ(pro.ResNum, 0);
    EXPECT_EQ(LineOf(r2), -1);
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    // There is no copy of this project's own to store, so the save must leave the list alone.
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
}

TEST_F(ResultsTest, ReadOnlyStoredListIsOnlyRead) {
    MakeReadOnly(aux);
    Bytes before = ReadBytes(aux);
    // The stored list need not be writable for a removal, since the result goes to the working
    // copy.
    Remove(LineOf(r2));
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(work)), (Strings{"A", "B"}));
    EXPECT_EQ(ReadBytes(aux), before);
}

TEST_F(ResultsTest, RemovingTheTitleClearsTheWholeList) {
    Remove(-1);
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "System", "\ts1.lse"}));
    EXPECT_EQ(pro.ResNum, 0);
    EXPECT_EQ(pro.PRes, -1);
    // The cleared list is an empty file, not a missing one. That matters for the save, which
    // stores an empty copy but keeps the old list when there is none.
    EXPECT_EQ(vs::FileSize(work), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::FileSize(aux), 0);

    std::filesystem::remove(aux);  // a missing list is not created
    // Gives the project a section again, so that the next removal has something to remove.
    pro.NameRes(r1, 1);
    Remove(-1);
    EXPECT_FALSE(vs::FileExists(work));
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_FALSE(vs::FileExists(aux));
}

// Closing without saving ("No") drops the removal; saving ("Yes") keeps the
// project file and the results list in step.
TEST_F(ResultsTest, ClosingWithoutSavingKeepsTheStoredListAsItWas) {
    struct Case {
        const char* what;
        bool title;  // the whole section, else the item r1
        bool save;
        Strings listed, names;  // after reopening
    } cases[] = {
        {"item, No", false, false, {r1, r2}, {"A", "B", "C", "D"}},
        {"title, No", true, false, {r1, r2}, {"A", "B", "C", "D"}},
        {"item, Yes", false, true, {r2}, {"B", "D"}},
        {"title, Yes", true, true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Saved first so that both files on disk are a known state to go back to; their bytes are
        // kept below for the comparison.
        ASSERT_EQ(pro.SavePro(), 0);
        const Bytes storedAux = ReadBytes(aux), storedVrn = ReadBytes(vrn);
        Reopen();
        Remove(c.title ? -1 : LineOf(r1));
        EXPECT_EQ(ReadBytes(aux), storedAux);
        if (c.save) {
            ASSERT_EQ(pro.SavePro(), 0);
        }
        // Closing and clearing without SavePro is what answering "No" comes down to. A pending
        // working copy must have no effect after this.
        pro.DestroyPro();
        pro.Init();
        if (!c.save) {
            EXPECT_EQ(ReadBytes(aux), storedAux);
            EXPECT_EQ(ReadBytes(vrn), storedVrn);
        }
        ASSERT_EQ(pro.OpenPro(vrn), 0);
        Strings listed;
        // PRes is the line of the first result and ResTab turns a shown line back into its path.
        // With no results PRes is -1, but then the loop does not run.
        for (int i = 0; i < pro.ResNum; ++i) listed.push_back(pro.ResTab(Shown()[pro.PRes + i]));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), c.names);
        EXPECT_TRUE(rep.shown.empty());
    }
}

TEST_F(ResultsTest, GetResNameNamesTheWorkingCopyAfterTheProject) {
    pro.NamePro("C:\\my.dir\\plant.vrn");  // base name cut at the first "."
    pro.GetResName("W");
    EXPECT_EQ(pro.OldResAux, aux);
    EXPECT_EQ(pro.ResName, vs::JoinPath(vs::JoinPath("W", "temp"), "my.aux"));
    std::string first = pro.ResName;
    // OldResAux is the list to read from and ResName the file to write to. Asking twice must not
    // make the unwritten copy the source, or an edit would start from a file that may not exist.
    pro.GetResName("W");
    EXPECT_EQ(pro.OldResAux, aux);  // nothing written yet: the stored list stands
    pro.ResCopyWritten();
    pro.GetResName("W");
    EXPECT_EQ(pro.OldResAux, first);  // the pending copy is the current version
}

TEST_F(ResultsTest, SavingMovesTheWorkingCopyNextToTheProject) {
    std::string saved = dir.Path("copy.vrn"), savedAux = dir.Path("copy.aux");
    // A file already standing at the new name is replaced by the working copy.
    WriteText(savedAux, "stale");
    pro.GetResName(dir.str());
    WriteCopy(NameFile({"A", "B"}));
    // Changes the name that the next save uses, and the path line with it. The project file under
    // the old name is not renamed.
    pro.ChName(saved);
    EXPECT_EQ(Shown()[1], "\t" + saved);
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(savedAux)), (Strings{"A", "B"}));
    EXPECT_FALSE(vs::FileExists(work));
    EXPECT_EQ(pro.ResAux, savedAux);
    EXPECT_EQ(pro.ResName, "");
    // The project file must hold the new list name too, or reopening it would lead back to the
    // first project's list.
    EXPECT_EQ(FieldAt(ReadBytes(saved), kResAux), savedAux);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
}

TEST_F(ResultsTest, MissingWorkingCopyLeavesTheStoredListAlone) {
    pro.GetResName(dir.str());  // nothing written to the working copy
    // ResName names a file that does not exist. The save keeps the stored list and ends the edit
    // by clearing ResName.
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(pro.ResAux, aux);
    EXPECT_EQ(pro.ResName, "");
}

// A file under the working copy's name that this project did not write in this
// run (an earlier run, another project of the same base name, or this project
// before it was closed) never replaces the stored list.
TEST_F(ResultsTest, StaleWorkingCopyNeverReplacesTheStoredList) {
    const Bytes stale = NameFile({"X", "Y"});
    // Each function brings the project into a state where a file has the working copy's name but
    // does not count as its own. They run after SetUp, and after the stale file has been written.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"saved at once", [] {}},
        {"edit closed by the close box", [&] { pro.GetResName(dir.str()); }},
        {"edit cancelled",
         [&] {
             pro.GetResName(dir.str());
             pro.ResName = pro.OldResAux;
             pro.OldResAux.clear();
         }},
        {"written by another project of the same base name",
         [&] {
             // A second project with the base name plant gets the same working copy path. Its
             // ResCopyWritten marks its own object, so pro must still not accept the file.
             vs::VSPROJECT elsewhere(rep, host);
             elsewhere.NamePro(dir.Path("other/plant.vrn"));
             elsewhere.GetResName(dir.str());
             WriteBytes(elsewhere.ResName, stale);
             elsewhere.ResCopyWritten();
             pro.GetResName(dir.str());
         }},
        {"written before this project was closed and opened again",
         [&] {
             // Saved first because Reopen reads the project from disk. A failing ASSERT_ in here
             // leaves this function but not the test. Reopening drops the mark that WriteCopy set.
             ASSERT_EQ(pro.SavePro(), 0);
             pro.GetResName(dir.str());
             WriteCopy(stale);
             Reopen();
             pro.GetResName(dir.str());
         }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        SetUp();
        // Written after SetUp in each round, so the file is there whatever the previous round did.
        WriteBytes(work, stale);
        const Bytes stored = ReadBytes(aux);
        edit();
        // Two of the states leave no list to read from: a project saved at once and an edit that
        // was cancelled.
        if (!pro.OldResAux.empty()) {
            EXPECT_EQ(pro.OldResAux, aux);  // what the dialog reads
        }
        ASSERT_EQ(pro.SavePro(), 0);
        EXPECT_EQ(ReadBytes(aux), stored);
        EXPECT_EQ(pro.ResAux, aux);
        EXPECT_EQ(pro.ResName, "");
        EXPECT_EQ(ReadBytes(work), stale);  // not ours to move or delete

        // Nor is it taken to a new name by Save As.
        pro.GetResName(dir.str());
        pro.ChName(dir.Path("copy.vrn"));
        ASSERT_EQ(pro.SavePro(), 0);
        EXPECT_FALSE(vs::FileExists(dir.Path("copy.aux")));
        // Removed so that the next round does not find the project saved by this one.
        std::filesystem::remove(dir.Path("copy.vrn"));
        EXPECT_TRUE(rep.shown.empty());
    }
}

TEST_F(ResultsTest, SaveAsAfterAnAbandonedEditCopiesTheStoredList) {
    pro.GetResName(dir.str());
    // ResName now names the stored list itself. The save under a new name must therefore copy the
    // file; moving it, as it does with a working copy, would take the list away from the first
    // project.
    pro.ResName = pro.OldResAux;  // the edit is abandoned: back to the stored list
    pro.OldResAux.clear();
    std::string saved = dir.Path("copy.vrn"), savedAux = dir.Path("copy.aux");
    pro.ChName(saved);
    ASSERT_EQ(pro.SavePro(), 0);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(savedAux)), (Strings{"A", "B", "C", "D"}));
    // The first project keeps its own list.
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(aux)), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(pro.ResAux, savedAux);
}

TEST_F(ResultsTest, WorkingCopyThatCannotBeMovedIsKept) {
    std::filesystem::remove(aux);
    std::filesystem::create_directories(dir.Path("plant.aux/busy"));  // blocks the target
    pro.GetResName(dir.str());
    WriteCopy(NameFile({"A"}));
    // Neither path may change when the move fails: ResName still leads to the one file that holds
    // the edit, and the mark stays set for another try.
    EXPECT_EQ(pro.ChangeName(vrn), -1);
    EXPECT_EQ(pro.ResName, work);
    EXPECT_EQ(vs::ReadNameRecords(ReadBytes(work)), (Strings{"A"}));
    EXPECT_EQ(pro.ResAux, aux);
    EXPECT_TRUE(pro.HasOwnResCopy());  // the next save still stores it
}

// ---- damaged and unreadable files ----

TEST_F(ProjectTest, DamagedFilesOpenWithWhatTheyHold) {
    std::string m254(254, 'M');
    // Without a closing zero the text ends at 254 characters, the most that a field can hold; the
    // last byte is dropped.
    Bytes noZero(255, 'M');
    struct Case {
        const char* what;
        Bytes file;
        Strings items;  // lines after the name lines
    } cases[] = {
        {"empty", {}, {}},
        {"cut inside the first field", Bytes(100, 'M'), {}},
        {"field without a zero", noZero, {"Main", "\t" + m254}},
        {"cut inside the counts",
         [] {
             Bytes b = VrnImage()
                           .Text(kMain, "m.cpp")
                           .Text(kEngines + 255, "s1")
                           .Int(kEngNum, 1)
                           .Int(kResNum, 1)
                           .Result("r1")
                           .b;
             // Cuts the file at 4090, two bytes into ResNum. EngNum before it is whole and still
             // gives s1, while the broken count reads as no results.
             b.resize(kResNum + 2);
             return b;
         }(),
         {"Main", "\tm.cpp", "Systems", "\ts1"}},
        {"negative counts",
         VrnImage()
             .Text(kEngines + 255, "s1")
             .Int(kEngNum, -5)
             .Int(kExtNum, -1)
             .Int(kResNum, -7)
             .Result("r1")
             .b,
         {}},
        {"huge counts",
         VrnImage()
             .Text(kEngines + 255, "s1")
             .Text(kEngines + 8 * 255, "s8")
             .Text(kExterns + 3 * 255, "e3")
             .Int(kEngNum, 1000)
             .Int(kExtNum, INT_MAX)
             .Int(kResNum, INT_MAX)
             .Result("r1")
             .Result("r2")
             .b,
         {"Systems", "\ts1", "\t", "\t", "\t", "\t", "\t", "\t", "\ts8", "Extern", "\t", "\t",
          "\te3", "Results", "\tr1", "\tr2"}},
        {"fewer results than counted",
         [] {
             // Five results are counted but two whole records follow. The 100 bytes after them are
             // not a full record and are left out. Likewise, the huge counts are cut to 8 systems
             // and 3 externs, with a bare tab for each empty slot.
             Bytes b = VrnImage().Int(kResNum, 5).Result("r1").Result("r2").b;
             b.resize(b.size() + 100, 'x');
             return b;
         }(),
         {"Results", "\tr1", "\tr2"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(vrn, c.file);
        pro.Init();
        ASSERT_EQ(pro.OpenPro(vrn), 0);
        Strings want = {"VORNName", "\t" + vrn};
        want.insert(want.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(Shown(), want);
        EXPECT_TRUE(rep.shown.empty());

        // The document opened without a window holds what the window shows,
        // and gives the checks and the build the same files.
        vs::ProjectDoc doc;
        ASSERT_EQ(vs::OpenProjectDoc(vrn, doc), 0);
        EXPECT_EQ(vs::ProjectLines(doc), want);
        const vs::ProjectFiles a = vs::FilesOf(doc), b = vs::FilesOf(pro);
        // The window project and the document are read by different calls, so each field that the
        // checks and the build use is compared between them.
        EXPECT_EQ(std::tie(a.VORNName, a.MainName, a.ResAux, a.DDEName, a.Engines, a.Externs,
                           a.DatHisLen, a.Results),
                  std::tie(b.VORNName, b.MainName, b.ResAux, b.DDEName, b.Engines, b.Externs,
                           b.DatHisLen, b.Results));

        // What was opened saves as a sound file that reopens the same.
        pro.NamePro(dir.Path("again.vrn"));
        // The save writes counts that agree with the contents, so the damage does not carry over
        // to the new file.
        ASSERT_EQ(pro.SavePro(), 0);
        vs::VSPROJECT again(rep, host);
        ASSERT_EQ(again.OpenPro(dir.Path("again.vrn")), 0);
        Strings reread = again.hwndList->All();
        // The path line names again.vrn here, so it is replaced before the rest is compared.
        reread[1] = want[1];
        EXPECT_EQ(reread, want);
    }
}

TEST_F(ProjectTest, RemovingAnEmptySystemLineKeepsSlotsAndLinesInStep) {
    WriteBytes(
        vrn,
        VrnImage().Text(kEngines + 255, "s1").Text(kEngines + 3 * 255, "s3").Int(kEngNum, 3).b);
    ASSERT_EQ(pro.OpenPro(vrn), 0);
    pro.DeleteSys(pro.PEng + 1);  // the line of the empty slot 2
    EXPECT_EQ(pro.EngineNames[0], "");
    EXPECT_EQ(pro.EngineNames[1], "s1");
    EXPECT_EQ(pro.EngineNames[2], "s3");
    pro.DeleteSys(pro.PEng - 1);  // a title is not an item: nothing changes
    EXPECT_EQ(pro.EngNum, 2);
    ASSERT_EQ(pro.SavePro(), 0);
    Reopen();
    EXPECT_EQ(Shown(), (Strings{"VORNName", "\t" + vrn, "Systems", "\ts1", "\ts3"}));
}

TEST_F(ProjectTest, UnreadableFileOpensNothing) {
    std::filesystem::create_directory(dir.Path("adir.vrn"));
    WriteBytes(dir.Path("ro.vrn"), VrnImage().b);
    // A project file must be writable to be opened, unlike the stored name list, which may be
    // read-only.
    MakeReadOnly(dir.Path("ro.vrn"));
    for (const char* name : {"missing.vrn", "adir.vrn", "ro.vrn"}) {
        SCOPED_TRACE(name);
        // Cleared in each round so that the count of one message below belongs to this file.
        rep.shown.clear();
        EXPECT_EQ(pro.OpenPro(dir.Path(name)), -1);
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, "Open Error");
        EXPECT_EQ(rep.shown[0].caption, "Open Project");
        EXPECT_EQ(rep.shown[0].kind, unsigned(vs::kOk | vs::kOwnerDesktop));
        EXPECT_EQ(pro.VORNState, 0);
        EXPECT_TRUE(host.windows.empty());
        vs::ProjectDoc doc;
        // Opening without a window fails for the same files, so the two ways agree on what can be
        // opened.
        EXPECT_EQ(vs::OpenProjectDoc(dir.Path(name), doc), -1);
    }
}

TEST_F(ProjectTest, SaveThatCannotCreateTheFileWritesNothing) {
    // Succeeds although the folder is missing, because nothing is written before the first save.
    New(dir.Path("nodir/plant.vrn"));
    EXPECT_EQ(pro.SavePro(), -1);
    ASSERT_EQ(rep.shown.size(), 1u);
    // The message is the system's own text for the error. The save does not create the missing
    // folder either.
    EXPECT_EQ(rep.shown[0].text, "No such file or directory");
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("nodir")));
}
