// Builds VORN programs from generated sources and the runtime with the host
// compiler and runs them.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "generated_sources.h"

namespace vorn_test {

namespace fs = std::filesystem;

struct RunOutput {
    int status = -1;
    std::string out, err, build_log;
};

inline int Shell(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A scratch directory holding a copy of the runtime (the VORN Path) and the
// runtime's objects, compiled once against the support sources of `base`.
class RuntimeBuild {
  public:
    static constexpr const char* kSources[] = {"apivorn", "vars",     "dfactres", "inf_eng",
                                               "system",  "datafact", "numeric",  "utils"};

    explicit RuntimeBuild(const Project& base, const std::string& compiler = "g++")
        : compiler_(compiler) {
        std::string tmpl = (fs::temp_directory_path() / "vorn_rt_XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        fs::create_directories(root_ + "/vorn");
        fs::create_directories(root_ + "/base");
        fs::create_directories(root_ + "/obj");
        for (const auto& e : fs::directory_iterator(VORN_RUNTIME_DIR))
            if (e.is_regular_file())
                fs::copy_file(e.path(), root_ + "/vorn/" + e.path().filename().string(),
                              fs::copy_options::overwrite_existing);
        WriteGenerated(base, root_ + "/base", vorn());
        std::string cmd = "cd " + Quote(root_ + "/obj") + " && " + compiler_ + " " + kFlags +
                          " -I../base -I../vorn -c";
        for (const char* s : kSources) cmd += std::string(" ../vorn/") + s + ".cpp";
        cmd += " ../base/ddecom.cpp > ../runtime.log 2>&1";
        ok_ = Shell(cmd) == 0;
        log_ = ReadAll(root_ + "/runtime.log");
    }
    ~RuntimeBuild() {
        if (!std::getenv("VORN_TEST_KEEP")) fs::remove_all(root_);
    }

    bool ok() const { return ok_; }
    const std::string& log() const { return log_; }
    std::string vorn() const { return root_ + "/vorn"; }
    const std::string& root() const { return root_; }

    // Generates the project's sources into a directory of its own (whose
    // support sources must match the base's), compiles its rules source,
    // links it with the runtime's objects and runs it.
    RunOutput Run(const Project& p, const std::string& name, const std::string& input = "",
                  const std::string& env = "", const std::string& args = "") {
        RunOutput r;
        std::string dir = root_ + "/" + name;
        fs::create_directories(dir);
        WriteGenerated(p, dir, vorn());
        std::string exe = dir + "/api" + p.base;
        std::string cmd = "cd " + Quote(dir) + " && " + compiler_ + " " + kFlags +
                          " -I. -I../vorn " + p.base + "R.cpp ../obj/*.o -o " + Quote(exe) +
                          " > build.log 2>&1";
        int rc = Shell(cmd);
        r.build_log = ReadAll(dir + "/build.log");
        if (rc != 0) return r;
        WriteAll(dir + "/input.txt", input);
        r.status = Shell("cd " + Quote(dir) + " && " + env + " " + Quote(exe) + " " + args +
                         " < input.txt > out.txt 2> err.txt");
        r.out = ReadAll(dir + "/out.txt");
        r.err = ReadAll(dir + "/err.txt");
        return r;
    }

  private:
    static constexpr const char* kFlags = "-O0 -Wall";
    std::string compiler_;
    std::string root_;
    std::string log_;
    bool ok_ = false;
};

}  // namespace vorn_test
