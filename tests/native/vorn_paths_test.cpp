// Paths the workbench stored under Wine ("Z:\home\...") opened by `vorn` on
// Linux through its drive map; the lines keep the paths as stored.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/hostpath.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/renumber.h"
#include "scratch_dir.h"

namespace {

// The drive's directory takes the place of the letter and colon, and backslashes become slashes.
// With C: at /srv/c/, "C:\VORN\plant.lse" gives /srv/c/VORN/plant.lse: the directory's trailing
// slash is not doubled, and "C:plant.lse" gets one although it has none itself.
TEST(DriveMap, DrivePathsUnderTheirDirectories) {
    vs::DriveMap m = vs::WineDrives();
    ASSERT_TRUE(vs::AddDrive(m, "c:=/srv/c/"));
    ASSERT_TRUE(vs::AddDrive(m, "D:=relative"));
    // `mapped` is false just for a letter without a directory, and `out` then holds the path as
    // given, backslashes included. A path without a drive letter counts as mapped and has its
    // separators turned; "1:\x" is such a path, since a digit is no drive letter.
    struct Case {
        const char* in;
        bool mapped;
        const char* out;
    } cases[] = {
        {"Z:\\home\\ann\\p.vrn", true, "/home/ann/p.vrn"},
        {"z:/home/ann/p.vrn", true, "/home/ann/p.vrn"},
        {"Z:\\", true, "/"},
        {"Z:", true, "/"},
        {"C:\\VORN\\plant.lse", true, "/srv/c/VORN/plant.lse"},
        {"C:plant.lse", true, "/srv/c/plant.lse"},
        {"D:\\a", true, "relative/a"},
        {"E:\\x\\y.lse", false, "E:\\x\\y.lse"},
        {"\\home\\ann\\p.vrn", true, "/home/ann/p.vrn"},
        {"sub\\p.vrn", true, "sub/p.vrn"},
        {"/already/native", true, "/already/native"},
        {"", true, ""},
        {"1:\\x", true, "1:/x"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(vs::MapDrivePath(c.in, m, out), c.mapped) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }

    std::string bad;
    // The empty entry between the two semicolons is skipped, and the blank in "/f g" belongs to
    // the directory.
    EXPECT_TRUE(vs::AddDrives(m, "E:=/e;;F:=/f g", &bad));
    EXPECT_EQ(m.dir['F' - 'A'], "/f g");
    for (const char* list : {"E=/e", "E:/e", "EE:=/e", "E:=", "E:=/e;X"}) {
        vs::DriveMap n;
        EXPECT_FALSE(vs::AddDrives(n, list, &bad)) << list;
    }
    // The last list fails on its second entry, so `bad` holds that entry alone and not the whole
    // list.
    EXPECT_EQ(bad, "X");
}

TEST(DriveMap, OnlyInstalledMapsChangePaths) {
    EXPECT_EQ(vs::HostPath("Z:\\a\\b"), "Z:\\a\\b");
    vs::DriveMap m = vs::WineDrives();
    // HostPath takes no map, so it depends on the one installed here; without one, paths come back
    // as they are.
    vs::UseDriveMap(&m);
    EXPECT_EQ(vs::HostPath("Z:\\a\\b"), "/a/b");
    EXPECT_EQ(vs::HostPath("Q:\\a"), "Q:\\a");
    EXPECT_EQ(vs::HostPath("q:\\a"), "q:\\a");
    EXPECT_EQ(vs::HostPath("Q:\\a"), "Q:\\a");
    // Each unmapped path is noted once per spelling, in order of first use: "Q:\a" was asked for
    // twice but is listed once, and "q:\a" stands apart.
    EXPECT_EQ(vs::UnmappedPaths(), (std::vector<std::string>{"Q:\\a", "q:\\a"}));
    // Taking the map out also leaves the list of unmapped paths empty, so nothing carries over to
    // later tests.
    vs::UseDriveMap(nullptr);
    EXPECT_EQ(vs::HostPath("Z:\\a\\b"), "Z:\\a\\b");
    EXPECT_TRUE(vs::UnmappedPaths().empty());
}

struct Outcome {
    int code;
    std::string out, err;
};

// The shell starts in the scratch directory, so a bare p.vrn is found there. `env` stands before
// the program as assignments for that one run. Both `env` and `args` reach the shell unquoted, so
// callers quote their own values.
Outcome RunVorn(const ScratchDir& d, const std::string& args, const std::string& env = "") {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = "cd '" + d.str() + "' && " + env + " '" + VORN_EXE + "' " + args + " >'" +
                      out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    vs::Bytes o = ReadBytes(out), e = ReadBytes(err);
    // -1 lies outside the exit codes 0 to 255, so a run that did not exit normally cannot pass for
    // one of them.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, std::string(o.begin(), o.end()),
            std::string(e.begin(), e.end())};
}

// The path as Wine shows a native one: Z: and backslashes.
std::string Wine(const std::string& native) {
    std::string s = "Z:" + native;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// A project whose paths all name a drive: `drive` + "\" + name.
void WriteWindowsProject(const ScratchDir& d, const std::string& drive) {
    vs::LseFile s;
    s.RuleName = drive + "\\boiler.rul";
    s.RuleSizeName = drive + "\\boiler.siz";
    s.Opposites = {"hot\tcold"};
    WriteBytes(d.Path("boiler.lse"), vs::EncodeLse(s));
    const std::string rules = "Rule 1\r\nThen\r\nEndRule\r\n";
    // The files are written under native names while the project and system store drive names, so
    // vorn has to go through the drive map to find them.
    WriteText(d.Path("boiler.rul"), rules);
    vs::MemoryRulesText win(rules);
    vs::VectorLines list;
    vs::RulesState st;
    st.RuleSize = d.Path("boiler.siz");
    vs::ScriptedReporter rep;
    vs::ReNumRules(win, list, 1, st, rep);
    // The list has hot but not cold, and the system pairs the two as opposites; that is the source
    // of the "Opposite Result not defined - cold" line.
    WriteBytes(d.Path("p.aux"), NameFile({"hot"}));

    vs::VrnFile f;
    // Counting up first puts the system in slot 1, since slot 0 stays empty.
    f.EngineNames[++f.EngNum] = drive + "\\boiler.lse";
    f.ResAux = drive + "\\p.aux";
    WriteBytes(d.Path("p.vrn"), vs::EncodeVrn(f));
}

TEST(VornPaths, CheckAndShowReachTheFilesThroughTheDriveMap) {
    ScratchDir d;
    for (const auto& [drive, how] : std::vector<std::pair<std::string, std::string>>{
             {Wine(d.str()), ""},
             {"Q:", "--drive Q:=" + d.str()},
             {"r:", "VORN_DRIVES='C:=/nowhere;R:=" + d.str() + "/'"},
         }) {
        SCOPED_TRACE(drive + " " + how);
        WriteWindowsProject(d, drive);
        // A setting that begins with VORN_DRIVES goes before the program, any other goes before
        // the command as an option.
        bool env = how.rfind("VORN_DRIVES", 0) == 0;
        Outcome r = RunVorn(d, (env ? "" : how + " ") + "check p.vrn", env ? how : "");
        // Findings in the project give 1 with nothing on stderr; a file that cannot be reached
        // gives 2, as AnUnmappedDriveIsNamed shows.
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "Opposite Result not defined - cold\n" + drive +
                             "\\boiler.rul\n"
                             "Rule 1 : Line :1 : There are Then whithout any kind of If\n"
                             "Rule 1 : Line :2 : Secon Debug:\n");
        EXPECT_EQ(r.err, "");

        // The project is named through Z: in all three rounds, so Z: must stay mapped beside the
        // drives added by option or variable.
        r = RunVorn(d, (env ? "" : how + " ") + "show '" + Wine(d.Path("p.vrn")) + "'",
                    env ? how : "");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "VORNName\n\t" + Wine(d.Path("p.vrn")) + "\nSystems\n\t" + drive +
                             "\\boiler.lse\n");

        // The option also stands after the command.
        if (!env && !how.empty()) {
            EXPECT_EQ(RunVorn(d, "show p.vrn " + how).code, 0);
        }
    }
}

TEST(VornPaths, AnUnmappedDriveIsNamed) {
    ScratchDir d;
    WriteWindowsProject(d, "K:");
    Outcome r = RunVorn(d, "check p.vrn");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "vorn: K:\\boiler.lse: Open System Error\n"
              "vorn: K:\\p.aux: drive K: is not mapped (--drive K:=DIR or VORN_DRIVES)\n"
              "vorn: K:\\boiler.lse: drive K: is not mapped (--drive K:=DIR or VORN_DRIVES)\n");

    // These lack ":=", lack "=", or have two letters before the colon; each stops the run with 2
    // before the project is checked.
    for (const char* bad : {"--drive K", "--drive K:/x", "--drive 'KK:=/'"}) {
        r = RunVorn(d, std::string(bad) + " check p.vrn");
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("is not X:=DIR"), std::string::npos) << r.err;
    }
    r = RunVorn(d, "check p.vrn", "VORN_DRIVES=nonsense");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "vorn: VORN_DRIVES: 'nonsense' is not X:=DIR\n");
}

}  // namespace
