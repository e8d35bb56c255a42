#include "shell/win32/findingrows.h"

#include <memory>

void AttachFindingRows(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(new FindingRows));
}

void DetachFindingRows(HWND window) {
    std::unique_ptr<FindingRows> rows(RowsOf(window));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

FindingRows* RowsOf(HWND window) {
    return window ? reinterpret_cast<FindingRows*>(GetWindowLongPtrA(window, GWLP_USERDATA))
                  : nullptr;
}
