#include "shell/win32/app.h"

#include "shell/win32/listbox_lines.h"
#include "shell/win32/msgbox.h"

HINSTANCE hInst = nullptr;
HWND hFrame = nullptr;
HWND hMdiC = nullptr;
HWND hTool = nullptr;
int nt = 0;
int EDC_ID = 50;
const char* const kAppTitle = "VornStudio 2.0a";

static MdiListHost& Host() {
    static MdiListHost host;
    return host;
}

vs::Reporter& Boxes() {
    static BoxReporter rep;
    return rep;
}

VSPROJECT& Project() {
    static VSPROJECT pro(Boxes(), Host());
    return pro;
}

VSSYSTEMS& Systems() {
    static VSSYSTEMS sys(Boxes(), Host());
    return sys;
}

Workspace& Ws() { return TheWorkspace(); }
