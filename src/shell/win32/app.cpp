/*
 * Holds the storage for the shared window handles and frame values, with one function that resets
 * part of them.
 */
#include "shell/win32/app.h"

HINSTANCE hInst = nullptr;
HWND hFrame = nullptr;
HWND hMdiC = nullptr;
HWND hTool = nullptr;
HWND hTips = nullptr;
HWND hMessage = nullptr;
HWND hDeep = nullptr;
HWND hTests = nullptr;
HWND hRulesText = nullptr;
HWND hRuleBox = nullptr;
int nt = 0;
int EDC_ID = 50;
DWORD Errval = 0;
bool fromToolbar = false;
bool exiting = false;
bool building = false;
const char* const kAppTitle = "VornStudio 2.0a";

// hInst, hTips and the three flags keep their values.
void ResetHandles() {
    hFrame = hMdiC = hTool = hMessage = hDeep = hTests = hRulesText = hRuleBox = nullptr;
    nt = 0;
    EDC_ID = 50;
    Errval = 0;
}
