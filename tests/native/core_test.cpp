/*
 * Exercises the base layer for stored data: fixed-width fields, byte readers, path cutting,
 * whole-file reads and writes, list lines and messages. File tests work in a ScratchDir of their
 * own, put the starting files there with plain helpers, run an operation, then look at its error
 * code, at the bytes of the target and often at whether a temporary was left. Saves share one
 * pattern: new content goes to a temporary beside the target and takes its place only when
 * complete, so a refused or abandoned save must leave the old bytes as they were.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/lines.h"
#include "core/paths.h"
#include "core/reporter.h"
#include "core/safefile.h"
#include "core/textout.h"
#include "scratch_dir.h"

using namespace vs;

// ---- fixed fields and integers ----

TEST(FixedField, ReaderStopsAtZeroOrCutsAtWidthLessOne) {
    struct Case {
        Bytes field;
        std::string want;
    } cases[] = {
        {{'a', 'b', 0, 'x', 'y'}, "ab"},      // bytes after the zero are ignored
        {{0, 'x', 'y', 'z', 'w'}, ""},        // empty text
        {{'a', 'b', 'c', 'd', 'e'}, "abcd"},  // no zero: w-1 characters
        {{'a', 'b', 'c', 'd', 0}, "abcd"},    // full field
    };
    for (const auto& c : cases) EXPECT_EQ(GetField(c.field.data(), 5), c.want);
}

TEST(FixedField, WriterCutsAtWidthLessOneAndPadsWithZeros) {
    // The sixth byte is a guard: it lies past the width of 5 and must keep its 0xEE. The second
    // write is shorter than the first, so b, c and d must be cleared, not left behind the new
    // text.
    Bytes b(6, 0xEE);
    PutField(b.data(), 5, "abcdefgh");
    EXPECT_EQ(b, (Bytes{'a', 'b', 'c', 'd', 0, 0xEE}));
    PutField(b.data(), 5, "x");
    EXPECT_EQ(b, (Bytes{'x', 0, 0, 0, 0, 0xEE}));
    EXPECT_EQ(FitField(std::string(300, 'p')).size(), 254u);
    // The length is given because a string built from the bare literal would already end at the
    // zero.
    EXPECT_EQ(FitField(std::string("ab\0cd", 5)), "ab");
}

TEST(FixedField, IntegersAndDoublesAreLittleEndian) {
    uint8_t b[8];
    PutI32(b, -2);
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GetI32(b), -2);
    PutI32(b, 0x01020304);
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{4, 3, 2, 1}));
    // 1.0 is 0x3FF0000000000000 as an IEEE double, stored low byte first, so the two bytes that
    // are not zero come last.
    PutF64(b, 1.0);
    EXPECT_EQ(Bytes(b, b + 8), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    PutF64(b, -0.1);
    EXPECT_EQ(GetF64(b), -0.1);
}

TEST(ByteReader, ShortReadKeepsTargetAndEndsTheReading) {
    // The field takes bytes 0 to 4 and the integer bytes 5 to 8, which are 0, 7, 0, 0 and so
    // 0x700. Four bytes remain, one too few for another field of 5.
    Bytes b = {'h', 'i', 0, 0, 0, 0, 7, 0, 0, 1, 2, 3, 4};
    ByteReader r(b);
    std::string s = "keep";
    int32_t n = 99;
    EXPECT_TRUE(r.Field(s, 5));
    EXPECT_EQ(s, "hi");
    EXPECT_TRUE(r.I32(n));
    EXPECT_EQ(n, 0x700);
    EXPECT_FALSE(r.Field(s, 5));
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(r.Pos(), 9u);
    // The bytes left would hold an integer, but not at the offset the format
    // gives it: it keeps its value.
    EXPECT_FALSE(r.I32(n));
    EXPECT_EQ(n, 0x700);
    // The failed field ended the reading although Pos stayed at 9; otherwise later values would be
    // taken from shifted offsets.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(NameRecords, TrailingPartialRecordIsNotAName) {
    Bytes b = NameFile({"alpha", "beta"});
    // Records are 50 bytes, so 30 more make no whole one. A name keeps at most 49 characters, the
    // last byte being the closing zero, which is why 60 come back as 49.
    b.insert(b.end(), 30, 'z');
    EXPECT_EQ(ReadNameRecords(b), (std::vector<std::string>{"alpha", "beta"}));
    Bytes w = WriteNameRecords({"alpha", std::string(60, 'n')});
    ASSERT_EQ(w.size(), 100u);
    EXPECT_EQ(ReadNameRecords(w), (std::vector<std::string>{"alpha", std::string(49, 'n')}));
}

// ---- path rules ----

TEST(Paths, CutAtTheFirstDotOfTheWholePath) {
    // The base name and the directory follow from the stem, not from the full path: once
    // C:\my.dir\plant.vrn is cut to C:\my, the base is my and the directory C:.
    struct Case {
        const char* path;
        const char* stem;
        const char* base;
        const char* dir;
    } cases[] = {
        {"C:\\work\\plant.vrn", "C:\\work\\plant", "plant", "C:\\work"},
        {"/work/plant.vrn", "/work/plant", "plant", "/work"},
        {"plant.vrn", "plant", "plant", ""},
        {"C:\\my.dir\\plant.vrn", "C:\\my", "my", "C:"},  // a dot in a directory cuts there
        {"C:\\work\\plant.old.vrn", "C:\\work\\plant", "plant", "C:\\work"},
        {"C:\\work\\noext", "C:\\work\\noext", "noext", "C:\\work"},
        {"C:\\work\\.vrn", "C:\\work\\", "", "C:\\work"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Stem(c.path), c.stem);
        EXPECT_EQ(BaseName(c.path), c.base);
        EXPECT_EQ(ProjectDir(c.path), c.dir);
    }
    EXPECT_EQ(Companion("C:\\work\\plant.vrn", ".aux"), "C:\\work\\plant.aux");
    EXPECT_EQ(Companion("C:\\my.dir\\r.rul", ".siz"), "C:\\my.siz");
}

TEST(Paths, TrailingSeparatorAndCase) {
    EXPECT_EQ(TrimTrailingSep("C:\\"), "C:");
    EXPECT_EQ(TrimTrailingSep("C:\\vs\\"), "C:\\vs");
    EXPECT_EQ(TrimTrailingSep("C:\\vs"), "C:\\vs");
    EXPECT_EQ(TrimTrailingSep("/"), "");
    EXPECT_EQ(TrimTrailingSep("/a//"), "/a/");  // only one is removed
    EXPECT_TRUE(EqualNoCase("C:\\Work\\A.VRN", "c:\\work\\a.vrn"));
    EXPECT_FALSE(EqualNoCase("abc", "abcd"));
    EXPECT_FALSE(EqualNoCase("\xC9", "\xE9"));  // 8-bit letters are compared as they are
}

// ---- whole files ----

// No temporary is left beside a target once its save has ended.
static std::vector<std::string> Leftovers(const std::string& dir) {
    // The marker is looked for anywhere in the name, so old content kept aside, as in
    // kb.siz.vs~3abcdefz.old, counts as a leftover too.
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".vs~") != std::string::npos)
            found.push_back(e.path().filename().string());
    return found;
}

TEST(FileIo, WriteReadAndLimits) {
    ScratchDir d;
    std::string f = d.Path("a.bin");
    // A zero, CR LF and 0x1A are bytes that text handling might stop at or translate.
    Bytes data = {1, 2, 0, 3, 0x0D, 0x0A, 0x1A};
    ASSERT_EQ(WriteWhole(f, data), 0);
    Bytes got;
    EXPECT_EQ(ReadWhole(f, got), 0);
    EXPECT_EQ(got, data);
    // Reaching the limit is no error: the caller gets the first three bytes and 0.
    EXPECT_EQ(ReadWhole(f, got, 3), 0);
    EXPECT_EQ(got, (Bytes{1, 2, 0}));
    EXPECT_EQ(FileSize(f), 7);
    ASSERT_EQ(WriteWhole(f, {}), 0);
    EXPECT_EQ(FileSize(f), 0);
    EXPECT_TRUE(Leftovers(d.str()).empty());

    EXPECT_EQ(ReadWhole(d.Path("missing"), got), ENOENT);
    EXPECT_EQ(FileSize(d.Path("missing")), -1);
    EXPECT_FALSE(FileExists(d.str()));  // a directory is not a file
}

TEST(FileIo, OnlyRegularFilesAreReadAndNeverMoreThanTheyHold) {
    ScratchDir d;
    Bytes got;
    EXPECT_EQ(ReadWhole("/dev/zero", got), kNotARegularFile);  // endless
    EXPECT_TRUE(got.empty());
    std::string fifo = d.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadWhole(fifo, got), kNotARegularFile);  // would wait for a writer
    EXPECT_EQ(ReadWhole(d.str(), got), kNotARegularFile);

    ScriptedReporter rep;
    // The code travels through the same int as errno values, so GetErr must have a text for it.
    rep.GetErr(kNotARegularFile);
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].text, "File error: not a regular file");
}

// A whole text, mapped or read: the same bytes as the file (zeros and line
// ends kept, a size that is no multiple of a page), and nothing for what
// cannot be read.
TEST(FileIo, WholeTextsMappedOrReadHoldTheFileAsItIs) {
    ScratchDir d;
    // 12293 bytes, three times 4096 and five. Since 97 is odd, the marked positions alternate
    // between even and odd, which plants line ends and zeros in turn.
    std::string big(3 * 4096 + 5, 'x');
    for (size_t i = 0; i < big.size(); i += 97) big[i] = i % 2 ? '\0' : '\n';
    const std::string f = d.Path("big.rul"), empty = d.Path("empty.rul");
    ASSERT_EQ(WriteWhole(f, Bytes(big.begin(), big.end())), 0);
    ASSERT_EQ(WriteWhole(empty, {}), 0);
    EXPECT_EQ(FileText(f).View(), big);
    EXPECT_EQ(ReadText(f), big);
    for (const std::string& none :
         {empty, d.Path("missing"), d.str(), std::string("/dev/zero"), std::string()}) {
        SCOPED_TRACE(none);
        EXPECT_TRUE(FileText(none).View().empty());
        EXPECT_TRUE(ReadText(none).empty());
    }
}

TEST(SafeFile, APlantedLinkIsNeitherFollowedNorKept) {
    ScratchDir d;
    std::string f = d.Path("p.vrn"), victim = d.Path("victim");
    WriteText(victim, "keep");
    // If a save wrote to this name as it stands, the bytes would land in victim; if it moved the
    // link into place, p.vrn would become a link.
    std::filesystem::create_symlink(victim, TempPrefix(f));
    ASSERT_EQ(WriteWhole(f, {'n', 'e', 'w'}), 0);
    EXPECT_EQ(ReadBytes(victim), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(f)));
    EXPECT_EQ(ReadBytes(f), (Bytes{'n', 'e', 'w'}));
}

// The next save of a file removes what earlier saves of it, killed, left:
// only its own temporaries, only old ones, never through a link, never one
// whose save kept an old content aside.
TEST(SafeFile, TheNextSaveRemovesItsOwnStaleTemporaries) {
    namespace fs = std::filesystem;
    ScratchDir d;
    std::string f = d.Path("kb.fac"), victim = d.Path("victim");
    WriteText(victim, "keep");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    struct Case {
        std::string name;
        bool aged, link, goes;
    } cases[] = {
        {"kb.fac.vs~0abcdefz", true, false, true},
        {"kb.fac.vs~1abcdefz", false, false, false},  // a save running now
        {"kb.fac.vs~2abcdefz", true, true, false},    // a link
        {"kb.fac.vs~3abcdefz", true, false, false},   // its save kept kb.siz aside
        {"kb.fac.vs~4ABCDEFZ", true, false, false},   // not a name we make
        {"kb.fac.vs~5abcdefzz", true, false, false},
        {"other.fac.vs~6abcdefz", true, false, false},  // another file's
    };
    // Shares its ending 3abcdefz with a temporary of kb.fac: the two stand for one save of two
    // files, and the .old copy may be all that is left of the old index, so that temporary has to
    // stay.
    WriteText(d.Path("kb.siz.vs~3abcdefz.old"), "old index");
    for (const auto& c : cases) {
        std::string p = d.Path(c.name);
        if (c.link) {
            fs::create_symlink(victim, p);
        } else {
            WriteText(p, std::string(100, 'x'));
        }
        if (c.aged) {
            // last_write_time follows links, so for the link row the age has to be set on victim,
            // the file it names.
            fs::last_write_time(c.link ? victim : p, old);
        }
    }
    ASSERT_EQ(WriteWhole(f, {'n'}), 0);
    // symlink_status looks at the link itself, so a link counts as present whatever it points to.
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(d.Path(c.name))), !c.goes) << c.name;
    EXPECT_EQ(ReadBytes(victim), (Bytes{'k', 'e', 'e', 'p'}));
}

// Every name a save makes beside its target fits wherever the target's fits.
TEST(SafeFile, TheLongestNamesSave) {
    // A temporary adds 12 characters (.vs~ and eight more): 244 + 12 = 256, one over the 255 that
    // a file name may have on common file systems, and 255 is that limit itself.
    for (size_t len : {244u, 255u}) {
        ScratchDir d;
        std::string f = d.Path(std::string(len - 4, 'n') + ".fac");
        ASSERT_EQ(WriteWhole(f, {'o'}), 0) << len;
        ASSERT_EQ(ReplaceTogether({{f, {'n'}}, {d.Path("kb.typ"), {'t'}}}), 0);
        // Swaps the order, so the long name is once the first file replaced and once the second.
        ASSERT_EQ(ReplaceTogether({{d.Path("kb.typ"), {'u'}}, {f, {'m'}}}), 0);
        EXPECT_EQ(ReadBytes(f), (Bytes{'m'}));
        EXPECT_TRUE(Leftovers(d.str()).empty());
    }
}

// Only a regular file the user may write is replaced; a link is saved
// through to the file it names and stays a link.
TEST(SafeFile, OnlyWritableRegularFilesAreReplacedAndLinksSavedThrough) {
    namespace fs = std::filesystem;
    ScratchDir d;
    std::string fifo = d.Path("fifo"), file = d.Path("real.rul"), link = d.Path("link.rul");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WriteWhole(fifo, {'x'}), kNotARegularFile);
    EXPECT_EQ(WriteWhole("/dev/null", {'x'}), kNotARegularFile);
    EXPECT_EQ(WriteWhole(d.str(), {'x'}), kNotARegularFile);
    WriteText(d.Path("from"), "new");
    EXPECT_EQ(MoveReplace(d.Path("from"), fifo), kNotARegularFile);
    EXPECT_TRUE(fs::is_fifo(fifo));

    WriteText(file, "old");
    // The link's text is relative and so is resolved from its own directory, not from the one the
    // test runs in.
    fs::create_symlink("real.rul", link);
    ASSERT_EQ(WriteWhole(link, {'n', 'e', 'w'}), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(file), (Bytes{'n', 'e', 'w'}));
    fs::create_symlink("missing.rul", d.Path("dangling.rul"));
    EXPECT_EQ(WriteWhole(d.Path("dangling.rul"), {'x'}), ENOENT);
    EXPECT_FALSE(fs::exists(d.Path("missing.rul")));
    EXPECT_TRUE(Leftovers(d.str()).empty());

    // A file in a directory everybody may write, which this user may not:
    // root is checked as another user, in a process of its own.
    std::string theirs = d.Path("theirs.rul");
    WriteText(theirs, "theirs");
    // The owner may read but not write, and for the owner those bits decide even when the group's
    // would allow it.
    fs::permissions(
        theirs, fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write);  // 0460
    // Renaming over a file needs rights to the directory only, so with the directory open to all
    // the refusal has to come from a look at the file itself.
    fs::permissions(d.str(), fs::perms::all);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, changing it would be refused.
        // Status 2 tells a failed switch from a failed check, which gives 1; _Exit keeps the child
        // from running the test program's exit handlers.
        if (geteuid() == 0 && (setegid(65534) != 0 || seteuid(65534) != 0)) std::_Exit(2);
        std::_Exit(WriteWhole(theirs, {'x'}) == EACCES &&
                           MoveReplace(d.Path("from"), theirs) == EACCES
                       ? 0
                       : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadBytes(theirs), (Bytes{'t', 'h', 'e', 'i', 'r', 's'}));
}

TEST(SafeFile, TwoSavesOfOneFileAtOnceBothSucceed) {
    ScratchDir d;
    std::string f = d.Path("kb.fac");
    SafeFile a, b;
    // Both are open before either commits, so they need temporaries of different names; the last
    // commit wins, and its two bytes replace the three.
    ASSERT_EQ(a.Open(f), 0);
    ASSERT_EQ(b.Open(f), 0);
    a.Write("aaa", 3);
    b.Write("bb", 2);
    EXPECT_EQ(a.Commit(), 0);
    EXPECT_EQ(b.Commit(), 0);
    EXPECT_EQ(ReadBytes(f), (Bytes{'b', 'b'}));
    EXPECT_TRUE(Leftovers(d.str()).empty());
}

TEST(SafeFile, ReadOnlyTargetsAreRefusedAndPermissionsKept) {
    ScratchDir d;
    std::string ro = d.Path("ro.rul"), priv = d.Path("priv.rul"), moved = d.Path("m");
    WriteText(ro, "old");
    MakeReadOnly(ro);
    EXPECT_EQ(WriteWhole(ro, {'x'}), EACCES);
    WriteText(moved, "new");
    EXPECT_EQ(MoveReplace(moved, ro), EACCES);
    EXPECT_EQ(ReadBytes(ro), (Bytes{'o', 'l', 'd'}));

    WriteText(priv, "old");
    std::filesystem::permissions(
        priv, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(WriteWhole(priv, {'x'}), 0);
    // The content now comes from a newly made file, so the old 0600 has to be carried over to it.
    EXPECT_EQ(std::filesystem::status(priv).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(Leftovers(d.str()).empty());
}

// Two files that must change together: the second failing puts the first
// back, whether it existed before or not.
TEST(SafeFile, RestorePutsTheOldContentBack) {
    for (bool existed : {true, false}) {
        SCOPED_TRACE(existed);
        ScratchDir d;
        std::string f = d.Path("r.siz");
        if (existed) WriteText(f, "old");
        SafeFile s;
        ASSERT_EQ(s.Open(f), 0);
        s.Write("new", 3);
        // The save is taken in steps: Finish completes the temporary, and Place(true) puts it at f
        // with the old content kept for Restore. Where nothing existed before, going back means
        // removing f.
        ASSERT_EQ(s.Finish(), 0);
        ASSERT_EQ(s.Place(true), 0);
        EXPECT_EQ(ReadBytes(f), (Bytes{'n', 'e', 'w'}));
        ASSERT_EQ(s.Restore(), 0);
        if (existed) {
            EXPECT_EQ(ReadBytes(f), (Bytes{'o', 'l', 'd'}));
        } else {
            EXPECT_FALSE(std::filesystem::exists(f));
        }
        EXPECT_TRUE(Leftovers(d.str()).empty());
    }
}

TEST(FileIo, FailedWriteCreatesNothing) {
    ScratchDir d;
    std::string f = d.Path("nodir/a.bin");
    EXPECT_NE(WriteWhole(f, {1, 2}), 0);
    EXPECT_FALSE(std::filesystem::exists(d.Path("nodir")));
}

TEST(FileIo, MoveReplaceNeverLosesTheTarget) {
    ScratchDir d;
    std::string from = d.Path("from"), to = d.Path("to");
    WriteText(from, "new");
    WriteText(to, "old");
    ASSERT_EQ(MoveReplace(from, to), 0);
    EXPECT_EQ(ReadBytes(to), (Bytes{'n', 'e', 'w'}));
    EXPECT_FALSE(FileExists(from));

    EXPECT_EQ(MoveReplace(from, to), ENOENT);  // no source: the target stays
    EXPECT_EQ(ReadBytes(to), (Bytes{'n', 'e', 'w'}));
}

TEST(FileIo, MoveReplaceAcrossFileSystemsCopiesThenReplaces) {
    ScratchDir d;
    struct stat a, b;
    // Copying is needed only between two devices, as a rename cannot cross file systems; with
    // equal st_dev numbers this would test the plain rename again.
    if (::stat("/dev/shm", &a) != 0 || ::stat(d.str().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    std::string from = "/dev/shm/vs_move_" + std::to_string(::getpid());
    std::string to = d.Path("to");
    WriteText(from, "new");
    WriteText(to, "old");
    ASSERT_EQ(MoveReplace(from, to), 0);
    EXPECT_EQ(ReadBytes(to), (Bytes{'n', 'e', 'w'}));
    EXPECT_FALSE(FileExists(from));
    // Tidies up if the move left its source behind; on a missing file remove does nothing.
    std::filesystem::remove(from);
}

TEST(FileIo, ReadOnlyFileDoesNotOpenForReadingAndWriting) {
    ScratchDir d;
    std::string f = d.Path("ro");
    WriteText(f, "x");
    EXPECT_TRUE(CanOpenReadWrite(f));
    MakeReadOnly(f);
    EXPECT_FALSE(CanOpenReadWrite(f));
    EXPECT_FALSE(CanOpenReadWrite(d.Path("missing")));
    EXPECT_FALSE(CanOpenReadWrite(d.str()));
    // Removing what is not there counts as done.
    EXPECT_EQ(RemoveFile(d.Path("missing")), 0);
}

// ---- list lines ----

// Generated text: CR LF where asked, long texts whole, and the old file
// untouched until the new one is complete.
TEST(TextOut, WritesCrLfAndKeepsTheOldFileUntilCommitted) {
    ScratchDir d;
    std::string f = d.Path("gen.cpp");
    WriteText(f, "old");
    {
        TextOut out;
        ASSERT_EQ(out.Open(f), 0);
        out.WriteFile("#include \"VsRules.h\"", 1);
        out.WriteFile(std::string(300, 'x'), 0);
        out.Return();
        EXPECT_EQ(ReadBytes(f), (Bytes{'o', 'l', 'd'}));  // not committed: abandoned
    }
    // The end of the block destroys out without a Commit, which must drop the temporary.
    EXPECT_EQ(ReadBytes(f), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(Leftovers(d.str()).empty());

    TextOut out;
    ASSERT_EQ(out.Open(f), 0);
    // A second argument of 1 ends the line with CR LF and 0 leaves it open; Return then ends it.
    out.WriteFile("a", 1);
    out.WriteFile(std::string(300, 'x'), 0);
    out.Return();
    ASSERT_EQ(out.Commit(), 0);
    Bytes want = {'a', '\r', '\n'};
    want.insert(want.end(), 300, 'x');
    want.insert(want.end(), {'\r', '\n'});
    EXPECT_EQ(ReadBytes(f), want);

    TextOut bad;
    EXPECT_EQ(bad.Open(d.Path("nodir/gen.cpp")), ENOENT);
    EXPECT_NE(bad.Commit(), 0);
}

TEST(VectorLines, BehavesAsAListBox) {
    VectorLines l;
    EXPECT_EQ(l.Insert(1, "past end"), -1);
    EXPECT_EQ(l.Insert(-1, "a"), 0);
    EXPECT_EQ(l.Insert(-1, "c"), 1);
    ASSERT_TRUE(l.Select(1));
    EXPECT_EQ(l.Insert(1, "b"), 1);
    EXPECT_EQ(l.Selection(), 2);  // the selected line moves with its text
    EXPECT_EQ(l.All(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(l.Delete(3), -1);
    EXPECT_EQ(l.Text(-1), "");
    // Delete returns the number of lines left, and removing the selected line leaves no selection.
    EXPECT_EQ(l.Delete(2), 2);
    EXPECT_EQ(l.Selection(), -1);
    EXPECT_FALSE(l.Select(2));
    EXPECT_TRUE(l.Replace(0, "A"));
    EXPECT_EQ(l.All(), (std::vector<std::string>{"A", "b"}));
}

// ---- messages ----

TEST(Reporter, FileErrorsShowTheirOwnTexts) {
    struct Case {
        int err;
        const char* text;
    } cases[] = {
        {ENOENT, "No such file or directory"},
        {EMFILE, "Too many open files"},
        {EACCES, "Permison denied"},
        {EINVAL, "Invalid acces code"},
    };
    for (const auto& c : cases) {
        ScriptedReporter rep;
        rep.GetErr(c.err);
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, c.text);
        EXPECT_EQ(rep.shown[0].caption, "WARNING");
        EXPECT_EQ(rep.shown[0].kind, unsigned(kOk | kIconStop));
    }
    // An error without a text of its own is not passed over in silence.
    ScriptedReporter rep;
    rep.GetErr(EIO);
    ASSERT_EQ(rep.shown.size(), 1u);
    // rfind with start 0 tests for the beginning only; the rest of the text is not fixed here.
    EXPECT_EQ(rep.shown[0].text.rfind("File error: ", 0), 0u);
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
}

TEST(Reporter, ScriptAnswersThenFallsBack) {
    ScriptedReporter rep(Answer::No);
    rep.Then(Answer::Yes);
    // The one queued answer is used up first, then the fallback No steps in. A box with only an Ok
    // button returns Ok, whatever the fallback is.
    EXPECT_EQ(rep.Message("q", "c", kYesNoCancel), Answer::Yes);
    EXPECT_EQ(rep.Message("q", "c", kYesNoCancel), Answer::No);
    EXPECT_EQ(rep.Message("m", "c", kOk), Answer::Ok);
    EXPECT_EQ(rep.shown.size(), 3u);
}
