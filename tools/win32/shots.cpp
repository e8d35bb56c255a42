// Drives the real workbench from another process to the scenes of the
// screenshots in docs/: the frame just started, a project with its system,
// its rules and the findings of "&Debug", those rules in the coloured editor
// with a finding marked, and the Facts Base dialog. At each
// scene it writes DIR\NAME.ready and waits until the script, having taken
// the picture, removes it.
//
//   vs_shots make DIR         writes a small project into DIR
//   vs_shots run EXE DIR      runs EXE in DIR through the scenes
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/dat.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"
#include "rules/win32/rules_ids.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// The third rule lacks its EndIfOr: "&Debug" has something to show.
const char* const kRules[] = {
    "If temp > 80 - margin Then\r\n    Conclude(overheat, FULL);\r\nElse\r\n"
    "    Conclude(normaltemp, HIGH);\r\nEndIf\r\n",
    "IfOr press.IsHigh(), press.IsHighest() Then\r\n    Conclude(highpress, FULL);\r\n"
    "EndIfOr\r\n",
    "IfOr press.IsLow(), press.IsLowest() Then\r\n    Conclude(lowpress, HIGH);\r\n",
    "IfAny overheat, highpress Then\r\n    Conclude(shutdown, FULL);\r\n"
    "    put_box(\"boiler: shutdown\");\r\nEndIfAny\r\n",
};

// Spreads the five levels evenly over the range, so the limits alone fix them: 0 to 120 gives a
// step of 1.2, lowest 0, low 30, normal 60, high 90 and highest 120.
vs::Dat Fact(const char* name, const char* what, const char* unit, double lo, double hi,
             int ident) {
    vs::Dat d;
    d.Name = name;
    d.Description = what;
    d.KnowType = "DETECTION";
    d.Units = unit;
    d.inf_limit = lo;
    d.sup_limit = hi;
    d.Step = (hi - lo) / 100;
    d.lowest = lo;
    d.low = lo + (hi - lo) / 4;
    d.normal = (lo + hi) / 2;
    d.high = hi - (hi - lo) / 4;
    d.highest = hi;
    d.Interval = 10;
    d.Ident = ident;
    return d;
}

// WriteWhole gives 0 on success. A failure is reported here with its path, so callers only need to
// pass the false on.
bool Put(const std::string& path, const vs::Bytes& b) {
    if (vs::WriteWhole(path, b) == 0) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// The path has to be absolute because Run starts the program with this directory as its current
// one, and a relative name would be looked up from there a second time.
std::string Full(const std::string& dir) {
    char full[MAX_PATH] = "";
    GetFullPathNameA(dir.c_str(), sizeof full, full, nullptr);
    return full;
}

int Make(const std::string& where) {
    // The result is not checked: a directory that already exists is fine, and one that could not
    // be made shows up as a failure of the first Put.
    CreateDirectoryA(where.c_str(), nullptr);
    const std::string dir = Full(where) + "\\";
    std::string text;
    vs::ByteWriter index;
    int n = 0;
    for (const char* body : kRules) {
        ++n;
        // The size in the index counts the complete rule text, so the heading and the EndRule line
        // must be in place before the record is put. For rule 1 that is 8 bytes for "Rule 1\r\n",
        // the body, and 9 for "EndRule\r\n". Records follow the order of the rules in the text.
        std::string rule = "Rule " + std::to_string(n) + "\r\n" + body + "EndRule\r\n";
        vs::PutRuleType(index,
                        vs::rule_type{int32_t(rule.size()), n, "Rule " + std::to_string(n), 0});
        text += rule;
    }
    // One list goes into both the system file and the facts base, which keeps the two in
    // agreement.
    const std::vector<vs::Dat> facts = {
        Fact("temp", "Water temperature", "C", 0, 120, 1),
        Fact("press", "Boiler pressure", "bar", 0, 10, 2),
    };
    vs::LseFile lse;
    lse.RuleName = dir + "boiler.rul";
    lse.RuleSizeName = dir + "boiler.siz";
    lse.KnowName = dir + "plant.fac";
    lse.KTypeName = dir + "plant.typ";
    lse.Facts = facts;
    // Each entry is a pair of names separated by a tab.
    lse.Opposites = {"overheat\tnormaltemp", "highpress\tlowpress"};
    vs::VrnFile vrn;
    vrn.MainName = dir + "main.cpp";
    vrn.EngNum = 1;
    // The single system goes into slot 1, not slot 0, to go with an EngNum of 1.
    vrn.EngineNames[1] = dir + "boiler.lse";
    vrn.ResAux = dir + "plant.aux";
    vrn.ResNum = 1;
    vrn.Results = {dir + "plant.rst"};
    const std::string main = "void VORNmain()\r\n{\r\n    boiler.engine();\r\n}\r\n";
    // The first write that fails stops the rest, and files already written stay. The result file
    // names five conclusions while the results list holds four of them, without lowpress.
    if (!Put(dir + "boiler.rul", vs::Bytes(text.begin(), text.end())) ||
        !Put(dir + "boiler.siz", index.take()) || !Put(dir + "boiler.lse", vs::EncodeLse(lse)) ||
        !Put(dir + "plant.fac", vs::WriteDats(facts)) ||
        !Put(dir + "plant.vrn", vs::EncodeVrn(vrn)) ||
        !Put(dir + "plant.aux",
             vs::WriteNameRecords({"overheat", "normaltemp", "highpress", "shutdown"})) ||
        !Put(dir + "plant.rst", vs::WriteNameRecords({"overheat", "normaltemp", "highpress",
                                                      "lowpress", "shutdown"})) ||
        !Put(dir + "main.cpp", vs::Bytes(main.begin(), main.end())))
        return 2;
    return 0;
}

// Reads captions of top-level windows in the other process. GetWindowText does not fetch the text
// of another process's controls, which is why Choose sends WM_GETTEXT instead. Longer captions are
// cut to 255 characters.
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

// Looks once, without waiting, at the visible top-level windows of the thread and returns the
// first that `want` accepts, or null. A window that exists but is still hidden does not count.
HWND ThreadWindow(DWORD thread, const std::function<bool(HWND)>& want) {
    struct Search {
        const std::function<bool(HWND)>& want;
        HWND found;
    } s{want, nullptr};
    // The callback must be a plain function and so can capture nothing; the condition and the
    // result travel through the LPARAM. Returning FALSE ends the enumeration at the first match.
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

// "#32770" is the window class of standard dialogs. The title must match exactly, and null means
// the dialog is not up yet, which lets WaitFor poll this.
HWND Dialog(DWORD thread, const std::string& title) {
    return ThreadWindow(thread, [&](HWND w) { return Class(w) == "#32770" && Text(w) == title; });
}

// Polls every 20 ms. The condition is tried before the clock is read, so it runs at least once
// even when the time is already up. Only null or not null matters here, so conditions that have no
// window to return can answer with a marker.
HWND WaitFor(const std::function<HWND()>& found, double seconds, const char* what) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (HWND w = found()) return w;
        if (Clock::now() > until) {
            std::fprintf(stderr, "no %s after %.0f s\n", what, seconds);
            return nullptr;
        }
        Sleep(20);
    }
}

