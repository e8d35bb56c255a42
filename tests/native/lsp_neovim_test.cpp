// `vorn lsp` with a real client: headless Neovim and its built-in LSP client
// (tests/fixtures/lsp/nvim_client.lua) open a rules file of the plant
// example with a fault, and report the finding, a completion and a hover.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "plant_dir.h"
#include "scratch_dir.h"

namespace {

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

TEST(LspNeovim, TheEditorShowsTheFindingAndCompletesAndHovers) {
    if (std::system("command -v nvim >/dev/null 2>&1") != 0) {
        if (InCi()) FAIL() << "nvim is not installed (scripts/setup.sh installs neovim)";
        GTEST_SKIP() << "nvim is not installed (scripts/setup.sh installs neovim)";
    }
    ScratchDir d;
    ASSERT_TRUE(PlantWritten(d.str()));
    const vs::Bytes before = ReadBytes(d.Path("boiler.rul"));
    const long long lines = std::count(before.begin(), before.end(), '\n');
    {
        // An If closed by the wrong end, three lines into the rule added.
        std::ofstream rul(d.Path("boiler.rul"), std::ios::binary | std::ios::app);
        rul << "Rule 6\r\nIf water > 3 Then\r\n\tConclude(overheat, "
               "FULL);\r\nEndIfOr\r\nEndRule\r\n";
    }
    const std::string report = d.Path("report.json");
    // Each wait in the script has its own limit; timeout bounds the whole
    // run should Neovim itself hang. Its state and logs go to the scratch.
    const std::string cmd =
        "cd '" + d.str() + "' && XDG_CONFIG_HOME=xdg XDG_DATA_HOME=xdg XDG_STATE_HOME=xdg " +
        "XDG_CACHE_HOME=xdg VORN_EXE='" + VORN_EXE + "' VORN_RULES='" + d.Path("boiler.rul") +
        "' VORN_REPORT='" + report + "' VORN_AT=1,4 timeout 120 nvim --headless --clean -c " +
        "'luafile " + VS_FIXTURES + "/lsp/nvim_client.lua' </dev/null >nvim.out 2>&1";
    const int st = std::system(cmd.c_str());
    std::ifstream out(d.Path("nvim.out"));
    const std::string said(std::istreambuf_iterator<char>(out), {});
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "nvim: " << st << "\n" << said;

    std::ifstream in(report);
    ASSERT_TRUE(in) << "no report from the client\n" << said;
    const nlohmann::json r = nlohmann::json::parse(in);
    SCOPED_TRACE(r.dump(1));
    ASSERT_FALSE(r.contains("error"));
    EXPECT_EQ(r["steps"],
              nlohmann::json({"attached", "diagnostics", "completion", "hover", "stopped"}));

    // The finding at the EndIfOr's line, with the checker's text.
    ASSERT_FALSE(r["diagnostics"].empty());
    bool found = false;
    for (const auto& f : r["diagnostics"])
        if (f["line"] == lines + 3 && f["message"] == "Rule 6: Wrong Kind of End for this If")
            found = true;
    EXPECT_TRUE(found);

    const std::vector<std::string> labels = r["completion"];
    for (const char* name : {"water", "press", "overheat", "EndIf"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
    EXPECT_NE(r["hover"].get<std::string>().find("Boiler water temperature"), std::string::npos);
    const std::vector<std::string> logs = r["logs"];
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0].find("plant.vrn"), std::string::npos);
}

}  // namespace
