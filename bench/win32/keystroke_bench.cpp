// A keystroke in the coloured editor on a large rules file: the file loaded
// into the same control the workbench makes, the caret put in the middle of
// the text, then keys sent one by one, each timed until the control has
// recoloured its line and painted (bench/keystroke_bench.sh).
//
//   vs_keystroke_bench RULESFILE [KEYS]
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "shell/win32/richedit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds, so a key that takes less than one still counts.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Stands in for a message loop: PeekMessageA returns at once when the queue is empty, so main gets
// control back between its timed steps.
void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Takes the times by value, because sorting them would otherwise disturb the caller's vector. A
// quantile is read at index q times the count, cut to a whole number and held to the last element:
// for 200 keys the median is ms[100], the upper of the two middle values, and p95 is ms[190].
void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    std::printf("%-22s %4zu keys  median %7.2f ms  p95 %7.2f ms  max %7.2f ms\n", what, ms.size(),
                at(0.5), at(0.95), ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vs_keystroke_bench RULESFILE [KEYS]\n");
        return 2;
    }
    // atoi gives 0 for a KEYS that is no number, which is raised to 1; without the argument 200
    // keys are sent.
    const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    vs::Bytes b;
    if (vs::ReadWhole(argv[1], b) != 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // SetWindowTextA needs a terminated string, which Bytes does not promise; a zero byte inside
    // the file would end the loaded text there.
    const std::string text(b.begin(), b.end());

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KeystrokeBench";
    RegisterClassA(&wc);
    HWND top = CreateWindowA("KeystrokeBench", "keystroke", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             1000, 800, nullptr, nullptr, wc.hInstance, nullptr);
    // "bare": the RichEdit alone, without the colouring, for comparison.
    const bool bare = argc > 3 && std::string(argv[3]) == "bare";
    // The RichEdit window class exists only once its library is loaded, so this has to come before
    // CreateWindowA.
    if (bare) LoadLibraryA("riched20.dll");
    HWND edit = bare ? CreateWindowA(RICHEDIT_CLASSA, nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                         ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                     0, 0, 0, 0, top, nullptr, wc.hInstance, nullptr)
                     : CreateRulesEdit(top, 1);
    // A null device with line width 1 turns word wrap off, so long lines stay whole.
    if (bare) SendMessageA(edit, EM_SETTARGETDEVICE, 0, 1);
    if (!top || !edit) {
        std::fprintf(stderr, "no RichEdit\n");
        return 1;
    }
    RECT r;
    GetClientRect(top, &r);
    MoveWindow(edit, 0, 0, r.right, r.bottom, TRUE);
    Pump();

    Clock::time_point t0 = Clock::now();
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextA(edit, text.c_str());
    // Paints before returning if anything is invalid, which brings the first paint into the load
    // time.
    UpdateWindow(edit);
    const double load = Ms(Clock::now() - t0);
    const LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    std::printf("%s: %.2f MB, %ld lines, loaded and painted in %.0f ms\n", argv[1],
                double(text.size()) / 1e6, long(lines), load);

    // Into the body of a rule in the middle of the file.
    LRESULT at = SendMessageA(edit, EM_LINEINDEX, WPARAM(lines / 2), 0);
    // Equal ends select nothing and just place the caret; scrolling it into view makes the later
    // edits cause real painting.
    SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SetFocus(edit);
    // Leftover messages and paints are cleared here so that the first probe does not pay for them.
    Pump();
    UpdateWindow(edit);

    // What the control's own position messages cost in the middle of the
    // text (Wine walks its paragraphs from the start for each).
    auto probe = [&](const char* what, auto call) {
        // The mean of ten calls, as a single one may be too short to time well.
        Clock::time_point k = Clock::now();
        for (int i = 0; i < 10; ++i) call();
        std::printf("%-28s %8.3f ms\n", what, Ms(Clock::now() - k) / 10);
    };
    probe("EM_LINEINDEX", [&] { SendMessageA(edit, EM_LINEINDEX, WPARAM(lines / 2), 0); });
    probe("EM_EXLINEFROMCHAR", [&] { SendMessageA(edit, EM_EXLINEFROMCHAR, 0, at); });
    probe("EM_GETLINECOUNT", [&] { SendMessageA(edit, EM_GETLINECOUNT, 0, 0); });
    probe("EM_GETFIRSTVISIBLELINE", [&] { SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0); });
    probe("EM_EXSETSEL", [&] {
        CHARRANGE cr{LONG(at), LONG(at)};
        SendMessageA(edit, EM_EXSETSEL, 0, LPARAM(&cr));
    });
    probe("EM_GETTEXTRANGE (10)", [&] {
        char buf[16];
        // Ten single-byte characters and the terminator take 11 of the 16 bytes.
        TEXTRANGEA tr{{LONG(at), LONG(at) + 10}, buf};
        SendMessageA(edit, EM_GETTEXTRANGE, 0, LPARAM(&tr));
    });
    probe("EM_SETCHARFORMAT (sel)", [&] {
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR;
        SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    });
    probe("EM_GETTEXTLENGTHEX", [&] {
        GETTEXTLENGTHEX g{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
        SendMessageA(edit, EM_GETTEXTLENGTHEX, WPARAM(&g), 0);
    });
    probe("EM_GETSCROLLPOS", [&] {
        POINT p;
        SendMessageA(edit, EM_GETSCROLLPOS, 0, LPARAM(&p));
    });
    // Typing starts at the chosen place, whatever the probes did to the selection.
    SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));

    auto press = [&](UINT msg, WPARAM wp) {
        Clock::time_point k = Clock::now();
        SendMessageA(edit, msg, wp, 0);
        UpdateWindow(edit);
        // The clock is read after the control has handled the key and painted, but before Pump, so
        // messages left in the queue count neither for this key nor for the next.
        double ms = Ms(Clock::now() - k);
        Pump();
        return ms;
    };
    std::vector<double> typed, back, enter;
    // Cycles through the nine characters without a line break, so all typing stays on one line:
    // 200 keys make 22 rounds and then "If".
    for (int i = 0; i < keys; ++i) typed.push_back(press(WM_CHAR, "If x Then"[i % 9]));
    // One backspace for each typed character, which takes the text back to what was loaded before
    // Enter is tried.
    for (int i = 0; i < keys; ++i) back.push_back(press(WM_KEYDOWN, VK_BACK));
    for (int i = 0; i < keys / 4; ++i) {
        enter.push_back(press(WM_KEYDOWN, VK_RETURN));
        // Joins the line again, untimed, so each Enter splits the same text.
        press(WM_KEYDOWN, VK_BACK);
    }
    Report("a character", typed);
    Report("backspace", back);
    Report("line break (Enter)", enter);
    // Pools the timed keys only: with 200 keys, 200 + 200 + 50 = 450 values.
    std::vector<double> all = typed;
    all.insert(all.end(), back.begin(), back.end());
    all.insert(all.end(), enter.begin(), enter.end());
    Report("every key", all);
    DestroyWindow(top);
    return 0;
}
