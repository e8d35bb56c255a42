// "&Debug" on a small project: the "Debug_Box" dialog, pressed as the user
// would, and the lines of the "Debug Errors" list.
#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "model/projectdoc.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/editor.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/frame.h"
#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"
#include "shell/win32/richedit.h"
#include "workbench.h"

namespace {

// A control that is missing or empty gives "", because the buffer starts empty. Text longer than
// 299 characters comes back cut.
std::string Field(HWND dlg, int id) {
    char t[300] = "";
    GetDlgItemTextA(dlg, id, t, sizeof t);
    return t;
}

// Sends the command the button itself would send. SendMessageA returns once the dialog procedure
// has handled it, so the fields and the message list can be read on the next line. The signature
// fits RunDebug's callback, so the function can be passed by name.
void PressOk(HWND dlg) {
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                 LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
}

class Debug : public Workbench {
  protected:
    // Puts one system on disk: the .lse that names its rules file, size file and opposites, and
    // the .rul with the text as given. Each opposite is two names with a tab between them.
    void WriteSystem(const std::string& name, const std::string& rules,
                     std::vector<std::string> opposites) {
        vs::LseFile f;
        f.RuleName = Path(name + ".rul");
        f.RuleSizeName = Path(name + ".siz");
        f.Opposites = std::move(opposites);
        vs::Bytes b = vs::EncodeLse(f);
        WriteFile(name + ".lse", std::string(b.begin(), b.end()));
        WriteFile(name + ".rul", rules);
        // The renumbering works on a copy of the text in memory, with its messages going to a
        // ScriptedReporter. It is handed the same .siz path that the .lse names, so both must stay
        // in step.
        vs::MemoryRulesText win(rules);
        vs::VectorLines list;
        vs::RulesState st;
        st.RuleSize = f.RuleSizeName;
        vs::ScriptedReporter rep;
        vs::ReNumRules(win, list, 1, st, rep);
    }
    void OpenProject(std::initializer_list<const char*> systems) {
        vs::VrnFile f;
        // The count is raised before it is used as the index, so it also stays the index of the
        // last name stored.
        for (const char* s : systems) f.EngineNames[++f.EngNum] = Path(s);
        f.ResAux = Path("p.aux");
        vs::Bytes b = vs::EncodeVrn(f);
        WriteFile("p.vrn", std::string(b.begin(), b.end()));
        // The answer to the file dialog has to be queued before the command is given, because
        // Command asks for the file while it runs.
        dialogAnswers.push_back({true, Path("p.vrn"), 0});
        Command(IDM_OPENVORN);
        // A failed ASSERT leaves just this helper; the test that called it goes on.
        ASSERT_EQ(Project().VORNState, 1);
    }
    // "&Debug", with what to do once its dialog shows.
    void RunDebug(std::function<void(HWND)> inDialog) {
        // The command is handed over as a callback because the dialog is modal: it does not return
        // until the dialog has gone, so inDialog has to run in between.
        EXPECT_TRUE(InDialog("Debug", std::move(inDialog), [&] { Command(IDM_DEBUG); }))
            << "no Debug dialog showed";
    }
    // The lines of a message window, the latest Debug's unless given.
    static std::vector<std::string> Lines(HWND window = hMessage) {
        // The default argument is evaluated at each call, so Lines() follows hMessage to the
        // window of the latest check.
        return ListWindowLines(window);
    }
    static std::string Title(HWND w) { return TitleOf(w); }
    static void DoubleClick(HWND window, int line) { DoubleClickLine(window, line); }
    // Static, so that a test can also keep these helpers in a variable and call them like plain
    // functions.
    static std::vector<HWND> Editors() { return EditorWindows(); }
    static LRESULT CaretLine(HWND editor) { return CaretLineOf(editor); }
};

}  // namespace

