// Drives the real workbench through "&Debug" on a generated rule base, as a
// user would, from another process: it answers the About box, opens the
// project through the open dialog, presses "Ok" in the Debug dialog and times
// the run until "Debug Finalitzat" shows. Meanwhile a second thread sends the
// frame a message after another and keeps the longest wait for an answer.
//
//   vs_debug_bench make DIR RULES        writes DIR\bench.vrn, .aux, .lse, .rul, .siz
//   vs_debug_bench run EXE DIR [LINES]   runs Debug on DIR\bench.vrn; LINES gets a
//                                        sample of the lines of "Debug Errors"
// The paths inside the files are relative, so that `vorn check` run in DIR
// reads the same files.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/fileio.h"
#include "core/fixed.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Rule bodies of the usual shapes; the last two give findings. Eight rules
// in a row: six clean, two with findings, about 95 bytes a rule.
const char* const kBodies[] = {
    "If (Temp > High) Then\r\n  Alarm = 1\r\nElse\r\n  Alarm = 0\r\nEndIf\r\n",
    "ForAll T In Tanks\r\n  Refill(T) // when low\r\nEndForAll\r\n",
    "IfOr (Level < Min) (Flow < Low) Then\r\n  Pump = 1\r\nEndIfOr\r\n",
    "IfAny (Pump.Fault) (Valve.Fault) Then\r\n  Stop()\r\nOtherwise\r\n  Run()\r\nEndIfAny\r\n",
    "If a If b Then\r\n  c = 1\r\nEndIf\r\n",
    "If (Mode = 2) Then\r\n  Speed = 0\r\nEndIfOr\r\n",
};
const int kCycle[8] = {0, 1, 2, 3, 0, 4, 1, 5};

bool Put(const std::string& path, const vs::Bytes& b) {
    if (vs::WriteWhole(path, b) == 0) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

int Make(const std::string& dir, int rules) {
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string text;
    vs::ByteWriter index;
    for (int n = 1; n <= rules; ++n) {
        std::string rule = "Rule " + std::to_string(n) + "\r\n// Plant unit check\r\n" +
                           kBodies[kCycle[n % 8]] + "EndRule\r\n";
        vs::PutRuleType(index,
                        vs::rule_type{int32_t(rule.size()), n, "Rule " + std::to_string(n), 0});
        text += rule;
    }
    vs::LseFile lse;
    lse.RuleName = "bench.rul";
    lse.RuleSizeName = "bench.siz";
    lse.Opposites = {"hot\tcold", "open\tshut"};  // cold is no result
    vs::VrnFile vrn;
    vrn.EngNum = 1;
    vrn.EngineNames[1] = "bench.lse";
    vrn.ResAux = "bench.aux";
    const std::string at = dir + "\\bench.";
    if (!Put(at + "rul", vs::Bytes(text.begin(), text.end())) || !Put(at + "siz", index.take()) ||
        !Put(at + "lse", vs::EncodeLse(lse)) || !Put(at + "vrn", vs::EncodeVrn(vrn)) ||
        !Put(at + "aux", vs::WriteNameRecords({"hot", "open", "shut"})))
        return 2;
    std::printf("%d rules, %.2f MB\n", rules, double(text.size()) / 1e6);
    return 0;
}

std::string Text(HWND w) {
    char t[256] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

std::string Class(HWND w) {
    char c[64] = "";
    GetClassNameA(w, c, sizeof c);
    return c;
}

// The first top-level window of the thread that satisfies want.
HWND ThreadWindow(DWORD thread, const std::function<bool(HWND)>& want) {
    struct Search {
        const std::function<bool(HWND)>& want;
        HWND found;
    } s{want, nullptr};
    EnumThreadWindows(
        thread,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (!IsWindowVisible(w) || !s->want(w)) return TRUE;
            s->found = w;
            return FALSE;
        },
        LPARAM(&s));
    return s.found;
}

HWND Dialog(DWORD thread, const std::string& title) {
    return ThreadWindow(thread, [&](HWND w) { return Class(w) == "#32770" && Text(w) == title; });
}

// Polls every few milliseconds until found gives a window or the time is up.
HWND WaitFor(const std::function<HWND()>& found, double seconds, const char* what) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (HWND w = found()) return w;
        if (Clock::now() > until) {
            std::fprintf(stderr, "no %s after %.0f s\n", what, seconds);
            return nullptr;
        }
        Sleep(2);
    }
}

bool WaitGone(HWND w, double seconds) {
    return WaitFor([&] { return IsWindow(w) ? nullptr : HWND(1); }, seconds, "end of a dialog");
}

