// The knowledge dialogs that the project and system commands open.
#include "knowledge/win32/knowledge_dialogs.h"
#include "model/win32/dialogs.h"

void RunAddBox(HWND owner) { AddBoxDialog(owner); }
void RunResultBox(HWND owner) { ResultBoxDialog(owner); }
