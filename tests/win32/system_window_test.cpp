// The system window: a "Dial" child whose list box holds the system's lines.
#include "core/fileio.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "workbench.h"

namespace {

std::vector<std::string> ListLines(HWND window) {
    return ListRows(GetWindow(window, GW_CHILD));
}

}  // namespace

// A system file is written with the program's own encoder, opened in the window, and compared row
// by row with what went in.
TEST_F(Workbench, SystemWindowShowsTheSystemFile) {
    Start();
    vs::LseFile f;
    f.RuleName = "C:\\s\\heat.rul";
    vs::Dat temp;
    temp.Name = "Temp";
    f.Facts = {temp};
    // The counts are fields of their own beside the vectors, so they are set to match: one fact,
    // one pair of opposites.
    f.DatNum = 1;
    f.Opposites = {"hot\tcold"};
    f.OppNum = 1;
    ASSERT_EQ(vs::WriteWhole(Path("heat.lse"), vs::EncodeLse(f)), 0);

    vs::VSSYSTEMS& sys = Systems();
    sys.NameSys(Path("heat.lse"));
    // The window is made first, as OpenSys fills its list.
    ASSERT_EQ(sys.CreateSys(), 0);
    ASSERT_EQ(sys.OpenSys(Path("heat.lse")), 0);
    HWND w = HWND(sys.GetHwnd());
    char cls[16], title[32];
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ(cls, "Dial");
    EXPECT_STREQ(title, "System");
    // Entries get one leading tab. The pair "hot\tcold" keeps its own inner tab too, giving
    // "\thot\tcold".
    EXPECT_EQ(ListLines(w), (std::vector<std::string>{"System Name", "\t" + Path("heat.lse"),
                                                      "Rules", "\tC:\\s\\heat.rul", "Facts Base",
                                                      "\tTemp", "Opposites", "\thot\tcold"}));

    // Closed through its close box, the system object starts clean.
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(sys.EngineState, 0);
}