TEST_F(Debug, ListsTheLinesOfEveryRuleInAFreshWindowEachTime) {
    Start();
    // Without an open project the command shows one box and makes no message window.
    Command(IDM_DEBUG);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is not Opened VORN System");
    EXPECT_EQ(shown[0].caption, "VORN Debug");
    EXPECT_EQ(hMessage, nullptr);

    WriteSystem("boiler",
                "Rule 1\r\nIf a If b Then c EndIf\r\nEndRule\r\n"
                "Rule 2\r\nIf a Then b EndIf\r\nEndRule\r\n",
                {"hot\tcold"});
    // The aux file holds names in fields of 50 bytes: "hot" and 47 zeros. The opposite "cold" is
    // left out on purpose, which gives the first line expected below.
    WriteFile("p.aux", std::string("hot") + std::string(47, '\0'));
    OpenProject({"boiler.lse"});
    // Drops the box of the refused command, so that the count below covers this run alone.
    shown.clear();

    std::string before;
    RunDebug([&](HWND dlg) {
        // Read before Ok is pressed, to compare with the fields afterwards. These then keep the
        // last system and the last rule the check went through.
        before = Field(dlg, IDC_DB_PROJECT) + "|" + Field(dlg, IDC_DB_RULE);
        PressOk(dlg);
        EXPECT_EQ(Field(dlg, IDC_DB_PROJECT), Path("p.vrn"));
        EXPECT_EQ(Field(dlg, IDC_DB_SYSTEM), Path("boiler.lse"));
        EXPECT_EQ(Field(dlg, IDC_DB_RULES), Path("boiler.rul"));
        EXPECT_EQ(Field(dlg, IDC_DB_RULE), "Rule 2");
    });
    EXPECT_EQ(before, "|") << "the fields stay empty until Ok";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Debug Finalitzat");
    EXPECT_EQ(shown[0].caption, "Debug");
    ASSERT_NE(hMessage, nullptr);
    EXPECT_EQ(Title(hMessage), "Debug Errors");
    const std::vector<std::string> want = {
        "Opposite Result not defined - cold",
        Path("boiler.rul"),
        "Rule 1 : Line :1 : There are If whithout Then",
        "Rule 1 : Line :3 : Secon Debug:",
        "Rule 1 : Line :3 : There are If without EndIf",
        "Rule 2 : Line :5 : Secon Debug:",
    };
    EXPECT_EQ(Lines(), want);

    // The next check closes that window and lists into a new one.
    HWND first = hMessage;
    RunDebug(PressOk);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Lines(), want);
}

TEST_F(Debug, AClosedMessageWindowIsMadeAnewByTheNextCheck) {
    Start();
    WriteSystem("boiler", "Rule 1\r\nEndRule\r\n", {});
    OpenProject({"boiler.lse"});
    RunDebug(PressOk);
    HWND first = hMessage;
    ASSERT_NE(first, nullptr);
    // Closes the window as its system menu would, not through the program's own code. hMessage
    // must become null on this path too, or it would go on naming a dead window.
    SendMessageA(first, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(hMessage, nullptr);
    RunDebug(PressOk);
    ASSERT_NE(hMessage, nullptr);
    EXPECT_TRUE(IsWindow(hMessage));
    EXPECT_EQ(Title(hMessage), "Debug Errors");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{Path("boiler.rul"), "Rule 1 : Line :1 : Secon Debug:"}));
}

// A finding leads to its line in the rules file, in one editor window.
TEST_F(Debug, DoubleClickOnAFindingPutsTheCaretOnItsLine) {
    Start();
    WriteSystem("boiler",
                "Rule 1\r\nIf a If b Then c EndIf\r\nEndRule\r\n"
                "Rule 2\r\nIf a Then b EndIf\r\nEndRule\r\n",
                {"hot\tcold"});
    OpenProject({"boiler.lse"});
    RunDebug(PressOk);
    // Reads hMessage at the moment of the click, so a row number refers to the list then on show.
    auto doubleClick = [&](int line) { DoubleClick(hMessage, line); };
    auto editors = Editors;
    auto caretLine = CaretLine;
    const std::vector<std::string> lines = Lines();
    // Turns a line's text into its row in the list. An ASSERT cannot be used in a function that
    // returns a value, so a missing text is reported and gives the row just past the end.
    auto indexOf = [&](const std::string& text) {
        auto at = std::find(lines.begin(), lines.end(), text);
        EXPECT_NE(at, lines.end()) << text;
        return int(at - lines.begin());
    };
    // The opposite line and the rules file line do nothing.
    doubleClick(indexOf("Opposite Result not defined - cold"));
    doubleClick(indexOf(Path("boiler.rul")));
    EXPECT_TRUE(editors().empty());

    doubleClick(indexOf("Rule 1 : Line :1 : There are If whithout Then"));
    ASSERT_EQ(editors().size(), 1u);
    HWND editor = editors()[0];
    EXPECT_EQ(Title(editor), Path("boiler.rul"));
    EXPECT_EQ(GetMdi(), editor);
    EXPECT_EQ(caretLine(editor), 1);

    // Another finding of the same file: the same window, to the top again.
    RestoreMdiCh(hMessage);
    doubleClick(indexOf("Rule 2 : Line :5 : Secon Debug:"));
    // Comparing the whole vector checks two things at once: there is still one editor, and it is
    // the same window as before.
    EXPECT_EQ(editors(), std::vector<HWND>{editor});
    EXPECT_EQ(GetMdi(), editor);
    EXPECT_EQ(caretLine(editor), 5);
    EXPECT_TRUE(shown.size() == 1u) << "only the end of the check was shown";
}

