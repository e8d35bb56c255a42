// How a command joins the command line.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "vorn/commands.h"

namespace {

vs::Args g_got;

// A command that reads its own arguments gets all of them, in order.
TEST(VornCommands, PassArgsHandsOverEveryArgument) {
    CLI::App app;
    CLI::App* sub = app.add_subcommand("gen");
    vs::Run run = vs::PassArgs(*sub, [](const vs::Args& a) {
        g_got = a;
        return 3;
    });
    const char* argv[] = {"vorn", "gen", "--out", "x", "a.vrn", "--flag"};
    app.parse(int(std::size(argv)), argv);
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(g_got, (vs::Args{"--out", "x", "a.vrn", "--flag"}));
}

}  // namespace
