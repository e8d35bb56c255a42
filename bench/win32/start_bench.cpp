// The workbench's start under Wine beside a minimal window program in the
// same prefix (bench/compare.sh): each program is started again and again,
// in turns, and timed from its start until its window shows, for the
// workbench the About box. The first start of each is a warm-up.
//
//   vs_start_bench RUNS EXE TITLE [EXE TITLE ...]
//
// Prints, for each program, the median in milliseconds, and each median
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
    bool found;
};

BOOL CALLBACK Visit(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char t[128] = "";
    if (pid != s->pid || !IsWindowVisible(w) || !GetWindowTextA(w, t, sizeof t)) return TRUE;
    if (std::string(t) != s->title) return TRUE;
    s->found = true;
    return FALSE;
}

// Milliseconds from the start of exe until a visible window titled title
// shows; a negative value when it did not within 20 s.
double TimeStart(const std::string& exe, const char* title) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = "\"" + exe + "\"";
    auto t0 = Clock::now();
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    double ms = -1;
    for (;;) {
        Search s{pi.dwProcessId, title, false};
        EnumWindows(Visit, LPARAM(&s));
        double since = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (s.found) {
            ms = since;
            break;
        }
        if (since > 20000 || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
        Sleep(1);
    }
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fputs("usage: vs_start_bench RUNS EXE TITLE [EXE TITLE ...]\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const int programs = (argc - 2) / 2;
    std::vector<std::vector<double>> times(static_cast<size_t>(programs));
    for (int r = 0; r <= runs; ++r)
        for (int p = 0; p < programs; ++p) {
            double ms = TimeStart(argv[2 + 2 * p], argv[3 + 2 * p]);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no window \"%s\"\n", argv[2 + 2 * p], argv[3 + 2 * p]);
                return 1;
            }
            if (r > 0) times[size_t(p)].push_back(ms);  // the first start warms up
        }
    double first = 0;
    for (int p = 0; p < programs; ++p) {
        auto& t = times[size_t(p)];
        std::sort(t.begin(), t.end());
        double median = t[t.size() / 2];
        if (p == 0) first = median;
        std::printf("%s: median %.1f ms (%.1f-%.1f), %.2fx\n", argv[2 + 2 * p], median, t.front(),
                    t.back(), median / first);
    }
    return 0;
}
