#include "model/vssystems.h"

void VSSYSTEMS::Init() {
    EngineState = 0;
    Engmod = 0;
}

void VSSYSTEMS::DestroySys() {
    if (hwndSys) host_.DestroyList(hwndSys);
    hwndList = nullptr;
    EngineState = 0;
}