// The coloured editor of a rules file shows the check's findings at their
// lines, and the status line the message of the caret's line.
TEST_F(Debug, FindingsAreMarkedAtTheirLinesWithTheirMessageInTheStatusLine) {
    Start();
    const std::string rules =
        "Rule 1\r\nIf a If b Then c EndIf\r\nEndRule\r\n"
        "Rule 2\r\nIf a Then b EndIf\r\nEndRule\r\n";
    WriteSystem("boiler", rules, {});
    OpenProject({"boiler.lse"});
    // The editor is opened before the check runs, so the marks have to reach a window that is
    // already there.
    OpenEdit(Path("boiler.rul").c_str());
    Pump();
    HWND editor = GetMdi(), edit = GetWindow(editor, GW_CHILD);
    ASSERT_TRUE(IsRulesEdit(edit));
    EXPECT_FALSE(IsWindowVisible(StatusLine()));
    RunDebug(PressOk);
    const std::vector<std::string> lines = Lines();
    // Collects the line numbers out of the findings. The separator " : Line :" is 9 characters
    // long and stoll stops at the first character that is no digit, so "Rule 1 : Line :3 : Secon
    // Debug:" gives 3. A line with two findings is in here twice.
    std::vector<long long> marked;
    for (const std::string& l : lines)
        if (l.find(" : Line :") != std::string::npos)
            marked.push_back(std::stoll(l.substr(l.find(" : Line :") + 9)));
    ASSERT_FALSE(marked.empty());

    // Reads the format of a line through its first three characters. The six lines are all longer
    // than that, so the selection does not run into the next line.
    auto format = [&](int line) {
        LONG at = LONG(SendMessageA(edit, EM_LINEINDEX, WPARAM(line), 0));
        CHARRANGE r{at, at + 3};
        SendMessageA(edit, EM_EXSETSEL, 0, LPARAM(&r));
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
        return cf;
    };
    for (int line = 0; line < 6; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        bool finding = std::count(marked.begin(), marked.end(), line) > 0;
        CHARFORMAT2A cf = format(line);
        EXPECT_EQ((cf.dwEffects & CFE_UNDERLINE) != 0, finding);
        if (finding) {
            EXPECT_EQ(cf.bUnderlineType, CFU_UNDERLINEWAVE);
            EXPECT_EQ(cf.crBackColor, kFindingBack);
        }
    }
    // Marking changes formats, not text. If it set the modified flag, an untouched file would look
    // edited.
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));

    SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(editor), 0);
    Pump();
    EXPECT_TRUE(IsWindowVisible(StatusLine()));
    auto status = [] {
        char t[300] = "";
        GetWindowTextA(StatusLine(), t, sizeof t);
        return std::string(t);
    };
    LONG at = LONG(SendMessageA(edit, EM_LINEINDEX, WPARAM(marked[0]), 0));
    // Equal start and end place the caret without selecting anything.
    SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    Pump();
    // The search includes the separator after the number, so that 1 does not match 10. When a line
    // has several findings, the first in the list is the one expected.
    const std::string expected = [&] {
        for (const std::string& l : lines)
            if (l.find(" : Line :" + std::to_string(marked[0]) + " : ") != std::string::npos)
                return l;
        return std::string();
    }();
    EXPECT_NE(status().find(expected), std::string::npos) << status();
    for (int line = 0; line < 6; ++line)
        if (!std::count(marked.begin(), marked.end(), line)) {
            at = LONG(SendMessageA(edit, EM_LINEINDEX, WPARAM(line), 0));
            SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
            Pump();
            EXPECT_EQ(status(), "");
            break;
        }
}

