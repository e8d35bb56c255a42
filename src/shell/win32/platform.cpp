/*
 * Asks the hook, or else Windows, whether the platform is NT.
 */
#include "shell/win32/platform.h"

#include <windows.h>

namespace {

std::function<bool()>& Hook() {
    static std::function<bool()> hook;
    return hook;
}

}  // namespace

void SetPlatformHook(std::function<bool()> hook) {
    Hook() = std::move(hook);
}

bool IsNtPlatform() {
    if (Hook()) return Hook()();
    OSVERSIONINFOA v{};
    // GetVersionExA fails unless the size is set first.
    v.dwOSVersionInfoSize = sizeof v;
    return GetVersionExA(&v) && v.dwPlatformId == VER_PLATFORM_WIN32_NT;
}
