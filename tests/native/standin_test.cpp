// The bcc32 and brc32 stand-ins under tools/, run directly on the lines that
// the compiler driver builds (a Z: drive path is the Unix path itself).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/commandlines.h"
#include "scratch_dir.h"

namespace {

// Turns a Unix path into the Z: form that driver lines carry: "/tmp/a" becomes "Z:\tmp\a". The
// path is taken by value, so the caller's string keeps its slashes.
std::string ZPath(std::string p) {
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// Put returns and a tool started next reads the whole text.
void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// How one script run ended: its exit status, or -1 if the shell did not exit normally, and its
// standard output and error mixed in one text.
struct ToolRun {
    int status;
    std::string out;
};

// The tool word of a driver line replaced by the script, in dir, with env
// before it.
ToolRun Tool(const std::string& dir, const std::string& line, const std::string& script,
             const std::string& env = "") {
    // The redirection is opened after the cd, so dir has to be an absolute path. Each run in the
    // same dir overwrites the last output.
    std::string out = dir + "/tool.out";
    // env stands unquoted so that the shell reads NAME='value' as an assignment, which holds for
    // this one bash command.
    std::string cmd = "cd '" + dir + "' && " + env + " bash '" VS_TOOLS_DIR "/" + script + "'";
    std::vector<std::string> words = vs::SplitDriverLine(line);
    // Word 0 is the tool's name, which the script replaces. Single quotes keep the backslashes of
    // Z: paths from the shell; a word must not hold a single quote itself.
    for (size_t i = 1; i < words.size(); ++i) cmd += " '" + words[i] + "'";
    cmd += " >'" + out + "' 2>&1";
    int st = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code: on Linux an exit with 1 comes back as
    // 256, which WEXITSTATUS turns into 1.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Slurp(out)};
}

class StandIn : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"vorn", "proj", "inc"})
            std::filesystem::create_directories(scratch.Path(d));
        // Windows finds files whatever their case: "Vars.CPP" for vars.cpp.
        Put(V("apivorn.cpp"), "#include \"shell.h\"\nint Vars();\nint main() { return Vars(); }\n");
        Put(V("Vars.CPP"), "int Vars() { return 0; }\n");
        // Each unit defines a function of its own name, such as utils_unit, so the objects link
        // together without duplicate symbols.
        for (const char* n : {"dfactres", "inf_eng", "system", "datafact", "numeric", "utils"})
            Put(V(n) + ".cpp", std::string("int ") + n + "_unit() { return 0; }\n");
        Put(V("shell.h"), "#pragma once\n");
        Put(V("apivorn.rc"),
            "#include \"ids.h\"\nM MENU\nBEGIN\n MENUITEM \"&Run\", ID_RUN\nEND\n");
        // ID_RUN is defined only here, outside the directory of apivorn.rc, so the resource script
        // depends on the include path to find it.
        Put(scratch.Path("inc/ids.h"), "#define ID_RUN 101\n");
        Put(P("tinyR.cpp"), "int tinyR_unit() { return 0; }\n");
        Put(P("ddecom.cpp"), "int ddecom_unit() { return 0; }\n");
    }
    std::string V(const std::string& n) const { return scratch.Path("vorn/" + n); }
    std::string P(const std::string& n) const { return scratch.Path("proj/" + n); }
    // Every directory is handed over in Z: form, so the planned lines hold paths that the scripts
    // must map back to Unix ones.
    vs::DriverPlan Plan() const {
        return vs::PlanDriver("vornbcc apivorn apivorn.rc tinyR.cpp ddecom.cpp " +
                              ZPath(scratch.Path("vorn")) + " " + ZPath(scratch.Path("proj")) +
                              " " + ZPath(scratch.Path("inc")) + " Z:\\tools " +
                              ZPath(scratch.str()));
    }

    ScratchDir scratch;
};

