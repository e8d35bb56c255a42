// The workbench's start under Wine beside a minimal window program in the
// same prefix (bench/compare.sh): each program is started again and again,
// in turns, and timed from its start until its window shows, for the
// workbench the About box, and until the program, done showing and painting
// it, answers a message. The first start of each is a warm-up.
//
//   vs_start_bench RUNS EXE TITLE [EXE TITLE ...]
//
// Prints, for each program, the medians in milliseconds, and each median
// over the first program's.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Search {
    DWORD pid;
    const char* title;
    HWND found;
};

BOOL CALLBACK Visit(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char t[128] = "";
    if (pid != s->pid || !IsWindowVisible(w) || !GetWindowTextA(w, t, sizeof t)) return TRUE;
    if (std::string(t) != s->title) return TRUE;
    s->found = w;
    return FALSE;
}

struct Times {
    double shown = -1;      // the window is visible
    double answering = -1;  // and its thread has answered a message
};

// Milliseconds from the start of exe until a visible window titled title
// shows, and until its thread, done showing and painting it, answers a
// message; negative when it did not within 20 s.
Times TimeStart(const std::string& exe, const char* title) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    auto t0 = Clock::now();
    Times t;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return t;
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    for (;;) {
        Search s{pi.dwProcessId, title, nullptr};
        EnumWindows(Visit, LPARAM(&s));
        const double ms = since();
        if (s.found) {
            t.shown = ms;
            DWORD_PTR r = 0;
            if (SendMessageTimeoutA(s.found, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &r))
                t.answering = since();
            break;
        }
        if (ms > 20000 || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: vs_start_bench RUNS EXE TITLE [EXE TITLE ...]\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = (argc - 2) / 2;
    std::vector<std::vector<double>> shown{size_t(programs)}, answering{size_t(programs)};
    for (int r = 0; r <= runs; ++r)
        for (int p = 0; p < programs; ++p) {
            Times t = TimeStart(argv[2 + 2 * p], argv[3 + 2 * p]);
            if (t.answering < 0) {
                std::fprintf(stderr, "%s: no window \"%s\"\n", argv[2 + 2 * p], argv[3 + 2 * p]);
                return 1;
            }
            if (r == 0) continue;  // the first start warms up
            shown[size_t(p)].push_back(t.shown);
            answering[size_t(p)].push_back(t.answering);
        }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double shown0 = median(shown[0]), answering0 = median(answering[0]);
    for (int p = 0; p < programs; ++p) {
        auto& s = shown[size_t(p)];
        auto& a = answering[size_t(p)];
        const double ms = median(s), ma = median(a);
        std::printf("%s: shown %.1f ms (%.1f-%.1f), %.2fx; answering %.1f ms (%.1f-%.1f), %.2fx\n",
                    argv[2 + 2 * p], ms, s.front(), s.back(), ms / shown0, ma, a.front(), a.back(),
                    ma / answering0);
    }
    return 0;
}
