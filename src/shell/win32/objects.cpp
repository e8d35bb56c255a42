/*
 * Builds the shared objects on first use. Project and Systems fetch Boxes and Host before their
 * own construction ends, so both outlive them at exit.
 */
#include "shell/win32/objects.h"

#include "shell/win32/app.h"
#include "shell/win32/listbox_lines.h"
#include "shell/win32/msgbox.h"
#include "shell/workspace.h"

static MdiListHost& Host() {
    static MdiListHost host;
    return host;
}

vs::Reporter& Boxes() {
    static BoxReporter rep;
    return rep;
}

vs::VSPROJECT& Project() {
    static vs::VSPROJECT pro(Boxes(), Host());
    return pro;
}

vs::VSSYSTEMS& Systems() {
    static vs::VSSYSTEMS sys(Boxes(), Host());
    return sys;
}

void ResetWorkbenchState() {
    vs::ResetWorkspace();
    Project().Init();
    Systems().Init();
    ResetHandles();
}