TEST_F(Debug, SystemThatDoesNotOpenLeavesTheDialogOpen) {
    Start();
    WriteSystem("boiler", "Rule 1\r\nEndRule\r\n", {});
    // No file is written for the second system, so the check lists the first one and then fails to
    // open this one.
    OpenProject({"boiler.lse", "gone.lse"});
    shown.clear();
    bool openAfterError = false;
    RunDebug([&](HWND dlg) {
        PressOk(dlg);
        openAfterError = !IsWindowEnabled(frame);  // the modal dialog still holds the frame
        PressOk(dlg);                              // a new run, on the same list
        // Posted, not sent, so that the dialog closes after this callback has returned.
        PostMessageA(dlg, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(openAfterError);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Open System Error");
    EXPECT_EQ(shown[0].caption, "Debug");
    // Ok pressed twice in one dialog adds to the same window, so the lines of the first system
    // stand there twice. A new Debug command would start a new window.
    const std::vector<std::string> run = {Path("boiler.rul"), "Rule 1 : Line :1 : Secon Debug:"};
    std::vector<std::string> twice = run;
    twice.insert(twice.end(), run.begin(), run.end());
    EXPECT_EQ(Lines(), twice);
}

namespace {

// Stands for another program that sends the workbench messages: it tells
// whether one was answered while a run was going.
std::atomic<bool> g_running{false};
// Needs no atomic: ProbeProc runs on the thread that made the probe window, the same one that
// reads the flag after the run.
bool g_answeredInRun = false;

// A message sent from another thread is handed over when the receiving thread looks for messages.
// WM_APP arriving here during a run therefore shows that the check lets messages through.
LRESULT CALLBACK ProbeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) {
        if (g_running) g_answeredInRun = true;
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

// Rules of five shapes, clean and not, so that the list gets several thousand
// lines of every kind; they must come as the checker gives them, none lost,
// none twice, in order, and the list must be drawn again afterwards.
TEST_F(Debug, ManyLinesArriveInFullAndInOrderWhileMessagesAreAnswered) {
    Start();
    const char* const bodies[] = {
        "If a Then b Else c EndIf\r\n",
        "If a If b Then c EndIf\r\n",
        "IfAny x Then a Else b EndIfAny\r\n",
        "ForAll t In T\r\n  Refill(t) // low\r\nEndForAll\r\n",
        "If x Then a EndIfOr\r\n",
    };
    // Rule n takes body n % 5, so Rule 1 starts with the second shape and each shape comes 600
    // times.
    std::string rules;
    for (int n = 1; n <= 3000; ++n)
        rules += "Rule " + std::to_string(n) + "\r\n" + bodies[n % 5] + "EndRule\r\n";
    WriteSystem("plant", rules, {"hot\tcold"});
    WriteSystem("spare", "Rule 1\r\nEndRule\r\n", {});
    OpenProject({"plant.lse", "spare.lse"});

    // The expected lines come from the checker itself, run on the same project without any window,
    // so the test needs no copy of several thousand texts.
    vs::VectorLines checked;
    vs::LinesSink sink(checked);
    vs::CheckProgress quiet;
    ASSERT_EQ(vs::CheckProject(vs::FilesOf(Project()), sink, quiet), 0);
    const std::vector<std::string> want = checked.All();
    ASSERT_GT(want.size(), 5000u);  // several rounds of answering messages
    EXPECT_EQ(want.back(), "Rule 1 : Line :1 : Secon Debug:");

    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DebugProbe";
    RegisterClassA(&wc);
    HWND probe = CreateWindowA("DebugProbe", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_NE(probe, nullptr);
    std::atomic<bool> stop{false}, sending{false}, done{false};
    // Each SendMessageA blocks this thread until the test's thread answers, so messages keep
    // coming at the pace at which they are answered.
    std::thread other([&] {
        while (!stop) {
            sending = true;
            SendMessageA(probe, WM_APP, 0, 0);
            Sleep(1);
        }
        done = true;
    });
    // Waits until the other thread has begun sending, so that the run cannot be over before the
    // first message. The flag is up just around PressOk; answers given before or after it do not
    // count.
    RunDebug([&](HWND dlg) {
        while (!sending) Sleep(1);
        g_running = true;
        PressOk(dlg);
        g_running = false;
    });
    // Joining at once could hang: the other thread may be inside SendMessageA, waiting for this
    // one. Messages are pumped until it reports that it has left its loop.
    stop = true;
    while (!done) {  // its last message may still wait for an answer
        Pump();
        Sleep(1);
    }
    other.join();
    DestroyWindow(probe);

    EXPECT_TRUE(g_answeredInRun) << "nothing was answered until the run ended";
    const std::vector<std::string> got = Lines();
    EXPECT_EQ(got.size(), want.size());
    // Stops at the first difference or at the end of the shorter list, so a fault is reported as
    // one line and not as thousands.
    auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (g != got.end() && w != want.end())
        ADD_FAILURE() << "line " << (g - got.begin()) << " is \"" << *g << "\", the checker's \""
                      << *w << "\"";
    HWND list = GetWindow(hMessage, GW_CHILD);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The scroll range counts from 0, so a list of n lines ends at n - 1.
    si.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    EXPECT_EQ(si.nMax, int(want.size()) - 1) << "the scroll bar was left as before the lines";
}

// The dialog opens over the middle of the frame, not over its menu bar.
TEST_F(Debug, DialogIsCentredOnTheFrame) {
    Start();
    WriteSystem("boiler", "Rule 1\r\nEndRule\r\n", {});
    OpenProject({"boiler.lse"});
    // Both rectangles are taken while the dialog is open, since its window is gone when RunDebug
    // returns.
    RECT d{}, f{};
    RunDebug([&](HWND dlg) {
        GetWindowRect(dlg, &d);
        GetWindowRect(frame, &f);
        PostMessageA(dlg, WM_CLOSE, 0, 0);
    });
    // The sum of two edges is twice the centre, so a difference of 2 allows the centres to be one
    // pixel apart.
    EXPECT_NEAR(d.left + d.right, f.left + f.right, 2);
    EXPECT_NEAR(d.top + d.bottom, f.top + f.bottom, 2);
    EXPECT_GT(d.top, f.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
}

TEST_F(Debug, DeepCheckListsItsFindingsAndOpensTheRulesAtOne) {
    Start();
    Command(IDM_DEEPCHECK);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is not Opened VORN System");
    EXPECT_EQ(hDeep, nullptr);

    // A misspelt result and a copy of a rule.
    WriteSystem("boiler",
                "Rule 1\r\nIf hot Then\r\n\tConclude(cold, FULL);\r\nEndIf\r\nEndRule\r\n"
                "Rule 2\r\nIf hto Then\r\n\tConclude(cold, FULL);\r\nEndIf\r\nEndRule\r\n"
                "Rule 3\r\nIf hot Then\r\n\tConclude(cold, FULL);\r\nEndIf\r\nEndRule\r\n",
                {"hot\tcold"});
    // Both names are defined this time, each in its 50 bytes (3 + 47 and 4 + 46), so no finding
    // comes from a missing result.
    WriteFile("p.aux", std::string("hot") + std::string(47, '\0') + "cold" + std::string(46, '\0'));
    OpenProject({"boiler.lse"});
    shown.clear();
    Command(IDM_DEEPCHECK);
    EXPECT_TRUE(shown.empty());
    ASSERT_NE(hDeep, nullptr);
    EXPECT_EQ(Title(hDeep), "Deep Check");
    const std::vector<std::string> lines = Lines(hDeep);
    const std::string unknown =
        "Rule 2 : Line :6 : V001 'hto' is no fact, result, local variable or declared name of "
        "this system";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         Path("boiler.rul"),
                         unknown,
                         "Rule 3 : Line :10 : V007 the same rule as Rule 1",
                         "V003 result 'hot' is concluded by no rule",
                     }));

    // Rows count from 0 and the rules file is row 0, so row 2 is the finding about Rule 3.
    DoubleClick(hDeep, 2);
    ASSERT_EQ(Editors().size(), 1u);
    HWND editor = Editors()[0];
    EXPECT_EQ(Title(editor), Path("boiler.rul"));
    EXPECT_EQ(CaretLine(editor), 10);

    // Debug keeps its own window; a second deep check lists into a new one.
    HWND first = hDeep;
    Command(IDM_DEEPCHECK);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Lines(hDeep), lines);
}

TEST(FindingRows, EachRowKeepsItsOwnPlace) {
    FindingRows rows;
    // A row without a place still takes a number, which keeps the numbers equal to the rows of the
    // list on screen.
    rows.Add(std::nullopt);
    rows.Add(vs::FindingPlace{"a.rul", 3});
    rows.Add(vs::FindingPlace{"a.rul", 5});
    rows.Add(vs::FindingPlace{"b.rul", 0});
    rows.Add(vs::FindingPlace{"a.rul", 9});  // a file met again after another
    ASSERT_EQ(rows.size(), 5u);
    const std::pair<const char*, long long> want[] = {
        {"a.rul", 3}, {"a.rul", 5}, {"b.rul", 0}, {"a.rul", 9}};
    EXPECT_FALSE(rows.At(0));
    // Row 0 has no place, so row i is compared with entry i - 1.
    for (size_t i = 1; i < 5; ++i) {
        std::optional<vs::FindingPlace> p = rows.At(i);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->rulesFile, want[i - 1].first);
        EXPECT_EQ(p->line, want[i - 1].second);
    }
    // Asking for the row just past the end gives no place, like a row that has none.
    EXPECT_FALSE(rows.At(5));
}
