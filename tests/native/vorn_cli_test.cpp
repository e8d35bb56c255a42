// `vorn show` and `vorn dump` run as a separate program on files built here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "core/fixed.h"
#include "scratch_dir.h"

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    vs::Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

Outcome RunVorn(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = std::string("'") + VORN_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ReadText(out), ReadText(err)};
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// A project with every section; slot 3 holds an old name above the count.
vs::Bytes PlantVrn() {
    vs::Bytes b(4096 + 2 * 255, 0);
    auto text = [&](size_t at, const char* s) { vs::PutField(&b[at], vs::kPathField, s); };
    text(0, "C:\\work\\main.cpp");
    text(255 + 255, "C:\\work\\boiler.lse");
    text(255 + 2 * 255, "C:\\work\\pump.lse");
    text(255 + 3 * 255, "C:\\work\\old.lse");
    text(2550 + 255, "C:\\work\\ext.cpp");
    text(3570, "C:\\work\\items.dde");
    text(3825, "C:\\work\\plant.aux");
    vs::PutI32(&b[4080], 2);
    vs::PutI32(&b[4084], 1);
    vs::PutI32(&b[4088], 2);
    vs::PutI32(&b[4092], 25);
    text(4096, "C:\\work\\alarms.rst");
    text(4096 + 255, "C:\\work\\caf\xE9.rst");
    return b;
}

}  // namespace

TEST(VornCli, ShowListsTheProjectWindow) {
    ScratchDir d;
    std::string vrn = d.Path("plant.vrn");
    WriteBytes(vrn, PlantVrn());
    Outcome r = RunVorn(d, "show " + Quoted(vrn));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "VORNName\n"
              "\t" +
                  vrn +
                  "\n"
                  "Main\n"
                  "\tC:\\work\\main.cpp\n"
                  "Systems\n"
                  "\tC:\\work\\boiler.lse\n"
                  "\tC:\\work\\pump.lse\n"
                  "Extern\n"
                  "\tC:\\work\\ext.cpp\n"
                  "DDE\n"
                  "\tC:\\work\\items.dde\n"
                  "Results\n"
                  "\tC:\\work\\alarms.rst\n"
                  "\tC:\\work\\caf\xE9.rst\n");
}

TEST(VornCli, DumpWritesTheFileAsStored) {
    ScratchDir d;
    std::string vrn = d.Path("PLANT.VRN");
    WriteBytes(vrn, PlantVrn());
    Outcome r = RunVorn(d, "dump " + Quoted(vrn));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, R"({
  "MainName": "C:\\work\\main.cpp",
  "EngineNames": [
    "",
    "C:\\work\\boiler.lse",
    "C:\\work\\pump.lse",
    "C:\\work\\old.lse",
    "",
    "",
    "",
    "",
    ""
  ],
  "ExternFiles": [
    "",
    "C:\\work\\ext.cpp",
    "",
    ""
  ],
  "DDEName": "C:\\work\\items.dde",
  "ResAux": "C:\\work\\plant.aux",
  "EngNum": 2,
  "ExtNum": 1,
  "ResNum": 2,
  "DatHisLen": 25,
  "Results": [
    "C:\\work\\alarms.rst",
    "C:\\work\\caf\u00e9.rst"
  ]
}
)");

    std::string aux = d.Path("plant.aux");
    vs::Bytes names = NameFile({"Alarm", "Fr\xEDo"});
    names.resize(names.size() + 20, 'x');  // a partial record is no name
    WriteBytes(aux, names);
    r = RunVorn(d, "dump " + Quoted(aux));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\n  \"Names\": [\n    \"Alarm\",\n    \"Fr\\u00edo\"\n  ]\n}\n");

    WriteBytes(aux, {});
    r = RunVorn(d, "dump " + Quoted(aux));
    EXPECT_EQ(r.out, "{\n  \"Names\": []\n}\n");
}

TEST(VornCli, FailuresGiveOneLineOnStandardError) {
    ScratchDir d;
    WriteText(d.Path("notes.txt"), "x");
    struct Case {
        std::string args;
        int code;
        std::string start;  // of the one line
    } cases[] = {
        {"show " + d.Path("missing.vrn"), 1, "vorn: " + d.Path("missing.vrn") + ": Open Error\n"},
        {"dump " + d.Path("missing.vrn"), 1,
         "vorn: " + d.Path("missing.vrn") + ": No such file or directory\n"},
        {"dump " + d.Path("notes.txt"), 1, "vorn: " + d.Path("notes.txt") + ": "},
        {"show", 2, "vorn: usage: "},
        {"dump a.vrn b.vrn", 2, "vorn: usage: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = RunVorn(d, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
    }
}

// Output that cannot be written is a failure, not a success.
TEST(VornCli, UnwritableOutputFails) {
    ScratchDir d;
    std::string vrn = d.Path("p.vrn");
    WriteBytes(vrn, PlantVrn());
    for (const char* cmd : {"show", "dump"}) {
        SCOPED_TRACE(cmd);
        std::string line = std::string("'") + VORN_EXE + "' " + cmd + " " + Quoted(vrn) +
                           " >/dev/full 2>'" + d.Path("err.txt") + "'";
        int st = std::system(line.c_str());
        EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1);
        EXPECT_NE(ReadText(d.Path("err.txt")).find("cannot write the output"), std::string::npos);
    }
}