// Text of a static control of a message box.
std::string BoxText(HWND box) {
    std::string found;
    EnumChildWindows(
        box,
        [](HWND w, LPARAM lp) -> BOOL {
            std::string t = Text(w);
            if (Class(w) == "Static" && !t.empty()) *reinterpret_cast<std::string*>(lp) = t;
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// Sends the frame one message after another and keeps the longest wait.
class Pinger {
  public:
    explicit Pinger(HWND frame) : frame_(frame), thread_([this] { Run(); }) {}
    ~Pinger() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    double longest = 0;
    long answered = 0;

  private:
    void Run() {
        while (!stop_) {
            auto t0 = Clock::now();
            DWORD_PTR r;
            if (!SendMessageTimeoutA(frame_, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &r)) break;
            longest = std::max(longest, Seconds(Clock::now() - t0));
            ++answered;
            Sleep(1);
        }
    }
    HWND frame_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Reading a line from another process costs milliseconds under Wine: the
// first and last lines and a thousand between them, each as "index TAB text".
bool SampleLines(HWND list, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const long n = long(SendMessageA(list, LB_GETCOUNT, 0, 0));
    const long step = std::max(1L, n / 1000);
    for (long i = 0; i < n; ++i) {
        if (i >= 50 && i < n - 50 && i % step != 0) continue;
        // The "W" form: Wine copies its text back across processes, the "A" form not.
        wchar_t t[512] = L"";
        LRESULT got = SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(t));
        std::fprintf(f, "%ld\t%ls\n", i + 1, got < 0 ? L"" : t);
    }
    return std::fclose(f) == 0;
}

// Types a name into the open dialog and presses its Open button. The dialog
// fills its fields after it shows, so the name is set until it stays.
bool Choose(HWND open, HWND name, const std::string& text) {
    for (int tries = 0;; ++tries) {
        SendMessageA(name, WM_SETTEXT, 0, LPARAM(text.c_str()));
        Sleep(200);
        char now[MAX_PATH] = "";
        SendMessageA(name, WM_GETTEXT, sizeof now, LPARAM(now));
        if (now == text) break;
        if (tries == 50) {
            std::fprintf(stderr, "the open dialog does not take the name %s\n", text.c_str());
            return false;
        }
    }
    PostMessageA(open, WM_COMMAND, IDOK, LPARAM(GetDlgItem(open, IDOK)));
    Sleep(500);
    return true;
}

int Run(const std::string& exe, const std::string& dir, const std::string& linesPath) {
    char full[MAX_PATH];
    if (!GetFullPathNameA(dir.c_str(), sizeof full, full, nullptr)) return 2;
    const std::string folder = full;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                        &si, &pi)) {
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        return 2;
    }
    const DWORD ui = pi.dwThreadId;
    int rc = 2;
    auto finish = [&] {
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return rc;
    };
    WaitForInputIdle(pi.hProcess, 30000);

    HWND about = WaitFor([&] { return Dialog(ui, "About VornStudio"); }, 60, "About box");
    if (!about) return finish();
    HWND frame = ThreadWindow(ui, [](HWND w) { return Class(w) == "VornStudioWin"; });
    HWND mdi = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    if (!mdi) return finish();
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    if (!WaitGone(about, 30)) return finish();

    // Open VORN Project, through the open dialog.
    PostMessageA(frame, WM_COMMAND, IDM_OPENVORN, 0);
    HWND open = WaitFor([&] { return Dialog(ui, "Open VORN Project"); }, 30, "open dialog");
    if (!open) return finish();
    // The file name: the edit inside the combo box cmb13, or edt1 in the
    // old style.
    HWND name = GetDlgItem(open, 0x47c);
    for (HWND in = name; in; in = GetWindow(in, GW_CHILD)) name = in;
    if (!name) name = GetDlgItem(open, 0x480);
    // First the folder, as a user goes there: the dialog makes the folder it
    // shows the current directory, which the project's relative paths need.
    if (!Choose(open, name, folder) || !Choose(open, name, "bench.vrn")) return finish();
    if (!WaitGone(open, 30) ||
        !WaitFor([&] { return FindWindowExA(mdi, nullptr, "Projec", nullptr); }, 30, "project"))
        return finish();

    // "&Debug", and "Ok" in its dialog.
    PostMessageA(frame, WM_COMMAND, IDM_DEBUG, 0);
    HWND dlg = WaitFor([&] { return Dialog(ui, "Debug"); }, 30, "Debug dialog");
    HWND messages = FindWindowExA(mdi, nullptr, "Message", "Debug Errors");
    HWND list = messages ? GetWindow(messages, GW_CHILD) : nullptr;
    if (!dlg || !list) return finish();
    RECT d, f;
    GetWindowRect(dlg, &d);
    GetWindowRect(frame, &f);
    std::printf("Debug dialog at (%ld, %ld), its centre %+ld, %+ld pixels from the frame's\n",
                d.left, d.top, (d.left + d.right - f.left - f.right) / 2,
                (d.top + d.bottom - f.top - f.bottom) / 2);

    Pinger pinger(frame);
    auto start = Clock::now();
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                 LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
    HWND box = WaitFor(
        [&] {
            return ThreadWindow(
                ui, [&](HWND w) { return Class(w) == "#32770" && GetWindow(w, GW_OWNER) == dlg; });
        },
        3600, "end of the run");
    double filled = Seconds(Clock::now() - start);
    pinger.Stop();
    if (!box) return finish();
    std::string said = BoxText(box);
    LRESULT lines = SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::printf("filled in %.2f s: %ld lines, \"%s\"\n", filled, long(lines), said.c_str());
    std::printf("answered %ld messages meanwhile, the longest wait %.3f s\n", pinger.answered,
                pinger.longest);
    if (!linesPath.empty() && !SampleLines(list, linesPath)) {
        std::fprintf(stderr, "cannot write %s\n", linesPath.c_str());
        return finish();
    }
    rc = said == "Debug Finalitzat" ? 0 : 1;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitGone(dlg, 30);
    return finish();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "make") return Make(a[1], std::atoi(a[2].c_str()));
    if ((a.size() == 3 || a.size() == 4) && a[0] == "run")
        return Run(a[1], a[2], a.size() == 4 ? a[3] : std::string());
    std::fprintf(stderr,
                 "usage: vs_debug_bench make DIR RULES\n"
                 "       vs_debug_bench run EXE DIR [LINES]\n");
    return 2;
}