bool WaitGone(HWND w, double seconds) {
    // HWND(1) is only a non-null marker for "gone" and must not be used as a window.
    return WaitFor([&] { return IsWindow(w) ? nullptr : HWND(1); }, seconds, "end of a dialog");
}

// Types a path into the open dialog and presses Open; the dialog fills its
// fields after it shows, so the name is set until it stays.
bool Choose(HWND open, const std::string& path) {
    HWND name = GetDlgItem(open, 0x47c);
    // Goes down the chain of first children to the innermost window, which is the one that takes
    // the text. The second id is tried only when the first does not exist.
    for (HWND in = name; in; in = GetWindow(in, GW_CHILD)) name = in;
    if (!name) name = GetDlgItem(open, 0x480);
    // Sets the name, gives the dialog 200 ms to overwrite it, and reads it back. After 51 tries, a
    // little over 10 seconds, it gives up; a missing control ends the same way, since the text
    // read stays empty.
    for (int tries = 0;; ++tries) {
        SendMessageA(name, WM_SETTEXT, 0, LPARAM(path.c_str()));
        Sleep(200);
        char now[MAX_PATH] = "";
        SendMessageA(name, WM_GETTEXT, sizeof now, LPARAM(now));
        if (now == path) break;
        if (tries == 50) return false;
    }
    // Posted, so that this process is not held while the dialog handles the button. A dialog that
    // refuses the path stays open and makes WaitGone fail after 30 seconds.
    PostMessageA(open, WM_COMMAND, IDOK, LPARAM(GetDlgItem(open, IDOK)));
    return WaitGone(open, 30);
}

// Tells the script the scene is ready and waits for its picture.
bool Scene(const std::string& dir, const std::string& name) {
    Sleep(1500);  // repaints settle
    const std::string ready = dir + "\\" + name + ".ready";
    if (!Put(ready, vs::Bytes(name.begin(), name.end()))) return false;
    std::printf("scene %s\n", name.c_str());
    // Output to a pipe or file is buffered, and the line has to get out before the wait below.
    std::fflush(stdout);
    return WaitFor(
               [&] {
                   return GetFileAttributesA(ready.c_str()) == INVALID_FILE_ATTRIBUTES ? HWND(1)
                                                                                       : nullptr;
               },
               120, "picture of the scene") != nullptr;
}

bool OpenThrough(HWND frame, DWORD ui, int command, const char* title, const std::string& path) {
    // The command runs a modal dialog, so a sent message would not return until that dialog ended,
    // and nobody would be left to fill it in.
    PostMessageA(frame, WM_COMMAND, command, 0);
    HWND open = WaitFor([&] { return Dialog(ui, title); }, 30, title);
    return open && Choose(open, path);
}

