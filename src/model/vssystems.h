// The one open VORN system (its list window and system file).
#pragma once
#include <string>

#include "core/lines.h"
#include "core/reporter.h"

class VSSYSTEMS {
public:
    VSSYSTEMS(vs::Reporter& rep, vs::ListHost& host) : rep_(rep), host_(host) { Init(); }

    vs::WindowRef hwndSys = nullptr;
    vs::Lines* hwndList = nullptr;
    int EngineState, Engmod;

    void Init();
    void DestroySys();
    vs::WindowRef GetHwnd() const { return hwndSys; }

private:
    vs::Reporter& rep_;
    vs::ListHost& host_;
};