TEST_F(StandIn, TheDriversLinesBuildTheProgramAndBindItsResources) {
    vs::DriverPlan plan = Plan();
    ASSERT_EQ(plan.refusal, "");
    ToolRun cc = Tool(P(""), plan.compilerLine, "bcc32.sh");
    EXPECT_EQ(cc.status, 0) << cc.out;
    EXPECT_NE(cc.out.find("apitiny.exe linked"), std::string::npos) << cc.out;
    EXPECT_TRUE(std::filesystem::exists(P("apitiny.exe")));
    EXPECT_TRUE(std::filesystem::exists(P("ddecom.obj")));
    EXPECT_EQ(cc.out.find("shell.h:"), std::string::npos) << "headers are not compiled";
    // Nothing has been built in this fresh directory yet, so no object can be reported as kept.
    EXPECT_EQ(cc.out.find("kept "), std::string::npos) << cc.out;

    // The runtime's objects are kept beside it: the next build compiles the
    // project's sources alone, until a file that a runtime source reads changes.
    cc = Tool(P(""), plan.compilerLine, "bcc32.sh");
    EXPECT_EQ(cc.status, 0) << cc.out;
    for (const char* n : {"apivorn", "Vars", "inf_eng", "utils"})
        EXPECT_NE(cc.out.find("kept " + V("vornobj/") + n + "-"), std::string::npos) << n << cc.out;
    EXPECT_EQ(cc.out.find("kept " + P("")), std::string::npos) << cc.out;
    // Of the two sources checked below, apivorn.cpp includes shell.h and Vars.CPP does not. So the
    // first must lose its kept object while the second keeps it.
    Put(V("shell.h"), "#pragma once\nint Changed();\n");
    cc = Tool(P(""), plan.compilerLine, "bcc32.sh");
    EXPECT_EQ(cc.status, 0) << cc.out;
    EXPECT_EQ(cc.out.find("kept " + V("vornobj/apivorn-")), std::string::npos) << cc.out;
    EXPECT_NE(cc.out.find("kept " + V("vornobj/Vars-")), std::string::npos) << cc.out;

    // This has to follow the compiler runs: the resources are bound into the apitiny.exe that they
    // linked.
    ToolRun rc = Tool(P(""), plan.resourceLine, "brc32.sh");
    EXPECT_EQ(rc.status, 0) << rc.out;
    EXPECT_NE(rc.out.find("resources bound into apitiny.exe"), std::string::npos) << rc.out;
}

// Each case runs one script on a line it must reject with status 1 and a message. No case compiles
// the project first, which is what makes the plan's own resource line fail here.
TEST_F(StandIn, FailuresEndNonZeroAndSayWhy) {
    vs::DriverPlan plan = Plan();
    struct Case {
        const char* name;
        std::string line, script, says;
    } cases[] = {
        {"a source that is missing", "bcc32 -v -IZ:\\nowhere Z:\\nowhere\\gone.cpp", "bcc32.sh",
         "Error: source file Z:\\nowhere\\gone.cpp not found"},
        {"a program bcc32 did not link", plan.resourceLine, "brc32.sh",
         "was not linked by the bcc32 stand-in"},
        {"a script that is missing", "brc32 -v Z:\\nowhere\\x.rc -feapitiny", "brc32.sh",
         "Error: resource script Z:\\nowhere\\x.rc not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = Tool(P(""), c.line, c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(P("apitiny.exe")));
}

// A linker killed while it writes the program leaves no program: the link
// goes to a temporary, moved into place only once whole.
TEST_F(StandIn, ALinkerKilledHalfwayLeavesNoProgram) {
    // A compiler that works until the link. With -c among its arguments it hands over to the real
    // cross compiler; otherwise it writes "cut" to the file after -o and kills itself with signal
    // 9, which leaves a partial output behind.
    const std::string cxx = scratch.Path("killed-link.sh");
    Put(cxx,
        "#!/bin/sh\n"
        "for a; do [ \"$a\" = -c ] && exec x86_64-w64-mingw32-g++-posix \"$@\"; done\n"
        "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && printf cut >\"$2\"; shift; done\n"
        "kill -9 $$\n");
    std::filesystem::permissions(cxx, std::filesystem::perms::owner_all);
    ToolRun cc = Tool(P(""), Plan().compilerLine, "bcc32.sh", "VS_STANDIN_CXX='" + cxx + "'");
    EXPECT_EQ(cc.status, 1) << cc.out;
    EXPECT_NE(cc.out.find("bcc32: link failed"), std::string::npos) << cc.out;
    // rfind with position 0 matches only at the start of a name: "apitiny.exe" would give 0 and
    // fail, "tinyR.obj" gives npos. Partial files whose names begin with the program's are caught
    // too.
    for (const auto& e : std::filesystem::directory_iterator(P("")))
        EXPECT_EQ(e.path().filename().string().rfind("apitiny", 0), std::string::npos) << e.path();
}

TEST_F(StandIn, CompilerErrorsComeOnStandardOutput) {
    // Overwrites the fixture's valid source with one that uses an undeclared name, so the compile
    // step fails before any link.
    Put(P("tinyR.cpp"), "int tinyR_unit() { return missing_name; }\n");
    ToolRun cc = Tool(
        P(""), "bcc32 -W -x -eapitiny -n" + ZPath(P("")) + " " + ZPath(P("tinyR.cpp")), "bcc32.sh");
    EXPECT_EQ(cc.status, 1);
    EXPECT_NE(cc.out.find("missing_name"), std::string::npos) << cc.out;
    EXPECT_NE(cc.out.find("bcc32: compilation failed, nothing linked"), std::string::npos);
}

}  // namespace
