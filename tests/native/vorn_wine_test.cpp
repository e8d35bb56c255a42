// `vorn check` and `vorn show` on a project that the workbench saved under
// Wine (tests/win32/vorn_saved_test.cpp leaves it in the win64 build): the
// stored paths name drive Z:, and the lines are the workbench's own. Skipped
// until the Win32 suite has run; scripts/test.sh runs it after that suite.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "scratch_dir.h"

namespace {

std::string Text(const std::string& path) {
    vs::Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

struct Outcome {
    int code;
    std::string out, err;
};

Outcome RunVorn(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = std::string("'") + VORN_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Text(out), Text(err)};
}

std::string WinePath(std::string unix) {
    for (char& c : unix)
        if (c == '/') c = '\\';
    return "Z:" + unix;
}

TEST(VornWine, CheckAndShowGiveTheWorkbenchsLines) {
    const std::string saved = VS_WINE_SAVED;
    if (!std::filesystem::exists(saved + "/debug.lines")) {
        ASSERT_EQ(std::getenv("VS_WINE_REQUIRED"), nullptr) << "nothing saved in " << saved;
        GTEST_SKIP() << "no project saved by the workbench under Wine in " << saved;
    }
    ScratchDir d;
    const std::string vrn = WinePath(saved + "/plant.vrn"), lse = WinePath(saved + "/boiler.lse");

    // The project file as stored names its system by its Wine path.
    Outcome r = RunVorn(d, "dump '" + saved + "/plant.vrn'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"Z:\\\\"), std::string::npos) << r.out;

    r = RunVorn(d, "check '" + saved + "/plant.vrn'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Text(saved + "/debug.lines"));

    r = RunVorn(d, "show '" + vrn + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Text(saved + "/project.lines"));

    r = RunVorn(d, "show '" + lse + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, Text(saved + "/system.lines"));

    // Every file the workbench wrote there comes back byte for byte.
    for (const char* name : {"plant.vrn", "boiler.lse", "boiler.siz"}) {
        SCOPED_TRACE(name);
        std::string copy = d.Path(std::string("copy_") + name);
        r = RunVorn(d, "dump '" + saved + "/" + name + "'");
        ASSERT_EQ(r.code, 0);
        WriteText(d.Path("j.json"), r.out);
        EXPECT_EQ(RunVorn(d, "load '" + d.Path("j.json") + "' '" + copy + "'").code, 0);
        EXPECT_EQ(ReadBytes(copy), ReadBytes(saved + "/" + name));
    }
}

}  // namespace
