// VORN runtime: the program around VORNmain.
//
// Windows: a window that shows what put_box writes (and the trace when it is
// on), runs VORNmain at start, on the menu's "Run" and whenever an item
// arrives through DDE, and serves the items through DDEML under the service
// name ItemVs (poke: NewData by item number; request: the item's latest text;
// execute "Run": runs VORNmain).
// Elsewhere: a console program; put_box writes to standard output, the trace
// to standard error, and item values come as NAME=VALUE lines on standard
// input: each group of lines, ended by an empty line or the end of input,
// is applied and followed by one run of VORNmain.
//
// Both: NAME=VALUE arguments are applied before the first run; "--trace" or
// VORN_TRACE=1 turns the trace on. On Windows, VORN_ECHO=FILE also writes the
// window's lines to FILE, VORN_QUIT=n closes the window after the n-th run,
// and VORN_INPUT=FILE takes FILE's groups of NAME=VALUE lines as the console
// program takes its standard input: one run per group, the first in place of
// the run at start (a tester runs a case's runs so).
#ifdef _WIN32
#include <windows.h>
#include <ddeml.h>
#else
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "shell.h"
#include "ddecom.h"
#include "VornApi.h"
#include "inf_eng.h"
#include "itemline.h"
#include "report.h"

namespace {

// The latest text of each item, kept by SetItem and handed out on a DDE request. An item that has
// not been set yet reads as an empty string.
std::vector<std::string> item_text(numItems > 0 ? numItems : 1);

bool IsOn(const char* v) {
    // Null, an empty string and exactly "0" mean off; any other text, even "no", means on.
    return v && *v && strcmp(v, "0") != 0;
}

// The item of a name or a number; -1 when there is none.
int FindItem(const std::string& name) {
    int i = ItemNumber(name.c_str());
    return i >= 0 ? i : vorn::ItemIndex(name, numItems);
}

// An item's type, learned from what NewData does with it (the generated
// sources say it nowhere else), on DDEinfo's own bytes, which are put back
// afterwards: a text item keeps a difference between "A" and "B"; a
// floating one between "0" and "0.5"; a float keeps none between "0.1" and
// "0.10000000001"; a whole number's width is the bytes that "-1" sets.
vorn::ItemType Probe(int i) {
    typedef std::vector<unsigned char> Image;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(&DDEinfo);
    auto image = [&] { return Image(at, at + sizeof DDEinfo); };
    auto set = [&](const char* text) {
        std::vector<char> buf(text, text + strlen(text) + 1);
        NewData(i, buf.data());
        return image();
    };
    const Image saved = image();
    vorn::ItemType t = {vorn::ItemType::Text, 0, false};
    if (set("A") == set("B")) {
        const Image zero = set("0");
        if (zero != set("0.5")) {
            t.kind = vorn::ItemType::Floating;
            t.single = set("0.1") == set("0.10000000001");
        } else {
            t.kind = vorn::ItemType::Integer;
            const Image minus = set("-1");
            for (size_t k = 0; k < minus.size(); ++k) t.bytes += minus[k] != zero[k];
        }
    }
    memcpy(reinterpret_cast<void*>(&DDEinfo), saved.data(), saved.size());
    return t;
}

std::vector<vorn::ItemType> item_type;

const vorn::ItemType& TypeOf(int i) {
    if (item_type.empty())
        for (int k = 0; k < numItems; ++k) item_type.push_back(Probe(k));
    return item_type[i];
}

void SetItem(int i, const std::string& value) {
    item_text[i] = value;
    std::vector<char> buf(value.begin(), value.end());
    buf.push_back(0);
    NewData(i, buf.data());
}

// "NAME=VALUE" applied; otherwise why not (the item is left as it was).
std::string ApplyLine(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return "not an item";
    const std::string name = vorn::Trimmed(line.substr(0, eq), true);
    const int i = FindItem(name);
    if (i < 0) return "not an item";
    const std::string value = line.substr(eq + 1);
    if (const char* why = vorn::ValueProblem(TypeOf(i), value)) return name + ": " + why;
    SetItem(i, value);
    return "";
}

void StatusText(char* out, size_t size) {
    int n = snprintf(out, size, "%s", hora);
    for (INFERENCE_ENGINE* e : vorn::Engines()) {
        // snprintf returns the length it wanted, not the length it wrote. Once that reaches size
        // the text is already cut, and going on would make size - n wrap round to a huge number.
        if (n < 0 || static_cast<size_t>(n) >= size) break;
        n += snprintf(out + n, size - n, "   %s: %d run%s, %d pass%s%s", e->description, e->runs,
                      e->runs == 1 ? "" : "s", e->passes, e->passes == 1 ? "" : "es",
                      e->settled ? "" : " (did not settle)");
    }
}

}  // namespace

