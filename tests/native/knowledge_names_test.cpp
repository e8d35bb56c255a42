// The files the Add Resource dialog reads and writes: a file that cannot be
// read is reported instead of passing for an empty one.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dat.h"
#include "knowledge/knwfiles.h"
#include "scratch_dir.h"

namespace {

using Names = std::vector<std::string>;

TEST(AddResourceFiles, ReadNamesReportsAnUnreadableFileButNotAMissingOne) {
    // Each row gets its own ScriptedReporter, so the expected count in reports belongs to that
    // row's read alone.
    ScratchDir d;
    WriteBytes(d.Path("alarms.rst"), NameFile({"HOT", "COLD"}));
    // A directory serves as the unreadable file: the path exists but holds no names to read. It
    // must give the same empty list as missing.rst, and only the report tells the two apart.
    std::filesystem::create_directory(d.Path("dir.rst"));
    const struct {
        const char* name;
        Names names;
        size_t reports;
    } cases[] = {{"alarms.rst", {"HOT", "COLD"}, 0}, {"missing.rst", {}, 0}, {"dir.rst", {}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vs::ScriptedReporter rep;
        EXPECT_EQ(vs::ReadNames(d.Path(c.name), rep), c.names);
        // This has to be an ASSERT, since the next line indexes shown[0], which does not exist
        // when nothing was reported.
        ASSERT_EQ(rep.shown.size(), c.reports);
        if (c.reports) EXPECT_EQ(rep.shown[0].caption, "WARNING");
    }
}

TEST(AddResourceFiles, ReadFactNamesCreatesAMissingBaseAndReportsAnUnreadableOne) {
    ScratchDir d;
    vs::ScriptedReporter rep;
    EXPECT_EQ(vs::ReadFactNames(d.Path("new.fac"), rep), Names{});
    EXPECT_TRUE(std::filesystem::is_regular_file(d.Path("new.fac")));
    EXPECT_EQ(std::filesystem::file_size(d.Path("new.fac")), 0u);

    vs::Dat a, b;
    a.Name = "Temp";
    b.Name = "Flow";
    WriteBytes(d.Path("plant.fac"), vs::WriteDats({a, b}));
    EXPECT_EQ(vs::ReadFactNames(d.Path("plant.fac"), rep), (Names{"Temp", "Flow"}));
    EXPECT_TRUE(rep.shown.empty());

    std::filesystem::create_directory(d.Path("dir.fac"));
    // The same reporter has served all the reads so far and was still empty after plant.fac, so
    // the one report counted next comes from the directory.
    EXPECT_EQ(vs::ReadFactNames(d.Path("dir.fac"), rep), Names{});
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
}

TEST(AddResourceFiles, SaveNamesReportsAFailedWrite) {
    ScratchDir d;
    vs::ScriptedReporter rep;
    EXPECT_TRUE(vs::SaveNames(d.Path("r.aux"), {"HOT"}, rep));
    EXPECT_EQ(ReadBytes(d.Path("r.aux")), NameFile({"HOT"}));
    EXPECT_FALSE(vs::SaveNames(d.Path("no/such/dir/r.aux"), {"HOT"}, rep));
    ASSERT_EQ(rep.shown.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this sentence and path; whatever follows is left open.
    EXPECT_EQ(
        rep.shown[0].text.rfind("It can not write the file " + d.Path("no/such/dir/r.aux"), 0), 0u);
}

}  // namespace
