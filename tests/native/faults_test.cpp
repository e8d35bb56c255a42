// Every save path run with the N-th create, write, flush, rename or remove
// failing, once and from then on, for N = 1, 2, ... until the save no longer
// gets that far. The files a save changes are afterwards all as they were or
// all as a save without fault leaves them; a save that did not complete says
// so to the user, and the working copy it was storing is still there.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "core/disk.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "core/safefile.h"
#include "core/textout.h"
#include "knowledge/ddefile.h"
#include "knowledge/factsbase.h"
#include "knowledge/initfacts.h"
#include "knowledge/knwfiles.h"
#include "knowledge/localvars.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "rules/ruleeditor.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;
using vs::Bytes;
using vs::DiskOp;

namespace {

// What a save is checked by: the files it changes as one (a missing file
// counts as a state of its own), the working copies that must survive a
// failed save, the save itself (true: done) and the messages so far.
struct SaveRun {
    // The table entries fill this struct by position, so the order files, kept, save must stay. An
    // empty second list means there is no working copy to guard, and the later comparison of kept
    // is then between two empty maps.
    std::vector<std::string> files, kept;
    // The closure holds the saving objects through shared pointers, so they outlive the make call
    // that built them. Reporters are held by reference only, so a SaveRun must not outlast the
    // reporter passed to make.
    std::function<bool()> save;
};

using Snapshot = std::map<std::string, std::optional<Bytes>>;

// An absent file becomes nullopt and an empty file an empty Bytes, so the two never compare equal.
// The path is the key, which means two snapshots can only match if they were taken in the same
// directory.
Snapshot Snap(const std::vector<std::string>& paths) {
    Snapshot s;
    for (const auto& p : paths) {
        if (vs::FileExists(p))
            s[p] = ReadBytes(p);
        else
            s[p] = std::nullopt;
    }
    return s;
}

// Searches the work directories as well as dir itself. Only the last part of each path is tested,
// so the name of the scratch directory cannot cause a match.
bool Leftovers(const std::string& dir) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().find(".vs~") != std::string::npos) return true;
    return false;
}

// The names also serve as keys of Tally::byOp and so as property names in the test report. There
// is no default case, so a compiler that warns about unhandled enumerators will point here when
// DiskOp grows.
const char* OpName(DiskOp op) {
    switch (op) {
        case DiskOp::Create:
            return "create";
        case DiskOp::Write:
            return "write";
        case DiskOp::Flush:
            return "flush";
        case DiskOp::Rename:
            return "rename";
        case DiskOp::Remove:
            return "remove";
    }
    return "?";
}

// One save path: builds its old files in dir and the objects that save them.
struct SavePath {
    const char* name;
    // Called anew for every run, because a save may change the state of its objects as well as the
    // files. Whatever it writes to disk happens before a fault is installed.
    std::function<SaveRun(const std::string& dir, vs::ScriptedReporter& rep)> make;
};

// GoogleTest finds this by argument lookup and prints the name of a path; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const SavePath& p, std::ostream* os) {
    *os << p.name;
}

// Installs a fault for the length of a scope. SetDiskFault is given the address of the member, so
// its counters are read through f while the object lives, and the destructor takes the pointer
// back before f is gone.
struct Fault {
    vs::DiskFault f;
    explicit Fault(vs::DiskFault fault) : f(fault) { vs::SetDiskFault(&f); }
    ~Fault() { vs::SetDiskFault(nullptr); }
};

// The outcome of every run for one path, counted for the table.
struct Tally {
    // Each faulted run adds one to runs and one to either kept or done, so runs equals kept plus
    // done. The clean save is not counted.
    int runs = 0, kept = 0, done = 0;
    std::map<std::string, std::pair<int, int>> byOp;  // runs, failed saves
};

// A run directory holding nothing yet.
void Fresh(const std::string& dir) {
    // A directory that does not exist yet is no error for remove_all, so the first run needs no
    // special case. create_directories then makes dir, work and work/temp together.
    fs::remove_all(dir);
    fs::create_directories(dir + "/work/temp");
}

