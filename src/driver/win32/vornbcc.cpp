#include "driver/win32/vornbcc.h"

#include <optional>
#include <string>

#include "core/syserror.h"
#include "driver/commandlines.h"
#include "driver/win32/toolrun.h"

namespace {

HWND hText;
bool failed;  // the build failed or never ran

void ShowText(const std::string& text) {
    SendMessageA(hText, EM_LIMITTEXT, text.size(), 0);
    SetWindowTextA(hText, text.c_str());
    // No messages are being dispatched while a tool runs, so the new text has to be painted now.
    UpdateWindow(hText);
}

// g++ writes UTF-8 (its quotes among it); the window shows the system's
// 8-bit code page. Text that is not UTF-8 is shown as it is.
std::string ForWindow(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()),
                                nullptr, 0);
    if (n <= 0) return text;
    std::wstring wide(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(m), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), n, s.data(), m, nullptr, nullptr);
    return s;
}

// The output file as it stands; false (and the reason in `error`) when it
// cannot be read.
bool ReadOutput(std::string& text, DWORD& error) {
    HANDLE f = CreateFileA(kOutputFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    text.clear();
    bool read = f != INVALID_HANDLE_VALUE;
    if (read) {
        char buf[65536];
        DWORD n;
        while ((read = ReadFile(f, buf, sizeof buf, &n, nullptr)) && n > 0) text.append(buf, n);
        if (!read) text.clear();
    }
    error = GetLastError();
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    return read;
}

// The whole output file into the text window, its first error selected, or
// else its end in view: what the user looks for is never off-screen.
void ShowOutput() {
    std::string text;
    DWORD error;
    if (!ReadOutput(text, error))
        text = std::string(kOutputFile) + " cannot be read: " + vs::SystemReason(error) + ".";
    text = vs::EditText(ForWindow(text));
    ShowText(text);
    auto [first, last] = vs::FirstErrorLine(text);
    if (first == std::string::npos) first = last = text.size();
    SendMessageA(hText, EM_SETSEL, first, last);
    SendMessageA(hText, EM_SCROLLCARET, 0, 0);
}

// While a tool runs: the output so far, when it has grown.
void ShowGrowth() {
    static DWORD shown = 0;
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(kOutputFile, GetFileExInfoStandard, &d) || d.nFileSizeLow == shown)
        return;
    shown = d.nFileSizeLow;
    ShowOutput();
}

// INCLUDE points the tools at the compiler's include directory while they
// run, when it was set at all; its old value comes back afterwards.
class IncludeForTools {
  public:
    explicit IncludeForTools(const std::string& dir) {
        SetLastError(0);  // an empty INCLUDE also reads as 0
        DWORD n = GetEnvironmentVariableA("INCLUDE", nullptr, 0);
        if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return;
        std::string old(n, '\0');
        // The first call counts the terminating zero and this one does not: for "C:\INC" they
        // return 7 and 6, and the resize drops the zero.
        n = GetEnvironmentVariableA("INCLUDE", old.data(), n);
        old.resize(n);
        old_ = old;
        SetEnvironmentVariableA("INCLUDE", dir.c_str());
    }
    ~IncludeForTools() {
        // old_ stays unset when INCLUDE did not exist, and then nothing was changed that needs
        // restoring.
        if (old_) SetEnvironmentVariableA("INCLUDE", old_->c_str());
    }
    IncludeForTools(const IncludeForTools&) = delete;
    IncludeForTools& operator=(const IncludeForTools&) = delete;

  private:
    std::optional<std::string> old_;
};

// The program as it was before the build, put back when a step fails: a
// failed build changes no program (neither its bytes nor its time), and one
// that did not exist is not left half-made.
class KeptProgram {
  public:
    explicit KeptProgram(std::string exe) : exe_(std::move(exe)), copy_(exe_ + ".vs~kept") {
        existed_ = GetFileAttributesA(exe_.c_str()) != INVALID_FILE_ATTRIBUTES;
        kept_ = existed_ && CopyFileA(exe_.c_str(), copy_.c_str(), FALSE);
    }
    void Built() {
        if (kept_) DeleteFileA(copy_.c_str());
    }
    void Failed() {
        if (kept_)
            MoveFileExA(copy_.c_str(), exe_.c_str(), MOVEFILE_REPLACE_EXISTING);
        else if (!existed_)
            DeleteFileA(exe_.c_str());
    }

