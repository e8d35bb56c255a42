/*
 * Carries one compile from the command line to the text on screen. The plan is made first, then
 * the window, because WM_CREATE creates the edit control that every message is shown in. A refused
 * plan ends there; otherwise both tools print through one inherited handle into kOutputFile, which
 * is read back and shown after each run. All of this happens before the message loop, so the
 * window is brought up to date by direct calls.
 */
#include "driver/win32/vornbcc.h"

#include <optional>
#include <string>

#include "driver/commandlines.h"
#include "driver/win32/toolrun.h"

namespace {

// Set by OnCreate while CreateWindowA is still running. There is one for the whole process, and
// ShowText must not be called before it exists.
HWND hText;

// The system's own text for an error code, without its line end.
std::string Reason(DWORD error) {
    char buf[512] = "";
    // Without IGNORE_INSERTS a system text containing %1 would ask for arguments that are not
    // passed. On failure n is 0, which leads to the numeric text below.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             error, 0, buf, sizeof buf, nullptr);
    std::string s(buf, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (s.empty()) s = "error " + std::to_string(error);
    return s;
}

void ShowText(const std::string& text) {
    SendMessageA(hText, EM_LIMITTEXT, text.size(), 0);
    SetWindowTextA(hText, text.c_str());
    // No messages are being dispatched while a tool runs, so the new text has to be painted now.
    UpdateWindow(hText);
}

// The whole output file into the text window.
void ShowOutput() {
    // RunTools still holds the file open for writing at the first call; without FILE_SHARE_WRITE
    // this open would fail with a sharing violation.
    HANDLE f = CreateFileA(kOutputFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string text;
    bool read = f != INVALID_HANDLE_VALUE;
    if (read) {
        char buf[65536];
        DWORD n;
        while ((read = ReadFile(f, buf, sizeof buf, &n, nullptr)) && n > 0) text.append(buf, n);
        // The end of the file is a successful read of 0 bytes, so read is false here only after a
        // failure, and the part already read gives way to the error text.
        if (!read) text.clear();
    }
    // Taken before CloseHandle, which may change the last error.
    DWORD error = GetLastError();
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    if (!read) text = std::string(kOutputFile) + " cannot be read: " + Reason(error) + ".";
    ShowText(vs::EditText(text));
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

// A tool that does not start leaves a line in the output saying so, rather
// than a silent gap.
void Run(const std::string& line, const vs::DriverNames& n, HANDLE output) {
    ToolAnswer a = RunTool({line, n.path[2], output});
    if (a.started) return;
    // Without a blank, find gives npos and the whole line is taken as the word.
    std::string word = line.substr(0, line.find(' '));
    std::string text = word + " could not be started: " + Reason(a.error) + ".\r\n";
    DWORD written;
    // The tools inherit this same handle and its file position, so the line lands after what has
    // been printed so far.
    WriteFile(output, text.data(), DWORD(text.size()), &written, nullptr);
}

void RunTools(const vs::DriverPlan& plan) {
    // Must live until both tools have ended, since they inherit the environment; the destructor
    // also covers the early return.
    IncludeForTools include(plan.names.path[3]);
    // TRUE makes the handle inheritable; without it the tools could not write to the file.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(kOutputFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, &sa,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        ShowText(std::string(kOutputFile) + " cannot be created: " + Reason(GetLastError()) +
                 ". Nothing was compiled.");
        return;
    }
    HANDLE oldOut = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    Run(plan.compilerLine, plan.names, out);
    // Shows the compiler's output before the second tool blocks again. The resource tool runs
    // whatever the compiler's result was.
    ShowOutput();
    Run(plan.resourceLine, plan.names, out);
    // Put back before the close, so that the process's standard output does not refer to a closed
    // handle.
    SetStdHandle(STD_OUTPUT_HANDLE, oldOut);
    CloseHandle(out);
    ShowOutput();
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
    // The refusal is shown only now because it needs the edit control.
    if (!plan.refusal.empty()) {
        ShowText(plan.refusal);
        return main;
    }
    ShowText("Compiling VornStudio Project...");
    RunTools(plan);
    return main;
}