int Run(const std::string& exe, const std::string& where) {
    const std::string dir = Full(where);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(),
                        &si, &pi)) {
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        return 2;
    }
    // All searches for top-level windows are limited to the program's first thread, so its frame
    // and dialogs must belong to that one.
    const DWORD ui = pi.dwThreadId;
    int rc = 2;
    // Every way out after the start goes through here, so no process or handle is left behind. The
    // program is ended by force, without its closing commands. The result is `rc` as it stands at
    // the call: 2 until the last scene is done.
    auto finish = [&] {
        TerminateProcess(pi.hProcess, 0);
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return rc;
    };
    // The result is ignored because the wait for the About box decides whether the start worked.
    WaitForInputIdle(pi.hProcess, 30000);
    HWND about = WaitFor([&] { return Dialog(ui, "About VornStudio"); }, 60, "About box");
    // The frame is looked up only once, so it must already be visible when the About box shows.
    HWND frame = ThreadWindow(ui, [](HWND w) { return Class(w) == "VornStudioWin"; });
    HWND mdi = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    if (!about || !mdi) return finish();
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    if (!WaitGone(about, 30) || !Scene(dir, "frame")) return finish();

    // The project, its system, and a check of its rules.
    if (!OpenThrough(frame, ui, IDM_OPENVORN, "Open VORN Project", dir + "\\plant.vrn") ||
        !OpenThrough(frame, ui, IDM_OPENENGINE, "Open VORN System", dir + "\\boiler.lse"))
        return finish();
    PostMessageA(frame, WM_COMMAND, IDM_DEBUG, 0);
    HWND dlg = WaitFor([&] { return Dialog(ui, "Debug"); }, 30, "Debug dialog");
    if (!dlg) return finish();
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                 LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
    // The box that reports the end of the check is recognised by its owner, the Debug dialog, and
    // not by its title.
    HWND box = WaitFor(
        [&] {
            return ThreadWindow(
                ui, [&](HWND w) { return Class(w) == "#32770" && GetWindow(w, GW_OWNER) == dlg; });
        },
        60, "end of the check");
    if (!box) return finish();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    // Waits for the Debug dialog rather than the box, because the findings are read only after the
    // whole check has closed.
    if (!WaitGone(dlg, 30)) return finish();
    // A double click on the first finding of a rule shows it in the rules.
    HWND messages = FindWindowExA(mdi, nullptr, "Message", "Debug Errors");
    HWND list = messages ? GetWindow(messages, GW_CHILD) : nullptr;
    if (!list) return finish();
    LRESULT lines = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < lines; ++i) {
        wchar_t t[512] = L"";
        SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(t));
        // Lines with this mark are passed over, and only a line that names a rule line is opened.
        // If none fits, the loop ends quietly and the scene is taken without a finding opened.
        if (std::wstring(t).find(L"Secon Debug") != std::wstring::npos) continue;
        if (std::wstring(t).find(L" : Line :") == std::wstring::npos) continue;
        // The notification below carries no line number, so the selection has to be set first. It
        // goes to the list's parent, as a real double click would send it, and being sent, it is
        // handled before the windows are tiled.
        SendMessageA(list, LB_SETCURSEL, WPARAM(i), 0);
        SendMessageA(messages, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(list));
        break;
    }
    // Every window in sight: project, system, rules and findings.
    SendMessageA(frame, WM_COMMAND, IDM_TILEH, 0);
    if (!Scene(dir, "workbench")) return finish();

    // The rules in the coloured editor, the caret on the finding: its line
    // marked, its message in the status line.
    HWND editor = FindWindowExA(mdi, nullptr, "Main", nullptr);
    if (!editor) return finish();
    SendMessageA(mdi, WM_MDIMAXIMIZE, WPARAM(editor), 0);
    if (!Scene(dir, "editor")) return finish();
    // Undoes the maximizing, so the next scene again has the tiled windows behind its dialog.
    SendMessageA(mdi, WM_MDIRESTORE, WPARAM(editor), 0);

    // A dialog: the facts base, its first fact shown.
    PostMessageA(frame, WM_COMMAND, IDM_OPENRESOURCE, 0);
    HWND open = WaitFor([&] { return Dialog(ui, "Open Resource"); }, 30, "open dialog");
    if (!open || !Choose(open, dir + "\\plant.fac")) return finish();
    HWND facts = WaitFor([&] { return Dialog(ui, "Facts Base"); }, 30, "Facts Base dialog");
    if (!facts) return finish();
    HWND factList = GetDlgItem(facts, IDC_KN_FACTS);
    // Selects the first fact and then reports a double click, as with the findings list, but with
    // the control's own id because the dialog's command carries it.
    SendMessageA(factList, LB_SETCURSEL, 0, 0);
    SendMessageA(facts, WM_COMMAND, MAKEWPARAM(IDC_KN_FACTS, LBN_DBLCLK), LPARAM(factList));
    if (!Scene(dir, "dialog")) return finish();
    // Success is set only here, after the last picture was taken; an earlier exit reports 2.
    rc = 0;
    return finish();
}

}  // namespace

// Wrong arguments give the same exit status, 2, as a failed run, so a script tells them apart only
// by the text on stderr.
int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 2 && a[0] == "make") return Make(a[1]);
    if (a.size() == 3 && a[0] == "run") return Run(a[1], a[2]);
    std::fprintf(stderr, "usage: vs_shots make DIR\n       vs_shots run EXE DIR\n");
    return 2;
}
