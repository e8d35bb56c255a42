// `vorn show` and `vorn dump` run as a separate program on files built here.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/fixed.h"
#include "rules/rulesfile.h"
#include "scratch_dir.h"

namespace {

// code is the exit status, or -1 when the command did not exit normally; out and err hold the
// whole streams, byte for byte.
struct Outcome {
    int code;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    vs::Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// The command goes through the shell with args pasted in as they are, so a caller must quote its
// paths and may add a redirection of its own, such as the < that feeds load. Both streams land in
// fixed files in the scratch directory, which the next call overwrites and which count as files
// there.
Outcome RunVorn(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = std::string("'") + VORN_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    // WEXITSTATUS means something only after a normal exit. A death by signal or a system() that
    // could not start a child gives -1, which no test here expects.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ReadText(out), ReadText(err)};
}

// Wraps a path for the shell so that blanks survive. A single quote inside the path is not
// escaped, so the path must not hold one.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// A project with every section; slot 3 holds an old name above the count.
vs::Bytes PlantVrn() {
    // The head takes 4096 bytes: 16 path fields of 255 bytes end at 4080, and four 32-bit integers
    // fill the rest. The two result paths follow as records of 255 bytes, so their count at 4088
    // must agree with the size of the buffer.
    vs::Bytes b(4096 + 2 * 255, 0);
    auto text = [&](size_t at, const char* s) { vs::PutField(&b[at], vs::kPathField, s); };
    text(0, "C:\\work\\main.cpp");
    // Engine slot n lies at 255 + n * 255, so slot 1 is at 510. Slot 0 stays empty, as it does in
    // the extern list that starts at 2550.
    text(255 + 255, "C:\\work\\boiler.lse");
    text(255 + 2 * 255, "C:\\work\\pump.lse");
    text(255 + 3 * 255, "C:\\work\\old.lse");
    text(2550 + 255, "C:\\work\\ext.cpp");
    text(3570, "C:\\work\\items.dde");
    text(3825, "C:\\work\\plant.aux");
    // In order: EngNum, ExtNum, ResNum and DatHisLen, as the dump names them. EngNum 2 covers
    // slots 1 and 2 and leaves slot 3 beyond the count.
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
    // The lists stop at the stored counts, so old.lse in slot 3 is absent, and the empty slot 0
    // gives no line. The ResAux path is not shown either.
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
    // Unlike show, the dump gives the nine engine and four extern slots whatever the counts say,
    // so old.lse appears. That is what lets load rebuild the same bytes.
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
    std::filesystem::create_directories(d.Path("dir.rul"));
    // Status 1 stands for a file that could not be used and 2 for a wrong command line. Where
    // start ends in a newline it covers the complete message; otherwise the rest is left open.
    struct Case {
        std::string args;
        int code;
        std::string start;  // of the one line
    } cases[] = {
        {"show " + d.Path("missing.vrn"), 1, "vorn: " + d.Path("missing.vrn") + ": Open Error\n"},
        {"dump " + d.Path("missing.vrn"), 1,
         "vorn: " + d.Path("missing.vrn") + ": No such file or directory\n"},
        {"dump " + d.Path("notes.txt"), 1, "vorn: " + d.Path("notes.txt") + ": "},
        {"renumber " + d.Path("missing.rul"), 1,
         "vorn: " + d.Path("missing.rul") + ": No such file or directory\n"},
        // A directory is refused, not read as an endless rules text.
        {"renumber " + d.Path("dir.rul"), 1, "vorn: " + d.Path("dir.rul") + ": "},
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
        // Writes to /dev/full fail as on a full disk, so vorn has to notice the error when its
        // output is really written. RunVorn does not fit here because it sends standard output to
        // a file of its own.
        std::string line = std::string("'") + VORN_EXE + "' " + cmd + " " + Quoted(vrn) +
                           " >/dev/full 2>'" + d.Path("err.txt") + "'";
        int st = std::system(line.c_str());
        EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 1);
        EXPECT_NE(ReadText(d.Path("err.txt")).find("cannot write the output"), std::string::npos);
    }
}

TEST(VornCli, HelpListsEveryCommand) {
    ScratchDir d;
    Outcome r = RunVorn(d, "--help");
    EXPECT_EQ(r.code, 0);
    const char* commands[] = {"show",        "check",      "dump",    "load",
                              "new-project", "new-system", "renumber"};
    for (const char* c : commands) {
        SCOPED_TRACE(c);
        // The line break, two blanks and the blank after the name match a command at the start of
        // its own help line, not the same word within a description.
        EXPECT_NE(r.out.find("\n  " + std::string(c) + " "), std::string::npos) << r.out;
        Outcome h = RunVorn(d, std::string(c) + " --help");
        EXPECT_EQ(h.code, 0);
        EXPECT_NE(h.out.find("Usage: vorn " + std::string(c)), std::string::npos) << h.out;
    }
    EXPECT_EQ(RunVorn(d, "").code, 2);
    r = RunVorn(d, "frobnicate x");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("vorn: usage: ", 0), 0u) << r.err;
}

