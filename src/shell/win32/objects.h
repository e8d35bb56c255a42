// The one project and the one system object of the workbench, each with the
// list window it owns.
#pragma once
#include "core/reporter.h"
#include "model/vsproject.h"
#include "model/vssystems.h"

vs::VSPROJECT& Project();
vs::VSSYSTEMS& Systems();
vs::Reporter& Boxes();  // message boxes, owned by the frame where a message asks

// Back to the state of a program that has just started: the workspace, the
// project and system objects and the window handles (tests).
void ResetWorkbenchState();