  private:
    std::string exe_, copy_;
    bool existed_ = false, kept_ = false;
};

void Write(HANDLE output, const std::string& text) {
    DWORD written;
    WriteFile(output, text.data(), DWORD(text.size()), &written, nullptr);
}

// Runs one tool; empty when it ran and ended with 0, else why the build
// stops. A tool that does not start leaves a line in the output saying so,
// rather than a silent gap.
std::string Run(const std::string& line, const char* tool, const vs::DriverNames& n, HANDLE output,
                bool& quit) {
    ToolAnswer a = RunTool({line, n.path[2], output, ShowGrowth});
    quit = a.quit;
    if (a.quit) return "the window was closed while " + std::string(tool) + " ran";
    if (!a.started) {
        std::string word = line.substr(0, line.find(' '));
        Write(output, word + " could not be started: " + vs::SystemReason(a.error) + ".\r\n");
        return word + " could not be started";
    }
    if (a.exitCode != 0)
        return std::string(tool) + " ended with status " + std::to_string(a.exitCode);
    return "";
}

// Both tools in turn, the second only when the first succeeded; the last
// line of the output says how the build ended. True when it succeeded.
bool RunTools(const vs::DriverPlan& plan) {
    IncludeForTools include(plan.names.path[3]);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(kOutputFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &sa,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        ShowText(std::string(kOutputFile) + " cannot be created: " +
                 vs::SystemReason(GetLastError()) + ". Nothing was compiled.");
        return false;
    }
    const std::string exe = vs::ProgramFile(plan.names);
    KeptProgram kept(exe);
    HANDLE oldOut = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    bool quit = false;
    std::string why = Run(plan.compilerLine, "bcc32", plan.names, out, quit);
    if (why.empty()) {
        if (!quit) ShowOutput();
        why = Run(plan.resourceLine, "brc32", plan.names, out, quit);
    } else {
        why += ", brc32 was not run";
    }
    if (why.empty()) {
        kept.Built();
        Write(out, "Build finished: " + exe + ".\r\n");
    } else {
        kept.Failed();
        Write(out, "Build failed: " + why + ". " + exe + " was not changed.\r\n");
    }
    SetStdHandle(STD_OUTPUT_HANDLE, oldOut);
    CloseHandle(out);
    if (!quit) ShowOutput();
    return why.empty();
}

bool Register(HINSTANCE inst) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowFunc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "CM";
    // An already registered class is accepted, so a second call in the same process still gets its
    // window.
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void OnCreate(HWND hwnd) {
    // Created with no size; WM_SIZE stretches it over the client area.
    hText = CreateWindowA("EDIT", "",
                          WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                              ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN,
                          0, 0, 0, 0, hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hText, SW_SHOW);
}

void OnSize(LPARAM lp) {
    MoveWindow(hText, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
    UpdateWindow(hText);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT.
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
}

}  // namespace

HWND DriverText() {
    return hText;
}

bool DriverFailed() {
    return failed;
}

LRESULT CALLBACK WindowFunc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            OnCreate(hwnd);
            return 0;
        case WM_SIZE:
            OnSize(lp);
            break;
        case WM_SETFOCUS:
            SetFocus(hText);
            break;
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of wp itself: 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE.
            if ((wp & 0xFFF0) != SC_CLOSE) break;
            PostQuitMessage(0);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND CompileWithDriver(HINSTANCE inst, std::string_view commandLine) {
    vs::DriverPlan plan = vs::PlanDriver(commandLine);
    if (!Register(inst)) return nullptr;
    HWND main = CreateWindowA("CM", "VornStudio compiler for Borland 4.5",
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              HWND_DESKTOP, nullptr, inst, nullptr);
    if (!main) return nullptr;
    ShowWindow(main, SW_SHOW);
    failed = true;
    if (!plan.refusal.empty()) {
        ShowText(plan.refusal);
        return main;
    }
    ShowText("Compiling VornStudio Project...");
    failed = !RunTools(plan);
    // Execute waits for the build and then shows the program: a window with
    // nothing to read would stand in its way. Failures stay to be read.
    char close[2] = "";
    if (!failed && GetEnvironmentVariableA(kCloseWhenBuilt, close, sizeof close) == 1 &&
        close[0] == '1')
        PostMessageA(main, WM_CLOSE, 0, 0);
    return main;
}