// New VORN and New System followed by Save As, from the shell.
TEST(VornCli, NewProjectAndSystemWriteWhatSaveAsWrites) {
    ScratchDir d;
    Outcome r = RunVorn(d, "new-project " + Quoted(d.Path("p.vrn")));
    EXPECT_EQ(r.code, 0) << r.err;
    // A new project is a bare head of zeros but for the last integer, DatHisLen, which starts at
    // 4.
    vs::Bytes want(4096, 0);
    vs::PutI32(&want[4092], 4);
    EXPECT_EQ(ReadBytes(d.Path("p.vrn")), want);

    r = RunVorn(d, "new-system " + Quoted(d.Path("s.lse")));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(d.Path("s.lse")), vs::Bytes(1797, 0));

    // Save As asks before replacing a file; a script says --force.
    WriteText(d.Path("s.lse"), "keep");
    r = RunVorn(d, "new-system " + Quoted(d.Path("s.lse")));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vorn: " + d.Path("s.lse") + ": exists (--force replaces it)\n");
    EXPECT_EQ(ReadText(d.Path("s.lse")), "keep");
    EXPECT_EQ(RunVorn(d, "new-system --force " + Quoted(d.Path("s.lse"))).code, 0);
    EXPECT_EQ(ReadBytes(d.Path("s.lse")).size(), 1797u);
}

// A path the workbench could not hold in its 255-byte fields is refused, and
// nothing is written.
TEST(VornCli, PathsLongerThanTheFieldsAreRefused) {
    ScratchDir d;
    WriteText(d.Path("p.json"), "{}");
    // The stem is sized to 250 characters whatever the scratch directory is called: with a
    // 4-character extension the path is 254, the most a field holds, and one more letter makes
    // 255.
    std::string longName = d.Path(std::string(254 - d.Path("").size() - 4, 'a'));
    for (const char* cmd : {"new-project ", "new-system ", "load p.json "}) {
        SCOPED_TRACE(cmd);
        std::string ext = std::string(cmd) == "new-system " ? ".lse" : ".vrn";
        std::string fits = longName + ext, over = longName + "b" + ext;
        ASSERT_EQ(fits.size(), 254u);
        Outcome r = RunVorn(d, cmd + Quoted(over));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "vorn: " + over +
                             ": path too long for the file format (255 characters; a path field "
                             "holds 254)\n");
        EXPECT_FALSE(std::filesystem::exists(over));
        if (std::string(cmd) == "new-project ") {
            // Cut to its field, it would name another file.
            ASSERT_EQ(RunVorn(d, cmd + Quoted(over.substr(0, 254))).code, 0);
            // The cut name, ending in .vr, now exists as a project. A check that shortened the
            // path would find that file, so status 2 shows that the full path was refused.
            Outcome c = RunVorn(d, "check " + Quoted(over));
            EXPECT_EQ(c.code, 2);
            EXPECT_NE(c.err.find("path too long for the file format"), std::string::npos);
        }
        if (std::string(cmd) != "load p.json ") {
            EXPECT_EQ(RunVorn(d, cmd + Quoted(fits)).code, 0);
            EXPECT_TRUE(std::filesystem::exists(fits));
        }
    }
}

// A refused load says why in one line and leaves OUT as it was: missing,
// or with its old content, and no temporary beside it.
TEST(VornCli, RefusedLoadWritesNothing) {
    ScratchDir d;
    WriteBytes(d.Path("plant.vrn"), PlantVrn());
    Outcome dumped = RunVorn(d, "dump " + Quoted(d.Path("plant.vrn")));
    ASSERT_EQ(dumped.code, 0);
    WriteText(d.Path("p.json"), dumped.out);
    std::string good = ReadText(d.Path("p.json"));
    std::string bad = good;
    // Eleven characters, "EngNum": 2, become the same key with the text "2", so the JSON still
    // parses and only the type is wrong.
    bad.replace(bad.find("\"EngNum\": 2"), 11, "\"EngNum\": \"2\"");
    WriteText(d.Path("bad.json"), bad);
    WriteText(d.Path("old.vrn"), "old");
    for (const char* out : {"new.vrn", "old.vrn"}) {
        SCOPED_TRACE(out);
        Outcome r = RunVorn(d, "load " + Quoted(d.Path("bad.json")) + " " + Quoted(d.Path(out)));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err,
                  "vorn: " + d.Path("bad.json") + ": EngNum: an integer expected, not a text\n");
    }
    EXPECT_FALSE(std::filesystem::exists(d.Path("new.vrn")));
    EXPECT_EQ(ReadText(d.Path("old.vrn")), "old");
    // exists() adds 1 for each entry, so a temporary left behind would raise the total to seven.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(d.str())) files += e.exists();
    EXPECT_EQ(files, 6u);  // plant.vrn p.json bad.json old.vrn stdout.txt stderr.txt

    Outcome r = RunVorn(d, "load " + Quoted(d.Path("p.json")) + " " + Quoted(d.Path("x.txt")));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vorn: " + d.Path("x.txt") + ": no VORN file format for its extension\n");
    r = RunVorn(d, "load " + Quoted(d.Path("none.json")) + " " + Quoted(d.Path("x.vrn")));
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(std::filesystem::exists(d.Path("x.vrn")));

    // From standard input, over the old file.
    r = RunVorn(d, "load - " + Quoted(d.Path("old.vrn")) + " <" + Quoted(d.Path("p.json")));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBytes(d.Path("old.vrn")), PlantVrn());
}

