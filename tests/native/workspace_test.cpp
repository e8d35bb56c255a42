/*
 * Checks what starting a workspace does to its fields and to the disk, and how a tool file is
 * encoded and decoded. Each workspace test fills a scratch directory with what its case needs,
 * calls StartWorkspace, and then compares the Workspace and the directory. Previous supplies
 * settings marked as old, so a setting the tool file did not replace can be told from one it did.
 * Fields writes tool file bytes without EncodeToolFile, so loading is tested apart from saving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "codegen/toolfile.h"
#include "shell/workspace.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

vs::ToolSettings Previous() {
    vs::ToolSettings t;
    t.Path = "old path";
    t.Com = "old com";
    t.P_Com = "old include";
    t.Tool_P = "old bin";
    return t;
}

vs::Bytes Fields(const Strings& texts) {
    vs::ByteWriter w;
    for (const auto& s : texts) w.Field(s, vs::kPathField);
    return w.take();
}

}  // namespace

TEST(Workspace, WorkPathLosesOneTrailingSeparatorAndTempIsCreated) {
    ScratchDir d;
    vs::Workspace ws;
    // Starts out non-zero so that the 0 expected below can only come from StartWorkspace.
    ws.EditState = 1;
    vs::StartWorkspace(ws, d.str() + "/");
    EXPECT_EQ(ws.WorkPath, d.str());
    EXPECT_EQ(ws.EditState, 0);
    EXPECT_EQ(vs::TempDir(ws), d.Path("temp"));
    EXPECT_EQ(vs::ToolFilePath(ws), d.Path("toolfile.tol"));
    EXPECT_TRUE(fs::is_directory(d.Path("temp")));
}

TEST(Workspace, ToolFileSettingsAtStartUp) {
    vs::Bytes four = Fields({"C:\\vorn", "C:\\vs\\vornbcc.exe", "C:\\bc45\\include",
                             "C:\\bc45\\bin", "C:\\vs\\other.exe"});
    vs::Bytes twoAndABit = Fields({"C:\\vorn", "C:\\vs\\vornbcc.exe"});
    // The 100 extra bytes do not fill a third field, so they must be ignored: P_Com stays "old
    // include" and does not become a run of x.
    twoAndABit.resize(twoAndABit.size() + 100, 'x');
    struct Case {
        const char* what;
        // No value means that no file is written, while empty Bytes writes a file of length zero;
        // both must leave the old settings.
        std::optional<vs::Bytes> file;
        bool readOnly;
        Strings want;  // Path, Com, P_Com, Tool_P
    } cases[] = {
        {"four fields and a list",
         four,
         false,
         {"C:\\vorn", "C:\\vs\\vornbcc.exe", "C:\\bc45\\include", "C:\\bc45\\bin"}},
        {"shorter than four fields",
         twoAndABit,
         false,
         {"C:\\vorn", "C:\\vs\\vornbcc.exe", "old include", "old bin"}},
        {"empty", vs::Bytes{}, false, {"old path", "old com", "old include", "old bin"}},
        {"missing", std::nullopt, false, {"old path", "old com", "old include", "old bin"}},
        {"read-only", four, true, {"old path", "old com", "old include", "old bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        if (c.file) WriteBytes(d.Path("toolfile.tol"), *c.file);
        if (c.readOnly) MakeReadOnly(d.Path("toolfile.tol"));
        vs::Workspace ws;
        ws.Tools = Previous();
        vs::StartWorkspace(ws, d.str());
        // The outer parentheses keep the macro from taking the commas inside the braces as
        // argument separators.
        EXPECT_EQ((Strings{ws.Tools.Path, ws.Tools.Com, ws.Tools.P_Com, ws.Tools.Tool_P}), c.want);
    }
}

TEST(Workspace, LeftoverTempFilesSurvive) {
    ScratchDir d;
    fs::create_directory(d.Path("temp"));
    WriteText(d.Path("temp/plant.aux"), "kept");
    vs::Workspace ws;
    vs::StartWorkspace(ws, d.str());
    EXPECT_EQ(ReadBytes(d.Path("temp/plant.aux")), (vs::Bytes{'k', 'e', 'p', 't'}));

    fs::remove(d.Path("temp/plant.aux"));
    vs::StartWorkspace(ws, d.str());  // an empty one is made anew
    EXPECT_TRUE(fs::is_directory(d.Path("temp")));
}

TEST(Workspace, AFileNamedTempIsNotRemoved) {
    ScratchDir d;
    WriteText(d.Path("temp"), "user data");
    vs::Workspace ws;
    vs::StartWorkspace(ws, d.str());
    EXPECT_TRUE(fs::is_regular_file(d.Path("temp")));
    EXPECT_EQ(fs::file_size(d.Path("temp")), 9u);
}

TEST(ToolFile, RoundTripAndFieldWidth) {
    vs::ToolSettings t = Previous();
    t.Path = std::string(300, 'p');
    t.Utilities = {"a.exe", "b.exe"};
    vs::Bytes b = vs::EncodeToolFile(t);
    // Four settings and two utilities make six fields of 255 bytes, 1530 in all.
    ASSERT_EQ(b.size(), 6u * 255);
    EXPECT_EQ(b[254], 0);  // 254 characters and the terminator
    vs::ToolSettings back;
    // The stale entry must be gone afterwards: decoding replaces the list and does not append to
    // it.
    back.Utilities = {"stale"};
    vs::DecodeToolFile(b, back);
    EXPECT_EQ(back.Path, std::string(254, 'p'));
    EXPECT_EQ(back.Tool_P, "old bin");
    EXPECT_EQ(back.Utilities, (Strings{"a.exe", "b.exe"}));
}