// The files of a path before and after a save without fault, which must
// change them, say nothing and leave no temporary.
void CleanSave(const std::string& dir, const SavePath& path, Snapshot& before, Snapshot& after) {
    Fresh(dir);
    vs::ScriptedReporter rep(vs::Answer::No);
    SaveRun run = path.make(dir, rep);
    // Taken after make, which writes the old files, and before the save that replaces them.
    before = Snap(run.files);
    ASSERT_TRUE(run.save());
    after = Snap(run.files);
    // If both states were equal, a save that did nothing at all would satisfy every later
    // comparison with before or after.
    ASSERT_NE(before, after);
    ASSERT_TRUE(rep.shown.empty());
    ASSERT_FALSE(Leftovers(dir));
}

// For each kind of call, n goes up by one until a run in which no call failed. A save with three
// writes fails at n = 1, 2 and 3; at n = 4 nothing is hit, the save must succeed and the loop
// ends. With always set, the calls after the n-th fail too, which also covers the clean-up a save
// does after its first error.
void Drive(const ScratchDir& scratch, const SavePath& path, Tally& tally) {
    SCOPED_TRACE(path.name);
    // The clean save and all faulted runs share one directory. Paths are snapshot keys and are
    // also stored inside some of the files, such as the .lse, so another directory would make
    // equal results look different.
    const std::string dir = scratch.Path("run");
    Snapshot before, after;
    CleanSave(dir, path, before, after);
    // A fatal assertion returns only from the function it stands in. Without this check the loops
    // would go on and compare against incomplete snapshots.
    if (testing::Test::HasFatalFailure()) return;
    for (DiskOp op : {DiskOp::Create, DiskOp::Write, DiskOp::Flush, DiskOp::Rename, DiskOp::Remove})
        for (bool always : {false, true})
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(n) +
                             (always ? " and on" : " once"));
                // Keeps the loop finite if some call still fails at every n. It also limits a path
                // to 98 calls of one kind, since the run at n = 99 is the last allowed and has to
                // be the one without a failure.
                ASSERT_LT(n, 100);
                Fresh(dir);
                vs::ScriptedReporter rep(vs::Answer::No);
                SaveRun run = path.make(dir, rep);
                // The working copies as they are just before the save, because kept promises only
                // that a failed save leaves them alone.
                Snapshot copies = Snap(run.kept);
                bool ok;
                int failed;
                {
                    // The fault covers save() and nothing else: the disk calls of make are over,
                    // and the files are read after the block. The count is copied out because
                    // fault ends with the block.
                    Fault fault({op, n, always});
                    ok = run.save();
                    failed = fault.f.failed;
                }
                ++tally.runs;
                ++tally.byOp[OpName(op)].first;
                Snapshot now = Snap(run.files);
                if (ok) {
                    ++tally.done;
                    // Also reached when a fault did strike but hit a removal. The files must then
                    // still be the complete new set.
                    EXPECT_EQ(now, after);
                } else {
                    ++tally.kept;
                    ++tally.byOp[OpName(op)].second;
                    // The maps are compared whole, so one file already replaced beside one still
                    // old fails here.
                    EXPECT_EQ(now, before);
                    EXPECT_FALSE(rep.shown.empty()) << "a failed save must be reported";
                    EXPECT_EQ(Snap(run.kept), copies);
                }
                // Only a temporary that could not be removed may stay behind,
                // and only a removal may fail unnoticed.
                if (op != DiskOp::Remove) {
                    EXPECT_FALSE(Leftovers(dir));
                    if (failed > 0) {
                        EXPECT_FALSE(ok);
                    }
                }
                // Nothing was hit, so n lies past the last call of this kind and the save has to
                // behave like the clean one. A kind that the path does not use ends here at n = 1.
                if (failed == 0) {
                    EXPECT_TRUE(ok);
                    break;
                }
            }
}

// ---- the save paths ----

