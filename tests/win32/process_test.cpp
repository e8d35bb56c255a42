// The process-start seam: a real program with its output taken to a file,
// and the hook that answers instead in tests.
#include <fstream>
#include <sstream>

#include "shell/win32/process.h"
#include "workbench.h"

TEST_F(Workbench, StartProcessRunsTheCommandAndTakesItsOutput) {
    ProcessRequest rq;
    rq.commandLine = "cmd.exe /c echo started& exit 3";
    rq.directory = dir;
    rq.outputFile = Path("out.txt");
    rq.wait = true;
    ProcessAnswer a = StartProcess(rq);
    ASSERT_TRUE(a.started) << a.error;
    EXPECT_EQ(a.exitCode, 3u);
    EXPECT_EQ(ReadFile(Path("out.txt")).rfind("started", 0), 0u);

    rq.commandLine = "no-such-program-here.exe";
    rq.outputFile.clear();
    a = StartProcess(rq);
    EXPECT_FALSE(a.started);
    EXPECT_NE(a.error, 0u);
}

TEST_F(Workbench, StartProcessGoesThroughTheHookWhenOneIsSet) {
    std::vector<std::string> asked;
    SetProcessHook([&](const ProcessRequest& rq) {
        asked.push_back(rq.commandLine);
        return ProcessAnswer{true, 0, 0};
    });
    EXPECT_TRUE(StartProcess({"vornbcc a b c", "", "", false}).started);
    SetProcessHook(nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"vornbcc a b c"});
}
