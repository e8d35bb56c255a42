/*
 * Asks Windows for the message of an error code and trims its tail.
 */
#include "core/syserror.h"

#include <windows.h>

namespace vs {

std::string SystemReason(unsigned long error) {
    char buf[512] = "";
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             error, 0, buf, sizeof buf, nullptr);
    // A failed lookup returns 0, so s starts empty and the number is given instead.
    std::string s(buf, n);
    while (!s.empty() &&
           (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s.empty() ? "error " + std::to_string(error) : s;
}

}  // namespace vs