void put_box(char* text) {
    // The cast picks the const overload, which does the work; without it this function would call
    // itself without end.
    put_box(static_cast<const char*>(text));
}

#ifndef _WIN32

void put_box(const char* text) {
    vorn::ReportLine(text);
    fputs(text ? text : "", stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

void vorn::TraceOut(const char* line) {
    fputs(line, stderr);
    fputc('\n', stderr);
    fflush(stderr);
}

namespace {
// A line of input (0: an argument) that was not applied, and why; the line
// cut short and its control characters shown as "?".
void Report(unsigned long number, const std::string& why, const std::string& line) {
    if (why.empty()) return;
    std::string shown = line.substr(0, 80);
    for (size_t k = 0; k < shown.size(); ++k)
        if (static_cast<unsigned char>(shown[k]) < 0x20) shown[k] = '?';
    if (line.size() > shown.size()) shown += "...";
    if (number)
        fprintf(stderr, "%s: line %lu: %s: %s\n", ApVs, number, why.c_str(), shown.c_str());
    else
        fprintf(stderr, "%s: %s: %s\n", ApVs, why.c_str(), shown.c_str());
}
}  // namespace

namespace {
void RunMain() {
    vorn::StampTime();
    VORNmain();
    vorn::ReportWrite();
    if (ActivatSB && vorn::trace_on) {
        char status[512];
        StatusText(status, sizeof status);
        vorn::TraceOut(status);
    }
}
}  // namespace

int main(int argc, char** argv) {
    vorn::trace_on = IsOn(getenv("VORN_TRACE"));
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--trace") == 0)
            vorn::trace_on = 1;
        else if (*argv[i])
            Report(0, ApplyLine(argv[i]), argv[i]);
    }
    if (isatty(0)) {
        RunMain();
        return 0;
    }
    int runs = 0, pending = 0;
    vorn::LineReader reader(stdin);
    std::string line, problem;
    while (reader.Next(line, problem)) {
        if (problem.empty()) line = vorn::Trimmed(line, false);
        if (problem.empty() && line.empty()) {
            RunMain();
            runs++;
            pending = 0;
            continue;
        }
        Report(reader.number(), problem.empty() ? ApplyLine(line) : problem, line);
        pending = 1;
    }
    if (pending || runs == 0) RunMain();
    return 0;
}

#else

namespace {

const UINT kRunNow = WM_APP + 1;
const UINT kInputRun = WM_APP + 2;
enum { IDM_RUN = 101, IDM_TRACE = 102, IDM_EXIT = 103 };

HWND frame = nullptr;
HWND box = nullptr;
HWND status = nullptr;
DWORD dde_inst = 0;
HSZ dde_service = nullptr;
FILE* echo = nullptr;
int quit_after_runs = 0;
int runs_done = 0;
FILE* input = nullptr;  // VORN_INPUT's file while groups remain
vorn::LineReader* input_reader = nullptr;
int input_runs = 0;
std::vector<std::string> early;  // lines written before the window exists

void AddLine(const char* text) {
    // The echo comes before the test for the list box, so lines held in early are already in the
    // file.
    if (echo) {
        fprintf(echo, "%s\n", text);
        fflush(echo);
    }
    if (!box) {
        early.push_back(text);
        return;
    }
    LRESULT at = SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Scrolls the new line into view. A negative index means the list box did not take the line.
    if (at >= 0) SendMessageA(box, LB_SETTOPINDEX, at, 0);
}

void Layout() {
    RECT rc;
    GetClientRect(frame, &rc);
    // The strip is 20 pixels high when shown and 0 when not: a client area 400 high gives the list
    // 380 with the strip below it, or all 400.
    int sh = status && ActivatSB ? 20 : 0;
    if (status) {
        ShowWindow(status, ActivatSB ? SW_SHOW : SW_HIDE);
        MoveWindow(status, 0, rc.bottom - sh, rc.right, sh, TRUE);
    }
    MoveWindow(box, 0, 0, rc.right, rc.bottom - sh, TRUE);
}

void RunMain() {
    vorn::StampTime();
    VORNmain();
    vorn::ReportWrite();
    if (status) {
        char text[512];
        StatusText(text, sizeof text);
        SetWindowTextA(status, text);
        Layout();
    }
    if (quit_after_runs > 0 && ++runs_done == quit_after_runs) PostMessageA(frame, WM_CLOSE, 0, 0);
}

// The next group of VORN_INPUT's lines applied and run, as the console
// program does with its standard input; the group after it follows once the
// messages before it are handled.
void InputRun() {
    std::string line, problem;
    bool pending = false;
    while (input_reader->Next(line, problem)) {
        if (problem.empty()) line = vorn::Trimmed(line, false);
        if (problem.empty() && line.empty()) {
            RunMain();
            ++input_runs;
            PostMessageA(frame, kInputRun, 0, 0);
            return;
        }
        std::string why = problem.empty() ? ApplyLine(line) : problem;
        if (!why.empty()) {
            std::string t = std::string(ApVs) + ": line " + std::to_string(input_reader->number()) +
                            ": " + why + ": " + line.substr(0, 80);
            AddLine(t.c_str());
        }
        pending = true;
    }
    fclose(input);
    input = nullptr;
    delete input_reader;
    input_reader = nullptr;
    if (pending || input_runs == 0) RunMain();
}

std::string QueryString(HSZ hsz) {
    char text[256] = "";
    DdeQueryStringA(dde_inst, hsz, text, sizeof text, CP_WINANSI);
    return text;
}

HDDEDATA CALLBACK DdeCallback(UINT type, UINT fmt, HCONV, HSZ topic, HSZ item, HDDEDATA data,
                              ULONG_PTR, ULONG_PTR) {
    switch (type) {
        case XTYP_CONNECT:
            // The topic is not looked at: a client may connect under any topic of the service.
            return reinterpret_cast<HDDEDATA>(TRUE);
        case XTYP_POKE: {
            int i = FindItem(QueryString(item));
            if (i < 0 || fmt != CF_TEXT) return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
            // The first call asks for the size alone. The buffer has one zero byte more than that,
            // so the text ends properly even when the client sent no terminator.
            DWORD size = DdeGetData(data, nullptr, 0, 0);
            std::vector<char> buf(size + 1, 0);
            DdeGetData(data, reinterpret_cast<LPBYTE>(buf.data()), size, 0);
            SetItem(i, buf.data());
            // Each accepted poke posts its own run, so a client that pokes three items causes
            // three runs.
            PostMessageA(frame, kRunNow, 0, 0);
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        }
        case XTYP_REQUEST: {
            int i = FindItem(QueryString(item));
            if (i < 0 || fmt != CF_TEXT) return nullptr;
            const std::string& t = item_text[i];
            // The length includes the terminator, which CF_TEXT data needs. DDEML copies the text
            // into the handle, so a later SetItem cannot change what was sent.
            return DdeCreateDataHandle(dde_inst,
                                       reinterpret_cast<LPBYTE>(const_cast<char*>(t.c_str())),
                                       static_cast<DWORD>(t.size() + 1), 0, item, CF_TEXT, 0);
        }
        case XTYP_EXECUTE: {
            DWORD size = DdeGetData(data, nullptr, 0, 0);
            std::vector<char> buf(size + 1, 0);
            DdeGetData(data, reinterpret_cast<LPBYTE>(buf.data()), size, 0);
            // A substring match in two spellings: "[Run]" and "RUN" start a run, while "run" is
            // refused.
            if (strstr(buf.data(), "Run") || strstr(buf.data(), "RUN")) {
                PostMessageA(frame, kRunNow, 0, 0);
                return reinterpret_cast<HDDEDATA>(DDE_FACK);
            }
            return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        }
    }
    return nullptr;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            if (box) Layout();
            return 0;
        case WM_SETFOCUS:
            if (box) SetFocus(box);
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDM_RUN:
                    RunMain();
                    return 0;
                case IDM_TRACE:
                    vorn::trace_on = !vorn::trace_on;
                    CheckMenuItem(GetMenu(hwnd), IDM_TRACE,
                                  vorn::trace_on ? MF_CHECKED : MF_UNCHECKED);
                    return 0;
                case IDM_EXIT:
                    DestroyWindow(hwnd);
                    return 0;
            }
            break;
        case kRunNow:
            RunMain();
            return 0;
        case kInputRun:
            if (input_reader) InputRun();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void put_box(const char* text) {
    vorn::ReportLine(text);
    AddLine(text ? text : "");
}

void vorn::TraceOut(const char* line) {
    // The indent sets trace lines apart from those of put_box in the shared list.
    std::string text = std::string("    ") + line;
    AddLine(text.c_str());
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    vorn::trace_on = IsOn(getenv("VORN_TRACE"));
    if (const char* quit = getenv("VORN_QUIT")) quit_after_runs = IsOn(quit) ? atoi(quit) : 0;
    if (const char* path = getenv("VORN_ECHO"))
        if (*path) echo = fopen(path, "w");
    if (const char* path = getenv("VORN_INPUT"))
        if (*path && (input = fopen(path, "rb"))) input_reader = new vorn::LineReader(input);
    for (int i = 1; i < __argc; ++i) {
        if (strcmp(__argv[i], "--trace") == 0)
            vorn::trace_on = 1;
        else if (*__argv[i]) {
            std::string why = ApplyLine(__argv[i]);
            if (why.empty()) continue;
            std::string t =
                (why == "not an item" ? std::string("Not an item") : why) + ": " + __argv[i];
            AddLine(t.c_str());
        }
    }

    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "VornApi";
    if (!RegisterClassA(&wc)) return 1;
    frame = CreateWindowA("VornApi", ApVs[0] ? ApVs : "VORN", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          CW_USEDEFAULT, CW_USEDEFAULT, 640, 420, nullptr,
                          LoadMenuA(inst, "VORNMENU"), inst, nullptr);
    if (!frame) return 1;
    box = CreateWindowA("LISTBOX", "",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 0,
                        0, 0, 0, frame, nullptr, inst, nullptr);
    SendMessageA(box, LB_SETHORIZONTALEXTENT, 2000, 0);
    SendMessageA(box, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
    status = CreateWindowA("STATIC", "", WS_CHILD | SS_LEFT | SS_SUNKEN, 0, 0, 0, 0, frame, nullptr,
                           inst, nullptr);
    for (const std::string& t : early)
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    early.clear();
    if (vorn::trace_on) CheckMenuItem(GetMenu(frame), IDM_TRACE, MF_CHECKED);
    Layout();
    ShowWindow(frame, show);
    UpdateWindow(frame);

    if (DdeInitializeA(&dde_inst, DdeCallback, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0) ==
            DMLERR_NO_ERROR &&
        ItemVs[0]) {
        dde_service = DdeCreateStringHandleA(dde_inst, ItemVs, CP_WINANSI);
        DdeNameService(dde_inst, dde_service, nullptr, DNS_REGISTER);
    }
    PostMessageA(frame, input ? kInputRun : kRunNow, 0, 0);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (dde_inst) {
        if (dde_service) {
            DdeNameService(dde_inst, dde_service, nullptr, DNS_UNREGISTER);
            DdeFreeStringHandle(dde_inst, dde_service);
        }
        DdeUninitialize(dde_inst);
    }
    if (echo) fclose(echo);
    return static_cast<int>(msg.wParam);
}

#endif
