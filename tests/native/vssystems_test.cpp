/*
 * Drives a system object through edits, saves and reopens on real files in a scratch directory,
 * then compares the list lines, the section positions, the bytes on disk and the reported
 * messages. A test starts from New or Open, edits through the fixture helpers, calls SaveSys and
 * reads the result back raw or through DecodeLse. Local variables and initial facts are edited in
 * working copies under work/temp, and a save moves them next to the .lse file if this system wrote
 * them. Later tests cover damaged or missing files and the command line program's output for the
 * same format.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "core/fileio.h"
#include "core/paths.h"
#include "model/systemdoc.h"
#include "model/vssystems.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// Numbers are derived from ident so that a record taken from the wrong place shows up:
// Fact("Flow", 2) has inf_limit -2, sup_limit 201 and Interval 20. The fields lowest and highest
// are left at their defaults.
vs::Dat Fact(const std::string& name, int ident) {
    vs::Dat d;
    d.Name = name;
    d.Description = name + " of the plant";
    d.KnowType = "DETECTION";
    d.Units = "bar";
    d.inf_limit = -ident;
    d.sup_limit = 100.5 * ident;
    d.Step = 0.25;
    d.normal = ident;
    d.Interval = 10 * ident;
    d.Ident = ident;
    return d;
}

// The result of ReadWhole is dropped, so a failed read is not reported here; the caller's
// comparison has to notice it.
vs::Bytes Get(const std::string& path) {
    vs::Bytes b;
    vs::ReadWhole(path, b);
    return b;
}

// ASSERT_EQ needs a void function and returns from this helper alone: after a failed write the
// test is marked as failed but the caller carries on.
void Put(const std::string& path, const vs::Bytes& b) {
    ASSERT_EQ(vs::WriteWhole(path, b), 0);
}

// Gives each test fresh directories, a small facts base and one system wired to a scripted
// reporter and a list held in memory. The tests read what the user would see from rep.shown and
// from the list.
class SystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // root has to be set first, because P builds every other path from it.
        root = scratch.str();
        // Working copies are written to work/temp and systems to sys. Saving does not create a
        // missing directory, as SystemFileThatCannotBeCreated shows, so they must exist
        // beforehand.
        for (const char* d : {"work/temp", "sys", "kb"}) fs::create_directories(root / d);
        work = P("work");
        lse = P("sys/plant.lse");
        base = P("kb/plant.fac");
        // The order and the idents matter: tests list facts in another order and tell from Ident
        // which record was stored.
        Put(base, vs::WriteDats({Fact("Temp", 1), Fact("Flow", 2), Fact("Level", 3)}));
    }
    std::string P(const std::string& rel) const { return (root / rel).string(); }
    Strings Lines(const vs::VSSYSTEMS& s) const { return s.hwndList->All(); }

    // A new system as the commands build it.
    void New(vs::VSSYSTEMS& s, const std::string& path) {
        // Init comes first so that a system used earlier in the same test starts again. A failed
        // CreateSys leaves the helper before EngineState is set.
        s.Init();
        s.NameSys(path);
        ASSERT_EQ(s.CreateSys(), 0);
        // Set by hand because no file is opened here; after Open the state is already 1, which
        // FullSystemRoundTrip checks.
        s.EngineState = 1;
    }
    void Open(vs::VSSYSTEMS& s, const std::string& path) {
        s.Init();
        s.NameSys(path);
        ASSERT_EQ(s.CreateSys(), 0);
        ASSERT_EQ(s.OpenSys(path), 0);
    }
    // Facts and opposites are rebuilt as their dialogs leave them.
    static void SetFacts(vs::VSSYSTEMS& s, const Strings& names) { s.SetFacts(names); }
    static void SetOpps(vs::VSSYSTEMS& s, const Strings& lines) { s.SetOpposites(lines); }
    // A save looks up the listed facts in KnowName, so a test that expects stored facts calls this
    // before SaveSys.
    void SetKnowledge(vs::VSSYSTEMS& s) {
        s.KnowName = base;
        s.KTypeName = vs::Companion(base, ".typ");
        s.TypNum = 2;
    }
    // Local variables edited through the working copy, as the confirming
    // button of their dialog leaves them.
    void EditVars(vs::VSSYSTEMS& s, const vs::Bytes& content) {
        // GetVarName points VarFile at the working copy and keeps the former file in OldVarName,
        // so it must run before the write. VarCopyWritten then marks the copy as this system's
        // own; without that call a save leaves the stored file as it was.
        s.GetVarName(work);
        Put(s.VarFile, content);
        s.VarCopyWritten();
        s.NameVar(work);
    }
    void EditInit(vs::VSSYSTEMS& s, const vs::Bytes& content) {
        // Same order as in EditVars, but initial facts have no section in the list, so InitNew
        // takes the place of the call that shows one.
        s.GetInitName(work);
        Put(s.IKWFile, content);
        s.InitCopyWritten();
        s.InitNew = 1;
    }

    ScratchDir scratch;
    fs::path root;
    std::string work, lse, base;
    // Members are initialised in the order of declaration, so rep and host must stay above sys,
    // which is built from them.
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    vs::VSSYSTEMS sys{rep, host};
};

TEST_F(SystemTest, NewSystemSavedAtOnceIsSeventeenNinetySevenZeroBytes) {
    New(sys, lse);
    ASSERT_EQ(sys.SaveSys(), 0);
    vs::Bytes b = Get(lse);
    // Seven name fields of 255 bytes make 1785, and three 32-bit counts add 12. All bytes are zero
    // although the system has a path, so the path itself is not stored in the file.
    ASSERT_EQ(b.size(), 1797u);
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](uint8_t c) { return c == 0; }));
    EXPECT_TRUE(rep.shown.empty());
}

// A listed fact is stored as the first record of its name in the facts base;
// one the base lacks is left out.
TEST_F(SystemTest, FactsAreStoredAsTheirFirstRecordInTheBase) {
    // Two records share the name Temp, with idents 1 and 7. Temp is also listed twice below and is
    // stored twice, both times with ident 1: repeats are neither merged nor matched to successive
    // records.
    Put(base, vs::WriteDats({Fact("Temp", 1), Fact("Flow", 2), Fact("Temp", 7)}));
    New(sys, lse);
    SetKnowledge(sys);
    SetFacts(sys, {"Temp", "Gone", "Flow", "Temp"});
    ASSERT_EQ(sys.SaveSys(), 0);
    vs::LseFile f = vs::DecodeLse(Get(lse));
    std::vector<std::pair<std::string, int>> stored;
    for (const vs::Dat& d : f.Facts) stored.emplace_back(d.Name, d.Ident);
    EXPECT_EQ(stored,
              (std::vector<std::pair<std::string, int>>{{"Temp", 1}, {"Flow", 2}, {"Temp", 1}}));
}

// Every section, added in two different orders, gives the same window and the
// same file; reopening shows the file's own titles.
TEST_F(SystemTest, FullSystemRoundTrip) {
    // Neither file is ever created: a save stores their names and succeeds without them.
    const std::string rul = P("r/rules.rul"), head = P("h/plant.h");
    const Strings facts = {"Level", "Temp", "Flow"};  // not the facts base order
    const Strings opps = {"High\tLow", "Open\tShut"};
    // Each step adds one section, and none may depend on another having run, since the loop below
    // also runs them backwards.
    std::vector<std::function<void(vs::VSSYSTEMS&)>> steps = {
        [&](vs::VSSYSTEMS& s) { s.NameRule(rul); },
        [&](vs::VSSYSTEMS& s) { SetFacts(s, facts); },
        [&](vs::VSSYSTEMS& s) { SetOpps(s, opps); },
        [&](vs::VSSYSTEMS& s) { s.NameHeader(head); },
        [&](vs::VSSYSTEMS& s) { EditVars(s, {'v', 1}); },
    };
    // The titles must match letter for letter; the sections built by commands have their own
    // spelling of two of them.
    const Strings built = {"System Name", "\t" + lse,         "Rules",
                           "\t" + rul,    "Facts Base",       "\tLevel",
                           "\tTemp",      "\tFlow",           "Opossites",
                           "\tHigh\tLow", "\tOpen\tShut",     "System Header",
                           "\t" + head,   "System Locar Var", "\t" + P("sys/plant.var")};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "sections added last to first" : "sections added in order");
        New(sys, lse);
        SetKnowledge(sys);
        // With five steps the reversed pass starts at index 4, the local variables, and ends at 0,
        // the rules, so each later call has to insert its section above those already there.
        for (size_t i = 0; i < steps.size(); ++i) steps[reversed ? steps.size() - 1 - i : i](sys);
        EXPECT_EQ(Lines(sys), built);
        EXPECT_EQ((std::vector<int>{sys.PRul, sys.PKnw, sys.POpp, sys.PHead, sys.PVar}),
                  (std::vector<int>{3, 5, 9, 12, 14}));
        ASSERT_EQ(sys.SaveSys(), 0);
        sys.DestroySys();

        vs::Bytes raw = Get(lse);
        // 1797 + 861 + 510 = 3168 bytes: header, facts, then opposites. The offsets below are read
        // without DecodeLse, so an error made alike in writing and reading cannot hide.
        ASSERT_EQ(raw.size(), 1797u + 3 * 287 + 2 * 255);
        EXPECT_EQ(vs::GetField(raw.data() + 255, 255), rul);
        EXPECT_EQ(vs::GetField(raw.data() + 1530, 255), base);
        EXPECT_EQ(vs::GetI32(raw.data() + 1785), 2);
        EXPECT_EQ(vs::GetI32(raw.data() + 1789), 3);
        EXPECT_EQ(vs::GetI32(raw.data() + 1793), 2);
        // The second record is Temp, as in the list, although Temp comes first in the base. Its
        // Ident fills the last four bytes of the 287, from offset 283.
        EXPECT_EQ(vs::GetField(raw.data() + 1797 + 287, 70), "Temp");
        EXPECT_EQ(vs::GetI32(raw.data() + 1797 + 287 + 283), 1);
        EXPECT_EQ(vs::GetField(raw.data() + 1797 + 3 * 287 + 255, 255), "Open\tShut");
        vs::LseFile f = vs::DecodeLse(raw);
        EXPECT_EQ(f.RuleName, rul);
        // Holds as long as the scratch path has no dot, because the index name is cut at the first
        // dot of the whole path.
        EXPECT_EQ(f.RuleSizeName, P("r/rules.siz"));
        EXPECT_EQ(f.KnowName, base);
        EXPECT_EQ(f.KTypeName, P("kb/plant.typ"));
        EXPECT_EQ(f.HeaderName, head);
        EXPECT_EQ(f.VarName, P("sys/plant.var"));
        EXPECT_EQ(f.InitName, "");
        EXPECT_EQ(f.TypNum, 2);
        ASSERT_EQ(f.DatNum, 3);
        ASSERT_EQ(f.Facts.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // The expected ident is the one the fact has in the base, not its place in the list:
            // Level 3, Temp 1, Flow 2.
            vs::Dat want = Fact(facts[i], facts[i] == "Temp" ? 1 : facts[i] == "Flow" ? 2 : 3);
            EXPECT_EQ(f.Facts[i].Name, want.Name);
            EXPECT_EQ(f.Facts[i].Description, want.Description);
            EXPECT_EQ(f.Facts[i].sup_limit, want.sup_limit);
            EXPECT_EQ(f.Facts[i].Interval, want.Interval);
            EXPECT_EQ(f.Facts[i].Ident, want.Ident);
        }
        EXPECT_EQ(f.Opposites, opps);

        // A second object reads the file, so nothing remembered by the first can make the check
        // pass.
        vs::VSSYSTEMS again(rep, host);
        Open(again, lse);
        Strings reopened = built;
        reopened[8] = "Opposites";
        reopened[13] = "System Local Var";
        EXPECT_EQ(Lines(again), reopened);
        EXPECT_EQ(again.EngineState, 1);
        EXPECT_EQ(again.Engmod, 0);
        EXPECT_EQ(again.OldVarName, P("sys/plant.var"));
        // Each line is classified as the section it stands in.
        const int kinds[] = {0, 0, 0, 1, 0, 2, 2, 2, 0, 3, 3, 0, 4, 0, 5};
        // The kinds are 0 for titles and the system name, 1 rules, 2 facts, 3 opposites, 4 header
        // and 5 local variables. EditItem works on the selected line, hence the Select before each
        // call.
        for (int i = 0; i < 15; ++i) {
            again.hwndList->Select(i);
            std::string line;
            EXPECT_EQ(again.EditItem(line), kinds[i]) << "line " << i;
            EXPECT_EQ(line, reopened[i]);
        }
        EXPECT_EQ(again.IsKnw(4), 1);
        EXPECT_EQ(again.IsOpp(10), 2);
        EXPECT_EQ(again.IsHead(11) + again.IsVar(14) + again.IsRule(2), 3);
        std::string name;
        // GetKnw and GetOpp count from zero within their section, whereas DeleteKnw and DeleteOpp
        // take a line of the list.
        again.GetKnw(2, name);
        EXPECT_EQ(name, "Flow");
        EXPECT_EQ(again.GetOpp(1), "Open\tShut");
        EXPECT_TRUE(rep.shown.empty());
    }
}

TEST_F(SystemTest, AddingRulesShiftsLaterSectionsByTwo) {
    New(sys, lse);
    SetFacts(sys, {"Temp", "Flow"});
    SetOpps(sys, {"A\tB"});
    sys.NameHeader("h.h");
    sys.NameVar(work);
    // Taken before the rules exist, so that the same lines and positions can be demanded again
    // after DeleteRule.
    Strings before = Lines(sys);
    std::vector<int> pos = {sys.PKnw, sys.POpp, sys.PHead, sys.PVar};

    sys.NameRule("C:\\a.b\\rules.rul");
    Strings after = before;
    // Rules go directly below the two system name lines, whatever sections are already present.
    after.insert(after.begin() + 2, {"Rules", "\tC:\\a.b\\rules.rul"});
    EXPECT_EQ(Lines(sys), after);
    EXPECT_EQ((std::vector<int>{sys.PKnw, sys.POpp, sys.PHead, sys.PVar}),
              (std::vector<int>{pos[0] + 2, pos[1] + 2, pos[2] + 2, pos[3] + 2}));
    // The index name is cut at the first dot of the whole path.
    EXPECT_EQ(sys.RuleSizeName, "C:\\a.siz");

    sys.DeleteRule();
    EXPECT_EQ(Lines(sys), before);
    EXPECT_EQ((std::vector<int>{sys.PKnw, sys.POpp, sys.PHead, sys.PVar}), pos);
    EXPECT_EQ(sys.RuleSizeName, "");
}

TEST_F(SystemTest, RebuildingSectionsPutsTitlesAboveTheirFirstItem) {
    New(sys, lse);
    sys.NameRule("r.rul");
    SetFacts(sys, {"Temp"});
    SetOpps(sys, {"A\tB", "C\tD"});
    sys.NameHeader("h.h");
    // Facts are rebuilt while later sections exist: the three new items replace the old one in
    // place and push the opposites and the header down by two.
    SetFacts(sys, {"Level", "Flow", "Temp"});
    SetOpps(sys, {"E\tF"});
    const Strings want = {"System Name", "\t" + lse, "Rules",         "\tr.rul",
                          "Facts Base",  "\tLevel",  "\tFlow",        "\tTemp",
                          "Opossites",   "\tE\tF",   "System Header", "\th.h"};
    EXPECT_EQ(Lines(sys), want);
    EXPECT_EQ(sys.PKnw, 5);
    EXPECT_EQ(sys.POpp, 9);
    EXPECT_EQ(sys.PHead, 11);
    // Rebuilt empty: the sections go, the header moves up.
    SetFacts(sys, {});
    SetOpps(sys, {});
    EXPECT_EQ(Lines(sys),
              (Strings{"System Name", "\t" + lse, "Rules", "\tr.rul", "System Header", "\th.h"}));
    // -1 marks a section that is not shown.
    EXPECT_EQ(sys.PKnw, -1);
    EXPECT_EQ(sys.POpp, -1);
    EXPECT_EQ(sys.PHead, 5);
}

TEST_F(SystemTest, RemovingFactsAndOpposites) {
    struct Case {
        const char* what;
        bool facts;     // remove from the facts, else from the opposites
        Strings items;  // the section before
        int item;       // item to remove, -1 for the whole section
        Strings left;   // items left
        int shift;      // how far the later sections move
    };
    // Removing the last remaining item takes the title with it, so one item moves later sections
    // by -2, and a whole section of two facts by -3. While items are left, the title stays and the
    // shift is -1.
    const Case cases[] = {
        {"the only fact", true, {"Temp"}, 0, {}, -2},
        {"a middle fact", true, {"Temp", "Flow", "Level"}, 1, {"Temp", "Level"}, -1},
        {"the whole facts section", true, {"Temp", "Flow"}, -1, {}, -3},
        {"the only opposite", false, {"A\tB"}, 0, {}, -2},
        {"the last opposite", false, {"A\tB", "C\tD"}, 1, {"A\tB"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        New(sys, lse);
        // The section not under test keeps one item, so a removal that touches the wrong section
        // changes the list.
        SetFacts(sys, c.facts ? c.items : Strings{"Keep"});
        SetOpps(sys, c.facts ? Strings{"Keep\tIt"} : c.items);
        sys.NameHeader("h.h");
        sys.NameVar(work);
        // References, so the checks after the removal see the new values, while first and the
        // copies below keep the old ones.
        int& pos = c.facts ? sys.PKnw : sys.POpp;
        int& num = c.facts ? sys.DatNum : sys.OppNum;
        const char* title = c.facts ? "Facts Base" : "Opossites";
        int first = pos;
        int head = sys.PHead, var = sys.PVar, opp = sys.POpp;
        Strings want = Lines(sys);
        if (c.item >= 0 && !c.left.empty()) {
            want.erase(want.begin() + first + c.item);
        } else {
            want.erase(want.begin() + first - 1, want.begin() + first + int(c.items.size()));
        }
        // An item is passed as its line in the list, the whole section as -1.
        c.facts ? sys.DeleteKnw(c.item < 0 ? -1 : first + c.item)
                : sys.DeleteOpp(c.item < 0 ? -1 : first + c.item);
        EXPECT_EQ(Lines(sys), want);
        EXPECT_EQ(num, int(c.left.size()));
        EXPECT_EQ(pos, c.left.empty() ? -1 : first);
        if (!c.left.empty()) {
            EXPECT_EQ(sys.hwndList->Text(first - 1), title);
        }
        // In the opposites cases POpp is pos itself and has been checked above.
        if (c.facts) {
            EXPECT_EQ(sys.POpp, opp + c.shift);
        }
        EXPECT_EQ(sys.PHead, head + c.shift);
        EXPECT_EQ(sys.PVar, var + c.shift);
        // KnwBool turns 0 when the facts section is gone; removing opposites must not affect it.
        EXPECT_EQ(sys.KnwBool(), c.facts && c.left.empty() ? 0 : 1);
    }
}

TEST_F(SystemTest, NameVarShowsTheFileNextToTheSystem) {
    New(sys, "untitled.lse");
    sys.NameVar(work);
    sys.NameVar(work);  // shown again, not twice
    // A system name without a directory puts the file in the working directory; with a full path,
    // as below, it stands beside the .lse file.
    EXPECT_EQ(Lines(sys), (Strings{"System Name", "\tuntitled.lse", "System Locar Var",
                                   "\t" + vs::JoinPath(work, "untitled.var")}));
    EXPECT_EQ(sys.VarState, 1);
    EXPECT_EQ(sys.Engmod, 1);
    EXPECT_EQ(sys.VarName, "");  // set by the save

    New(sys, lse);
    sys.NameVar(work);
    EXPECT_EQ(sys.hwndList->Text(3), "\t" + P("sys/plant.var"));
}

// A saved system whose local variables and initial facts lie next to it.
class StoredCopiesTest : public SystemTest {
  protected:
    void SetUp() override {
        // The base set-up must run first, since it creates the directories and sets lse. The
        // system is opened last, when all three files are in place.
        SystemTest::SetUp();
        vs::LseFile f;
        f.VarName = P("sys/plant.var");
        f.InitName = P("sys/plant.ikw");
        Put(lse, vs::EncodeLse(f));
        Put(f.VarName, {'o', 'l', 'd', 'v'});
        Put(f.InitName, {'o', 'l', 'd', 'i'});
        Open(sys, lse);
    }
};

TEST_F(StoredCopiesTest, SavingWithoutANewCopyKeepsTheStoredFiles) {
    const std::pair<const char*, std::function<void(vs::VSSYSTEMS&)>> cases[] = {
        {"no edit", [](vs::VSSYSTEMS&) {}},
        {"vars cancelled",
         [&](vs::VSSYSTEMS& s) {
             // This is what cancelling leaves: GetVarName has moved the stored path to OldVarName,
             // and the dialog hands it back and clears the old name.
             s.GetVarName(work);
             s.VarFile = s.OldVarName;
             s.OldVarName.clear();
         }},
        {"init cancelled",
         [&](vs::VSSYSTEMS& s) {
             s.GetInitName(work);
             s.IKWFile = s.OldInitName;
             s.OldInitName.clear();
         }},
        {"vars copy never written",
         [&](vs::VSSYSTEMS& s) {
             // The dialog is confirmed, but VarCopyWritten is never called, so there is no new
             // version to store.
             s.GetVarName(work);
             s.NameVar(work);
         }},
        {"init copy never written",
         [&](vs::VSSYSTEMS& s) {
             s.GetInitName(work);
             s.InitNew = 1;
         }},
        {"vars closed by the close box",
         [&](vs::VSSYSTEMS& s) {
             // VarFile ends up empty while OldVarName still holds the stored path; the save must
             // fall back on that file.
             s.GetVarName(work);
             s.VarFile.clear();
         }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        // Opening again gives each case the state of the file and not what the previous edit left
        // behind.
        Open(sys, lse);
        edit(sys);
        ASSERT_EQ(sys.SaveSys(), 0);
        // Contents and stored names are both checked, since either could be lost while the other
        // survives.
        EXPECT_EQ(Get(P("sys/plant.var")), (vs::Bytes{'o', 'l', 'd', 'v'}));
        EXPECT_EQ(Get(P("sys/plant.ikw")), (vs::Bytes{'o', 'l', 'd', 'i'}));
        vs::LseFile f = vs::DecodeLse(Get(lse));
        EXPECT_EQ(f.VarName, P("sys/plant.var"));
        EXPECT_EQ(f.InitName, P("sys/plant.ikw"));
        EXPECT_TRUE(rep.shown.empty());
    }
}

// Files under the working copies' names that this system did not write in
// this run (an earlier run, another system of the same base name, or this
// system before it was closed) are neither read as the current version nor
// stored by a save.
TEST_F(StoredCopiesTest, StaleWorkingCopiesNeverReplaceTheStoredFiles) {
    // The two contents differ from each other and from the stored files, so a wrong result shows
    // which file it came from.
    const vs::Bytes staleVar = {'s', 'v'}, staleIkw = {'s', 'i'};
    auto editWithoutWriting = [&](vs::VSSYSTEMS& s) {
        s.GetVarName(work);
        s.NameVar(work);
        s.GetInitName(work);
        s.InitNew = 1;
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"dialogs ended without writing", [&] { editWithoutWriting(sys); }},
        {"written by another system of the same base name",
         [&] {
             // The directory differs but the base name is the same, so both systems use
             // work/temp/plant.var and work/temp/plant.ikw.
             fs::create_directories(root / "other");
             vs::VSSYSTEMS other(rep, host);
             New(other, P("other/plant.lse"));
             EditVars(other, staleVar);
             EditInit(other, staleIkw);
             editWithoutWriting(sys);
         }},
        {"written before this system was closed and opened again",
         [&] {
             EditVars(sys, staleVar);
             EditInit(sys, staleIkw);
             // The copies were this system's own until here; closing it ends that, even though the
             // same file is opened again.
             sys.DestroySys();
             Open(sys, lse);
             editWithoutWriting(sys);
         }},
    };
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        Open(sys, lse);
        Put(P("work/temp/plant.var"), staleVar);
        Put(P("work/temp/plant.ikw"), staleIkw);
        edit();
        EXPECT_EQ(sys.OldVarName, P("sys/plant.var"));  // what the dialogs read
        EXPECT_EQ(sys.OldInitName, P("sys/plant.ikw"));
        ASSERT_EQ(sys.SaveSys(), 0);
        EXPECT_EQ(Get(P("sys/plant.var")), (vs::Bytes{'o', 'l', 'd', 'v'}));
        EXPECT_EQ(Get(P("sys/plant.ikw")), (vs::Bytes{'o', 'l', 'd', 'i'}));
        vs::LseFile f = vs::DecodeLse(Get(lse));
        EXPECT_EQ(f.VarName, P("sys/plant.var"));
        EXPECT_EQ(f.InitName, P("sys/plant.ikw"));
        // Not ours to move or delete.
        EXPECT_EQ(Get(P("work/temp/plant.var")), staleVar);
        EXPECT_EQ(Get(P("work/temp/plant.ikw")), staleIkw);

        // Nor are they taken to a new name by Save As.
        editWithoutWriting(sys);
        // Save As is NameSys, ChangeName and SaveSys, in that order.
        sys.NameSys(P("sys/copy.lse"));
        sys.ChangeName(P("sys/copy.lse"));
        ASSERT_EQ(sys.SaveSys(), 0);
        EXPECT_FALSE(vs::FileExists(P("sys/copy.var")));
        EXPECT_FALSE(vs::FileExists(P("sys/copy.ikw")));
        EXPECT_TRUE(rep.shown.empty());
    }
}

// Cancelled edits hand the stored files back; Save As copies them, and the
// first system keeps its own.
TEST_F(StoredCopiesTest, SaveAsAfterCancelledEditsCopiesTheStoredFiles) {
    sys.GetVarName(work);
    sys.VarFile = sys.OldVarName;
    sys.OldVarName.clear();
    sys.GetInitName(work);
    sys.IKWFile = sys.OldInitName;
    sys.OldInitName.clear();
    const std::string copy = P("sys/copy.lse");
    sys.NameSys(copy);
    sys.ChangeName(copy);
    ASSERT_EQ(sys.SaveSys(), 0);
    EXPECT_EQ(Get(P("sys/copy.var")), (vs::Bytes{'o', 'l', 'd', 'v'}));
    EXPECT_EQ(Get(P("sys/copy.ikw")), (vs::Bytes{'o', 'l', 'd', 'i'}));
    // Stored files are copied to the new name, unlike working copies, which are moved.
    EXPECT_EQ(Get(P("sys/plant.var")), (vs::Bytes{'o', 'l', 'd', 'v'}));
    EXPECT_EQ(Get(P("sys/plant.ikw")), (vs::Bytes{'o', 'l', 'd', 'i'}));
    vs::LseFile f = vs::DecodeLse(Get(copy));
    EXPECT_EQ(f.VarName, P("sys/copy.var"));
    EXPECT_EQ(f.InitName, P("sys/copy.ikw"));
    EXPECT_EQ(sys.hwndList->Text(sys.PVar), "\t" + P("sys/copy.var"));
}

// A copy written before the section was removed is not the current version
// of the section shown again.
TEST_F(StoredCopiesTest, RemovedLocalVarsForgetTheirCopy) {
    EditVars(sys, {'n', 'e', 'w', 'v'});
    sys.DeleteVar();
    sys.GetVarName(work);
    // Nothing is offered as the current version: neither the removed copy nor the file stored
    // beside the system.
    EXPECT_EQ(sys.OldVarName, "");
    EXPECT_FALSE(sys.HasOwnVarCopy());
    sys.NameVar(work);
    ASSERT_EQ(sys.SaveSys(), 0);
    EXPECT_EQ(Get(P("sys/plant.var")), (vs::Bytes{'o', 'l', 'd', 'v'}));
}

TEST_F(StoredCopiesTest, SavingAfterAnEditMovesTheWorkingCopies) {
    EditVars(sys, {'n', 'e', 'w', 'v'});
    EditInit(sys, {'n', 'e', 'w', 'i'});
    // Kept here because a successful save clears both names.
    std::string varCopy = sys.VarFile, ikwCopy = sys.IKWFile;
    EXPECT_EQ(varCopy, P("work/temp/plant.var"));
    EXPECT_EQ(sys.OldVarName, P("sys/plant.var"));
    ASSERT_EQ(sys.SaveSys(), 0);
    EXPECT_EQ(Get(P("sys/plant.var")), (vs::Bytes{'n', 'e', 'w', 'v'}));
    EXPECT_EQ(Get(P("sys/plant.ikw")), (vs::Bytes{'n', 'e', 'w', 'i'}));
    EXPECT_FALSE(vs::FileExists(varCopy));
    EXPECT_FALSE(vs::FileExists(ikwCopy));
    EXPECT_EQ(sys.VarFile, "");
    EXPECT_EQ(sys.IKWFile, "");
    EXPECT_EQ(sys.hwndList->Text(sys.PVar), "\t" + P("sys/plant.var"));
}

TEST_F(SystemTest, UntitledSystemSavedAsStoresItsWorkingCopies) {
    New(sys, "untitled.lse");
    EditVars(sys, {'v'});
    EditInit(sys, {'i'});
    // The working copies keep the untitled name through the renaming below, so the save has to
    // store them under a base name other than their own.
    EXPECT_EQ(sys.VarFile, P("work/temp/untitled.var"));
    sys.NameSys(lse);
    sys.ChangeName(lse);
    ASSERT_EQ(sys.SaveSys(), 0);
    EXPECT_EQ(Lines(sys),
              (Strings{"System Name", "\t" + lse, "System Locar Var", "\t" + P("sys/plant.var")}));
    EXPECT_EQ(Get(P("sys/plant.var")), vs::Bytes{'v'});
    EXPECT_EQ(Get(P("sys/plant.ikw")), vs::Bytes{'i'});
    vs::LseFile f = vs::DecodeLse(Get(lse));
    EXPECT_EQ(f.VarName, P("sys/plant.var"));
    EXPECT_EQ(f.InitName, P("sys/plant.ikw"));
}

// The working copies live on another file system than the system (no plain
// rename possible).
TEST_F(SystemTest, WorkingCopyMovesAcrossFileSystems) {
    struct stat a {
    }, b{};
    fs::path shm = "/dev/shm/vssys_cross";
    // Equal device numbers mean a single file system, where a plain rename would do and the test
    // would prove nothing.
    if (stat("/dev/shm", &a) != 0 || stat(root.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // The directory has a fixed name outside the scratch directory, so remains of a run that
    // stopped early are removed first.
    fs::remove_all(shm);
    fs::create_directories(shm / "temp");
    work = shm.string();
    // An older file is already at the target, so the move must also replace it.
    Put(P("sys/plant.var"), {'o'});
    New(sys, lse);
    EditVars(sys, {'n'});
    ASSERT_EQ(sys.SaveSys(), 0);
    EXPECT_EQ(Get(P("sys/plant.var")), vs::Bytes{'n'});
    EXPECT_FALSE(vs::FileExists(work + "/temp/plant.var"));
    fs::remove_all(shm);
}

TEST_F(SystemTest, FactsMissingFromTheFactsBaseAreNotStored) {
    struct Case {
        const char* what;
        bool baseExists;
        Strings stored;
    };
    const Case cases[] = {{"one fact missing", true, {"Temp", "Level"}},
                          {"no facts base", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The base is not put back, so this case has to stay last.
        if (!c.baseExists) fs::remove(base);
        New(sys, lse);
        SetKnowledge(sys);
        SetFacts(sys, {"Temp", "Gone", "Level"});
        SetOpps(sys, {"A\tB"});
        ASSERT_EQ(sys.SaveSys(), 0);
        vs::Bytes b = Get(lse);
        vs::LseFile f = vs::DecodeLse(b);
        // The count is that of the records written, not of the lines shown: three facts are listed
        // and two or none are stored.
        EXPECT_EQ(f.DatNum, int(c.stored.size()));
        EXPECT_EQ(b.size(), 1797 + 287 * c.stored.size() + 255);
        Strings names;
        for (const auto& d : f.Facts) names.push_back(d.Name);
        EXPECT_EQ(names, c.stored);
        // The opposite follows the last stored fact directly. If the count still said three, its
        // bytes would be read as part of a fact.
        EXPECT_EQ(f.Opposites, Strings{"A\tB"});
    }
}

TEST_F(SystemTest, SystemFileThatCannotBeCreated) {
    Put(P("sys/plant.var"), {'o'});
    std::string missing = P("nodir/plant.lse");
    New(sys, missing);
    EditVars(sys, {'n'});
    std::string copy = sys.VarFile;
    // The system file itself cannot be written, so the save must stop before it gives up the
    // working copy.
    EXPECT_EQ(sys.SaveSys(), -1);
    EXPECT_FALSE(fs::exists(P("nodir")));
    // The working copy stays for a later save.
    EXPECT_EQ(sys.VarFile, copy);
    EXPECT_EQ(Get(copy), vs::Bytes{'n'});
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(rep.shown.empty());
    for (const auto& m : rep.shown) {
        EXPECT_EQ(m.text, "No such file or directory");
        EXPECT_EQ(m.caption, "WARNING");
        EXPECT_EQ(m.kind, vs::kOk | vs::kIconStop);
    }
}

TEST_F(SystemTest, UnreadableSystemFile) {
    std::string missing = P("sys/none.lse");
    sys.NameSys(missing);
    ASSERT_EQ(sys.CreateSys(), 0);
    EXPECT_EQ(sys.OpenSys(missing), -1);
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].text, "Open Error");
    EXPECT_EQ(rep.shown[0].caption, "Open Engine");
    EXPECT_EQ(rep.shown[0].kind, vs::kOk);
    EXPECT_EQ(sys.EngineState, 0);
    // The failed open leaves the two lines of the system name and adds no section.
    EXPECT_EQ(Lines(sys), (Strings{"System Name", "\t" + missing}));
    vs::SystemDoc doc;
    EXPECT_EQ(vs::OpenSystemDoc(missing, doc), -1);
}

// Damaged files open without reading past their bytes; what is shown agrees
// with the counts, and a save makes the file consistent again.
TEST_F(SystemTest, DamagedSystemFiles) {
    // Builds a zeroed header with a facts base name at offset 1530 and the two counts at 1789 and
    // 1793, so that the counts can disagree with the records that follow.
    auto header = [](int32_t dat, int32_t opp) {
        vs::Bytes b(1797, 0);
        vs::PutField(b.data() + 1530, 255, "kb.fac");
        vs::PutI32(b.data() + 1789, dat);
        vs::PutI32(b.data() + 1793, opp);
        return b;
    };
    auto withFacts = [](vs::Bytes b, int n) {
        for (int i = 0; i < n; ++i) {
            vs::ByteWriter w;
            vs::EncodeDat(w, Fact("F" + std::to_string(i), i));
            b.insert(b.end(), w.bytes().begin(), w.bytes().end());
        }
        return b;
    };
    auto withOpps = [](vs::Bytes b, int n) {
        for (int i = 0; i < n; ++i) {
            vs::ByteWriter w;
            w.Field("X" + std::to_string(i), 255);
            b.insert(b.end(), w.bytes().begin(), w.bytes().end());
        }
        return b;
    };
    vs::Bytes cut = header(0, 0);
    // 1000 bytes end inside the fourth name, which spans 765 to 1019, and leave no counts at all.
    cut.resize(1000);
    struct Case {
        const char* what;
        vs::Bytes bytes;
        int facts, opps;
    };
    // The expected numbers are the whole records present, whatever the count says. With INT32_MAX
    // facts and one record, one fact is shown and the opposite announced by the header has no
    // bytes left.
    const Case cases[] = {
        {"empty file", {}, 0, 0},
        {"header cut short", cut, 0, 0},
        {"huge fact count", withFacts(header(INT32_MAX, 1), 1), 1, 0},
        {"fact record cut short", withFacts(header(2, 0), 2), 1, 0},
        {"negative counts", header(-5, -1), 0, 0},
        {"huge opposite count", withOpps(withFacts(header(1, INT32_MAX), 1), 2), 1, 2},
        {"names without terminators", vs::Bytes(1785, 'A'), 0, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        // Two records less 10 bytes are 564, which is one whole record of 287 and 277 bytes of the
        // next.
        if (std::string(c.what) == "fact record cut short") c.bytes.resize(c.bytes.size() - 10);
        Put(lse, c.bytes);
        vs::VSSYSTEMS s(rep, host);
        Open(s, lse);
        EXPECT_EQ(s.DatNum, c.facts);
        EXPECT_EQ(s.OppNum, c.opps);
        // Two lines for the system name, and for each section that is not empty its items plus a
        // title.
        int lines = 2 + (c.facts ? c.facts + 1 : 0) + (c.opps ? c.opps + 1 : 0);
        if (std::string(c.what) == "names without terminators") {
            // A field of 255 bytes yields at most 254 characters.
            EXPECT_EQ(s.KTypeName, std::string(254, 'A'));
            lines += 6;  // rules, header and local variables named by the garbage
        }
        EXPECT_EQ(s.hwndList->Count(), lines);
        EXPECT_EQ(s.TypNum, 0);
        // The document opened without a window holds what the window shows.
        vs::SystemDoc doc;
        ASSERT_EQ(vs::OpenSystemDoc(lse, doc), 0);
        EXPECT_EQ(vs::SystemLines(doc), s.hwndList->All());
        // The base has no F0 or F1, so the save drops those facts. DatNum is therefore compared
        // with the records read back and not with c.facts, while the opposites are all kept.
        s.KnowName = base;
        s.SaveSys();
        vs::LseFile f = vs::DecodeLse(Get(lse));
        EXPECT_EQ(f.DatNum, int(f.Facts.size()));
        EXPECT_EQ(f.OppNum, c.opps);
    }
}

TEST_F(SystemTest, OpeningAfterASystemWithRulesStartsAfresh) {
    New(sys, lse);
    sys.NameRule("r.rul");
    sys.NameHeader("h.h");
    ASSERT_EQ(sys.SaveSys(), 0);
    Open(sys, lse);
    sys.DestroySys();

    std::string other = P("sys/other.lse");
    vs::LseFile f;
    f.Facts = {Fact("Temp", 1)};
    Put(other, vs::EncodeLse(f));
    // Init is left out on purpose here, unlike in Open: closing, creating and opening must by
    // themselves clear the rules and header of the previous system.
    sys.NameSys(other);
    ASSERT_EQ(sys.CreateSys(), 0);
    ASSERT_EQ(sys.OpenSys(other), 0);
    EXPECT_EQ(Lines(sys), (Strings{"System Name", "\t" + other, "Facts Base", "\tTemp"}));
    EXPECT_EQ(sys.RuleState, 0);
    EXPECT_EQ(sys.HeadState, 0);
    sys.DeleteKnw(3);
    EXPECT_EQ(Lines(sys), (Strings{"System Name", "\t" + other}));
}

// Runs the program through the shell and returns its standard output; its exit status is not
// looked at. The arguments are not quoted, so paths must not contain spaces. If it cannot be
// started the result is empty and the caller's comparison fails.
std::string RunVorn(const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(VORN_EXE) + " " + args).c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

TEST_F(SystemTest, VornShowsAndDumpsSystemFiles) {
    New(sys, lse);
    SetKnowledge(sys);
    SetFacts(sys, {"Flow"});
    SetOpps(sys, {"A\tB"});
    ASSERT_EQ(sys.SaveSys(), 0);
    // The program reads the file, so it prints the title as an opened system shows it, not as the
    // commands build it.
    EXPECT_EQ(RunVorn("show " + lse),
              "System Name\n\t" + lse + "\nFacts Base\n\tFlow\nOpposites\n\tA\tB\n");
    // The values are those of Fact("Flow", 2), such as 100.5 * 2 = 201 for sup_limit; lowest and
    // highest were never set and appear as 0. The tab inside an opposite is escaped in the dump.
    std::string dump = RunVorn("dump " + lse);
    for (const char* key :
         {"\"KnowName\": ", "\"TypNum\": 2", "\"DatNum\": 1", "\"OppNum\": 1", "\"Name\": \"Flow\"",
          "\"Description\": \"Flow of the plant\"", "\"KnowType\": \"DETECTION\"",
          "\"Units\": \"bar\"", "\"inf_limit\": -2", "\"sup_limit\": 201", "\"Step\": 0.25",
          "\"lowest\": 0", "\"normal\": 2", "\"highest\": 0", "\"Interval\": 20", "\"Ident\": 2",
          "\"A\\tB\""})
        EXPECT_NE(dump.find(key), std::string::npos) << key << "\n" << dump;
}

}  // namespace
