// Runs a command several times as a whole process and prints the medians of
// its wall-clock and CPU (user + system) times and its largest peak memory,
// for bench/compare.sh. Standard output goes to OUT (default /dev/null).
//
//   vs_time RUNS [-o OUT] -- COMMAND ARGS...
//   prints: wall_ms cpu_ms peak_kb
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    int i = 2;
    const char* out = "/dev/null";
    if (argc > 3 && !std::strcmp(argv[i], "-o")) {
        out = argv[i + 1];
        i += 2;
    }
    if (argc < 4 || i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc) {
        std::fputs("usage: vs_time RUNS [-o OUT] -- COMMAND ARGS...\n", stderr);
        return 2;
    }
    char** cmd = argv + i + 1;
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> wall, cpu;
    long peak = 0;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 1);
            execvp(cmd[0], cmd);
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        if (pid < 0 || wait4(pid, &status, 0, &ru) < 0) return 2;
        auto t1 = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
            std::fprintf(stderr, "%s failed\n", cmd[0]);
            return 1;
        }
        wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        cpu.push_back((ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                      (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
        peak = std::max(peak, ru.ru_maxrss);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%.2f %.2f %ld\n", wall[wall.size() / 2], cpu[cpu.size() / 2], peak);
    return 0;
}
