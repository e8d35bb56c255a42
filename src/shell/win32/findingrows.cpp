/*
 * Keeps the file and line number each listed line points to, and ties that table to its window
 * through GWLP_USERDATA. Add must run once per listed line, in list order, because At finds a row
 * by its index alone.
 */
#include "shell/win32/findingrows.h"

#include <memory>

void FindingRows::Add(const std::optional<vs::FindingPlace>& place) {
    if (!place) {
        rows_.push_back({-1, 0});
        return;
    }
    // A system's findings follow one another, so the last file is the one
    // to match.
    if (files_.empty() || files_.back() != place->rulesFile) files_.push_back(place->rulesFile);
    // Files a, a, b give the indexes 0, 0, 1 and two stored names.
    rows_.push_back({int(files_.size()) - 1, place->line});
}

std::optional<vs::FindingPlace> FindingRows::At(size_t row) const {
    if (row >= rows_.size() || rows_[row].file < 0) return std::nullopt;
    return vs::FindingPlace{files_[size_t(rows_[row].file)], rows_[row].line};
}

void AttachFindingRows(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(new FindingRows));
}

void DetachFindingRows(HWND window) {
    // Owns the rows until return, so they are freed after the window's slot is cleared.
    std::unique_ptr<FindingRows> rows(RowsOf(window));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

FindingRows* RowsOf(HWND window) {
    return window ? reinterpret_cast<FindingRows*>(GetWindowLongPtrA(window, GWLP_USERDATA))
                  : nullptr;
}
