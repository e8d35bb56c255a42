// Whether the operating system is of the NT family: there the frame has no
// toolbar and activating a child leaves the menus as they are. Tests choose
// a side through the hook.
#pragma once
#include <functional>

bool IsNtPlatform();
// With a hook set, it answers instead of the operating system.
void SetPlatformHook(std::function<bool()> hook);