vs::Dat Fact(const std::string& name, int ident) {
    vs::Dat d;
    d.Name = name;
    d.KnowType = "DETECTION";
    d.Ident = ident;
    d.sup_limit = 100;
    return d;
}

// The rules of heat.rul with their index beside them.
std::shared_ptr<vs::RulesState> HeatRules(const std::string& dir) {
    // Sets names only. The caller writes the old files, or leaves them out for a first save.
    // RuleFile has to be set before the index name is derived from it.
    auto st = std::make_shared<vs::RulesState>();
    st->RuleFile = dir + "/heat.rul";
    st->RuleSize = vs::RuleIndexName(st->RuleFile);
    return st;
}

// A system open on boiler.lse with stored local variables and initial
// facts, both edited through their working copies.
struct SystemState {
    vs::ScriptedReporter& rep;
    vs::VectorHost host;
    // Members are built in declaration order, so rep and host must stay above sys, whose
    // constructor receives both.
    vs::VSSYSTEMS sys{rep, host};
    explicit SystemState(vs::ScriptedReporter& r) : rep(r) {}
};

// Writes the old .var, .ikw and .lse, opens the system, puts new contents into both working copies
// and returns the save still to be done. Without saveAs it watches boiler.lse, boiler.var and
// boiler.ikw; with saveAs it watches the same three endings under copy, which this function does
// not write itself.
SaveRun SystemSave(const std::string& dir, vs::ScriptedReporter& rep, bool saveAs) {
    auto st = std::make_shared<SystemState>(rep);
    auto& sys = st->sys;
    const std::string lse = dir + "/boiler.lse", work = dir + "/work";
    WriteBytes(dir + "/boiler.var", vs::EncodeVars({{"old", "int", "1"}}));
    WriteBytes(dir + "/boiler.ikw", vs::EncodeInits({{"Temp", "1", "TRUE"}}));
    {
        vs::LseFile f;
        // The system file names its two companions by full path, so they are written first and
        // found when the system is opened.
        f.VarName = dir + "/boiler.var";
        f.InitName = dir + "/boiler.ikw";
        WriteBytes(lse, vs::EncodeLse(f));
    }
    sys.Init();
    sys.NameSys(lse);
    // EXPECT and not ASSERT, here and in the table below: a fatal assertion expands to a plain
    // return, which does not compile in a function that returns a value.
    EXPECT_EQ(sys.CreateSys(), 0);
    EXPECT_EQ(sys.OpenSys(lse), 0);
    // VarFile is used as the path of the working copy only after this call has been given the work
    // directory. The new contents go in next, and VarCopyWritten follows the write. The initial
    // facts go through the same sequence below.
    sys.GetVarName(work);
    WriteBytes(sys.VarFile, vs::EncodeVars({{"new", "int", "2"}}));
    sys.VarCopyWritten();
    sys.NameVar(work);
    sys.GetInitName(work);
    WriteBytes(sys.IKWFile, vs::EncodeInits({{"Temp", "2", "FALSE"}}));
    sys.InitCopyWritten();
    sys.InitNew = 1;
    std::string target = lse;
    // The new name is given after both copies were edited, so the pending edits have to end up
    // beside copy.lse and not beside the file that was opened.
    if (saveAs) {
        target = dir + "/copy.lse";
        sys.NameSys(target);
        sys.ChangeName(target);
    }
    std::string stem = vs::Stem(target);
    // The working copy paths are copied as strings at this point, so the check still looks at the
    // same files if the save changes VarFile or IKWFile in the object.
    return {{target, stem + ".var", stem + ".ikw"}, {sys.VarFile, sys.IKWFile}, [st] {
                return st->sys.SaveSys() == 0;
            }};
}

struct ProjectState {
    // Declared before pro, whose constructor takes it.
    vs::VectorHost host;
    vs::VSPROJECT pro;
    explicit ProjectState(vs::ScriptedReporter& r) : pro(r, host) {}
};

