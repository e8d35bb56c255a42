// The system's own words for a Win32 error code (GetLastError()); defined in
// core/win32 for the Windows builds only.
#pragma once
#include <string>

namespace vs {

// Without its line end or closing period, so that it reads inside a
// sentence: "... could not be started: File not found." "error N" when the
// system has no text for it.
std::string SystemReason(unsigned long error);

}  // namespace vs
