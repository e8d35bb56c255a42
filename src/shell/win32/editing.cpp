/*
 * Counts the running edits of each object in the workspace, up in the constructor and down in the
 * destructor, so that Refused can turn commands away meanwhile.
 */
#include "shell/win32/editing.h"

#include <cstring>

#include "shell/workspace.h"

namespace {

bool ResourceList(const char* name) {
    return name && (std::strcmp(name, "Add_Box") == 0 || std::strcmp(name, "Result_Box") == 0);
}

}  // namespace

Editing::Editing(Edited what, const char* dialog) : what_(what), shared_(ResourceList(dialog)) {
    ++vs::Ws().Editors[int(what_)];
    vs::Ws().ResourceLists += shared_;
}

Editing::~Editing() {
    vs::Ws().ResourceLists -= shared_;
    --vs::Ws().Editors[int(what_)];
}

bool IsBusy(Edited what) {
    return vs::Ws().Editors[int(what)] > 0;
}

bool Refused(Edited what, const char* opening) {
    // With Add_Box open on the System, Refused(Edited::Project, "Result_Box") is true although the
    // Project itself is idle.
    if (!IsBusy(what) && !(ResourceList(opening) && vs::Ws().ResourceLists > 0)) return false;
    MessageBeep(MB_OK);
    return true;
}