// Each entry writes its old files directly, brings its objects to the point just before the save
// and returns that save. The names are more than labels: KillPoints picks its paths by how a name
// begins and ends, and the names of the test instances are made from them, so they must stay
// distinct once punctuation has become underscores.
const SavePath kPaths[] = {
    {"project with its results list",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = std::make_shared<ProjectState>(rep);
         auto& pro = st->pro;
         const std::string vrn = dir + "/plant.vrn", aux = dir + "/plant.aux";
         WriteBytes(dir + "/r1.rst", NameFile({"A", "C"}));
         WriteBytes(aux, NameFile({"B"}));
         pro.Init();
         pro.NamePro(vrn);
         EXPECT_EQ(pro.CreatePro(), 0);
         pro.VORNState = 1;
         pro.ResAux = aux;
         pro.NameSys("s1.lse");
         pro.NameRes(dir + "/r1.rst", 1);
         // This save gives plant.vrn its old state and must succeed, since no fault is set yet.
         // The second system and the results copy that follow are what the save under test has to
         // store.
         EXPECT_EQ(pro.SavePro(), 0);
         pro.NameSys("s2.lse");
         pro.GetResName(dir + "/work");
         WriteBytes(pro.ResName, NameFile({"A", "C"}));
         pro.ResCopyWritten();
         return SaveRun{{vrn, aux}, {pro.ResName}, [st] { return st->pro.SavePro() == 0; }};
     }},
    {"system with its working copies",
     [](const std::string& dir, vs::ScriptedReporter& rep) { return SystemSave(dir, rep, false); }},
    {"system saved as a new name with its working copies",
     [](const std::string& dir, vs::ScriptedReporter& rep) { return SystemSave(dir, rep, true); }},
    {"facts base: Add",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto kb = std::make_shared<vs::FactsBase>(rep);
         const std::string fac = dir + "/plant.fac";
         WriteBytes(fac, vs::WriteDats({Fact("Temp", 1)}));
         kb->KnowFileName = fac;
         kb->KTyp = 1;
         kb->Begin();
         return SaveRun{{fac}, {}, [kb] {
                            vs::FactForm f;
                            f.Name = "Flow";
                            f.KnowType = "DETECTION";
                            // Add changes the list and saves it in one call. Every outcome but
                            // Appended counts as a failed save, for which Drive then demands a
                            // message and an unchanged file.
                            return kb->Add(f) == vs::FactsBase::Added::Appended;
                        }};
     }},
    {"facts base: Remove of one of two facts",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto kb = std::make_shared<vs::FactsBase>(rep);
         const std::string fac = dir + "/plant.fac";
         WriteBytes(fac, vs::WriteDats({Fact("Temp", 1), Fact("Flow", 2)}));
         kb->KnowFileName = fac;
         kb->KTyp = 1;
         // Begin comes after the file is written and named, as Remove(0) needs a fact loaded from
         // it.
         kb->Begin();
         return SaveRun{{fac}, {}, [kb] { return kb->Remove(0); }};
     }},
    {"facts base: Remove of the last fact with its types",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto kb = std::make_shared<vs::FactsBase>(rep);
         const std::string fac = dir + "/plant.fac", typ = dir + "/plant.typ";
         WriteBytes(fac, vs::WriteDats({Fact("Temp", 1)}));
         WriteBytes(typ, NameFile({"alarm"}));
         kb->KnowFileName = fac;
         kb->KTyp = 1;
         kb->Begin();
         // Makes sure the types file the object works on is the one watched below. Otherwise a
         // change to it would go unnoticed.
         EXPECT_EQ(kb->KTypeFileName, typ);
         return SaveRun{{fac, typ}, {}, [kb] { return kb->Remove(0); }};
     }},
    {"types, tags and results (name records)",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         const std::string typ = dir + "/plant.typ";
         WriteBytes(typ, NameFile({"alarm"}));
         return SaveRun{{typ}, {}, [typ, &rep] {
                            // WriteNameFile takes no reporter and only returns an error, so the
                            // closure reports it to meet the rule that a failed save says so.
                            int err = vs::WriteNameFile(typ, {"alarm", "trip"});
                            if (err) vs::ReportWriteFail(rep, typ, err);
                            return err == 0;
                        }};
     }},
    {"DDE items",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto dde = std::make_shared<vs::DdeItems>(rep);
         const std::string path = dir + "/plant.dde";
         WriteBytes(path, vs::EncodeDde({"Plant", {{"Temp", "double"}}}));
         dde->DDEFileName = path;
         dde->DDEType = 1;
         dde->Begin();
         dde->Add("Flow", "double");
         // Close answers that a write is due but leaves it to the caller. Asking it here means
         // that only Write itself runs under the fault.
         EXPECT_EQ(dde->Close(false, "Plant"), vs::DdeItems::Closing::Write);
         return SaveRun{{path}, {}, [dde] { return dde->Write(); }};
     }},
    {"local variables (working copy)",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = std::make_shared<SystemState>(rep);
         auto vars = std::make_shared<vs::LocalVars>(st->sys, rep);
         st->sys.Init();
         st->sys.NameSys(dir + "/boiler.lse");
         EXPECT_EQ(st->sys.CreateSys(), 0);
         st->sys.VarName = dir + "/boiler.var";
         WriteBytes(st->sys.VarName, vs::EncodeVars({{"old", "int", "1"}}));
         st->sys.VarState = 1;
         st->sys.GetVarName(dir + "/work");
         vars->Begin();
         vars->Add({"fresh", "int", "2"});  // "new" is a keyword: refused
         std::string work = dir + "/work";
         // Here the working copy is the file being saved, so it is listed under files and not
         // under kept: it may change, but only when Close reports success. The lambda holds st as
         // well because vars was built on st->sys.
         return SaveRun{{st->sys.VarFile, st->sys.VarName}, {}, [st, vars, work] {
                            return vars->Close(work);
                        }};
     }},
    {"initial facts (working copy)",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = std::make_shared<SystemState>(rep);
         auto init = std::make_shared<vs::InitFacts>(st->sys, rep);
         st->sys.Init();
         st->sys.NameSys(dir + "/boiler.lse");
         EXPECT_EQ(st->sys.CreateSys(), 0);
         st->sys.SetFacts({"Temp"});
         st->sys.InitName = dir + "/boiler.ikw";
         WriteBytes(st->sys.InitName, vs::EncodeInits({{"Temp", "1", "TRUE"}}));
         st->sys.InitNew = 1;
         st->sys.GetInitName(dir + "/work");
         init->Begin("");
         EXPECT_EQ(init->Add("Temp", "2", 1), 0);
         return SaveRun{
             {st->sys.IKWFile, st->sys.InitName}, {}, [st, init] { return init->Close(); }};
     }},
    {"rules and index",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = HeatRules(dir);
         WriteText(st->RuleFile, "Rule 1\r\nA\r\nEndRule\r\n");
         {
             vs::MemoryRulesText old("Rule 1\r\nA\r\nEndRule\r\n");
             vs::VectorLines list;
             // The old index comes from a real save of the same text, so the pair on disk matches
             // before the tested save begins.
             EXPECT_EQ(vs::SaveRules(old, list, *st, rep), 0);
         }
         return SaveRun{
             {st->RuleFile, st->RuleSize}, {}, [st, &rep] {
                 vs::MemoryRulesText win("Rule 7\r\nA\r\nEndRule\r\nRule 9\r\nB\r\nEndRule\r\n");
                 vs::VectorLines list;
                 return vs::SaveRules(win, list, *st, rep) == 0;
             }};
     }},
    {"rules and index, renumbered from the file",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = HeatRules(dir);
         // The save gets no text from outside: it starts from this file and replaces it too, so a
         // failure must leave its own source as it was.
         WriteText(st->RuleFile, "Rule 7\r\nA\r\nEndRule\r\nRule 9\r\nB\r\nEndRule\r\n");
         // Not a real index. The comparisons need only its exact bytes to tell the old state from
         // the new one.
         WriteText(st->RuleSize, "old index");
         return SaveRun{{st->RuleFile, st->RuleSize}, {}, [st, &rep] {
                            vs::VectorLines list;
                            return vs::SaveRulesFile(list, *st, rep, nullptr, 16) == 0;
                        }};
     }},
    {"rules and index, first save",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = HeatRules(dir);
         // Nothing was written, so the old state is two absent files. A failed save has to leave
         // neither of them behind, and not just avoid a broken one.
         return SaveRun{{st->RuleFile, st->RuleSize}, {}, [st, &rep] {
                            vs::MemoryRulesText win("Rule 1\r\nA\r\nEndRule\r\n");
                            vs::VectorLines list;
                            return vs::SaveRules(win, list, *st, rep) == 0;
                        }};
     }},
    {"rule index alone (numbering)",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         auto st = std::make_shared<vs::RulesState>();
         st->RuleSize = dir + "/heat.siz";
         WriteText(st->RuleSize, "old index");
         return SaveRun{{st->RuleSize}, {}, [st, &rep] {
                            vs::MemoryRulesText win("Rule 1\r\nA\r\nEndRule\r\n");
                            vs::VectorLines list;
                            vs::ReNumRules(win, list, 1, *st, rep);
                            // The result is judged by the messages alone. A failure that was not
                            // reported would count as done here and then fail the comparison of
                            // the files with the new state.
                            return rep.shown.empty();
                        }};
     }},
    {"Move Rule",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         const std::string path = dir + "/other.rul";
         WriteText(path, "Rule 1\r\nA\r\nEndRule\r\n");
         return SaveRun{{path}, {}, [path, &rep] {
                            return vs::MoveRuleInto(path, "Rule 1\r\nB\r\nEndRule\r\n", rep) == 0;
                        }};
     }},
    {"generated text (TextOut)",
     [](const std::string& dir, vs::ScriptedReporter& rep) {
         const std::string path = dir + "/rules.cpp";
         WriteText(path, "// old\r\n");
         return SaveRun{{path}, {}, [path, &rep] {
                            vs::TextOut out;
                            int err = out.Open(path);
                            if (!err) {
                                out.WriteFile("// new", 1);
                                out.WriteFile(std::string(100000, 'x'), 1);
                                // The WriteFile calls above are not checked one by one, so an
                                // error in any of them has to come out of Commit.
                                err = out.Commit();
                            }
                            // TextOut is given no reporter, so the message is made here.
                            if (err) rep.GetErr(err);
                            return err == 0;
                        }};
     }},
};