// An index's records go to the temporary as they are parsed: a record refused
// after a megabyte of them still leaves the old index and no temporary.
TEST(VornCli, IndexRefusedLateWritesNothing) {
    ScratchDir d;
    std::string json = "{\"Rules\": [";
    for (int i = 1; i <= 4000; ++i)
        json += "{\"size\": 30, \"num\": " + std::to_string(i) + ", \"name\": \"Rule " +
                std::to_string(i) + "\", \"bor\": 0},";
    WriteText(d.Path("good.json"), json + "{\"size\": 1, \"num\": 4001}]}");
    WriteText(d.Path("bad.json"), json + "{\"size\": 1, \"num\": \"4001\"}]}");
    WriteText(d.Path("old.siz"), "old");
    Outcome r = RunVorn(d, "load " + Quoted(d.Path("bad.json")) + " " + Quoted(d.Path("old.siz")));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vorn: " + d.Path("bad.json") +
                         ": Rules[4000].num: an integer expected, not a text\n");
    EXPECT_EQ(ReadText(d.Path("old.siz")), "old");
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(d.str())) files += e.exists();
    EXPECT_EQ(files, 5u);  // good.json bad.json old.siz stdout.txt stderr.txt

    r = RunVorn(d, "load " + Quoted(d.Path("good.json")) + " " + Quoted(d.Path("old.siz")));
    EXPECT_EQ(r.code, 0) << r.err;
    vs::Bytes b = ReadBytes(d.Path("old.siz"));
    ASSERT_EQ(b.size(), 4001 * vs::kRuleTypeSize);
    std::vector<vs::rule_type> rules = vs::ReadRuleIndex(b);
    EXPECT_EQ(rules[3999].num, 4000);
    EXPECT_EQ(rules[3999].name, "Rule 4000");
    EXPECT_EQ(rules[4000].num, 4001);
}

// A huge file, or a count far beyond the file, costs no more memory than a
// record: a sparse file of 512 MB with a count of 2^31 - 1.
TEST(VornCli, DumpStreamsAHugeFile) {
    ScratchDir d;
    vs::Bytes head = PlantVrn();
    // The two result records are dropped and the count is set to 2147483647. After growth to
    // 536870912 bytes, the part behind the head has room for 2105360 records of 255 bytes with 16
    // bytes over, so the file's end, not the count, must stop the dump.
    head.resize(4096);
    vs::PutI32(&head[4088], 0x7fffffff);
    WriteBytes(d.Path("huge.vrn"), head);
    std::filesystem::resize_file(d.Path("huge.vrn"), uint64_t(512) << 20);
    WriteBytes(d.Path("huge.fac"), {});
    std::filesystem::resize_file(d.Path("huge.fac"), uint64_t(16) << 20);
    for (const char* f : {"huge.vrn", "huge.fac"}) {
        SCOPED_TRACE(f);
        // Under ASan, freed memory waits in a quarantine of 256 MB unless told.
        std::string cmd = std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:quarantine_size_mb=8\" '") +
                          VORN_EXE + "' dump " + Quoted(d.Path(f)) + " | tail -c 100 >" +
                          Quoted(d.Path("tail.txt"));
        // The status of the pipeline is that of tail. Whether dump reached its end shows only in
        // the closing brackets looked for below.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The largest of the children waited for: this test's own only.
        rusage ru{};
        ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &ru), 0);
        // ru_maxrss is in kilobytes on Linux, so the limit is 200 MB, well under the 512 MB of the
        // first file. It is a running maximum that does not reset between the two passes.
        EXPECT_LT(ru.ru_maxrss, 200 * 1024) << "peak RSS " << ru.ru_maxrss << " KB";
        EXPECT_NE(ReadText(d.Path("tail.txt")).find("]\n}\n"), std::string::npos);
    }
}

// What is larger than any VORN file's JSON is refused before it is read, from
// a file and from standard input redirected from one (a sparse file).
TEST(VornCli, LoadRefusesAnInputBeyondItsLimit) {
    ScratchDir d;
    const std::string big = d.Path("big.json");
    WriteText(big, "{}");
    std::filesystem::resize_file(big, (uintmax_t(1) << 30) + 1);
    const std::string want = ": more than 1073741824 bytes; no VORN file's JSON is as large\n";
    Outcome r = RunVorn(d, "load " + Quoted(big) + " " + Quoted(d.Path("a.vrn")));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "vorn: " + big + want);
    r = RunVorn(d, "load - " + Quoted(d.Path("a.vrn")) + " <" + Quoted(big));
    EXPECT_EQ(r.err, "vorn: -" + want);
    EXPECT_FALSE(std::filesystem::exists(d.Path("a.vrn")));
}