class SavePaths : public testing::TestWithParam<SavePath> {};

TEST_P(SavePaths, LeaveOldOrNewFilesWhicheverCallFails) {
    ScratchDir scratch;
    Tally t;
    Drive(scratch, GetParam(), t);
    // Every path has calls to fail and recovers from each of them.
    EXPECT_GT(t.kept, 0);
    RecordProperty("runs", t.runs);
    RecordProperty("failed", t.kept);
    // The value reads runs/failed: 5/4 under write means five runs, four of which ended in a
    // failed save.
    for (const auto& [op, n] : t.byOp)
        RecordProperty(op, std::to_string(n.first) + "/" + std::to_string(n.second));
}

// GoogleTest allows only letters, digits and underscores in these names, so "facts base: Add"
// becomes facts_base__Add. The cast to unsigned char is needed because isalnum is undefined for
// negative values.
INSTANTIATE_TEST_SUITE_P(Faults, SavePaths, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<SavePath>& i) {
                             std::string n;
                             for (const char* c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// A process killed at any call of a save of the rules and their index: the
// next open of the pair (a check, as `vorn check` does) finds them both old or
// both new, and the old content kept aside for the save is gone.
TEST(KillPoints, TheNextOpenOfTheRulesFindsAWholePair) {
    // Has to differ from 0 and 1, the codes the child gives when its save runs to the end, so that
    // the parent can tell a kill from a finished save.
    constexpr int kKilled = 86;
    ScratchDir scratch;
    const std::string dir = scratch.Path("run");
    for (const SavePath& path : kPaths) {
        // A first save has no old content to keep aside (see reliability.md).
        const std::string name = path.name;
        // rfind with position 0 is a prefix test. Two paths pass: the plain one and the one
        // renumbered from the file. "rule index alone" does not begin this way and has no pair to
        // check.
        if (name.rfind("rules and index", 0) != 0 || name.ends_with("first save")) continue;
        SCOPED_TRACE(path.name);
        Snapshot before, after;
        CleanSave(dir, path, before, after);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        int kills = 0;
        for (DiskOp op :
             {DiskOp::Create, DiskOp::Write, DiskOp::Flush, DiskOp::Rename, DiskOp::Remove})
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(OpName(op)) + " " + std::to_string(n));
                ASSERT_LT(n, 100);
                Fresh(dir);
                vs::ScriptedReporter rep(vs::Answer::No);
                SaveRun run = path.make(dir, rep);
                // fork also copies stdio buffers that are not yet written out. Emptying them first
                // keeps the same text from appearing twice.
                std::fflush(nullptr);
                pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // The child works on its own copy of run, but on the same files as the parent.
                    // The fault with an exit code ends the process at the n-th call instead of
                    // making that call return an error.
                    vs::DiskFault f{op, n};
                    f.exitCode = kKilled;
                    vs::SetDiskFault(&f);
                    // _Exit runs no destructors and no exit handlers, so the child cannot carry on
                    // into the rest of the test or tear down what the parent still uses.
                    std::_Exit(run.save() ? 0 : 1);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status));
                // The child got through without reaching an n-th call, so its save must have
                // succeeded and this kind of call is finished.
                if (WEXITSTATUS(status) != kKilled) {
                    EXPECT_EQ(WEXITSTATUS(status), 0);
                    break;
                }
                ++kills;
                struct : vs::CheckSink {
                    void Add(const vs::Finding&) override {}
                } sink;
                vs::CheckProgress progress;
                // Run for what opening the pair does to the files; the findings are dropped by
                // sink. files[0] must be the rules and files[1] the index, the order in which both
                // selected paths list them.
                vs::CheckRules(run.files[0], run.files[1], sink, progress, {});
                Snapshot now = Snap(run.files);
                // New rules beside an old index equal neither map, so a mixed pair fails.
                EXPECT_TRUE(now == before || now == after);
                for (const auto& e : fs::directory_iterator(dir))
                    EXPECT_FALSE(e.path().string().ends_with(".old")) << e.path();
            }
        // Guards against a test that passes without testing: if the fault never struck, each loop
        // would end at n = 1 and nothing above would be checked.
        EXPECT_GE(kills, 10);
    }
}

// The seam itself: the N-th call of a kind only, or every one from then on.
TEST(DiskFault, CountsCallsOfItsOwnKind) {
    struct Case {
        bool always;
        std::vector<int> fails;  // which of five writes fail
    } cases[] = {{false, {0, 0, 1, 0, 0}}, {true, {0, 0, 1, 1, 1}}};
    ScratchDir d;
    for (const auto& c : cases) {
        // Opened with plain fopen and before the fault is set, so only the DiskWrite calls below
        // are counted.
        FILE* f = std::fopen(d.Path("x").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::vector<int> got;
        {
            // Strikes at the third write; the last field is the error that a failing call returns.
            // The loop below turns each result into 1 for ENOSPC and 0 for anything else.
            Fault fault({DiskOp::Write, 3, c.always, ENOSPC});
            EXPECT_EQ(vs::DiskRemove(d.Path("none")), 0);  // another kind: not counted
            for (int i = 0; i < 5; ++i) got.push_back(vs::DiskWrite(f, "a", 1) == ENOSPC);
            // Calls after the fault has struck are still counted.
            EXPECT_EQ(fault.f.seen, 5);
        }
        std::fclose(f);
        EXPECT_EQ(got, c.fails);
    }
}

}  // namespace
