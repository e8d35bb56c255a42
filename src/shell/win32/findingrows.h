// The rows of a message window ("Debug Errors", "Deep Check"): where each
// line of its list points, kept beside the line as it is listed, so that a
// double click looks its row up instead of reading the line again.
#pragma once
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/findingplace.h"

// One row per line of the list, in its order. A check lists a great many
// lines into a few rules files: each file is kept once.
class FindingRows {
  public:
    // The next line points there, or nowhere.
    void Add(const std::optional<vs::FindingPlace>& place);
    // Where a line points; none for a line that points nowhere or is not listed.
    std::optional<vs::FindingPlace> At(size_t row) const;
    size_t size() const { return rows_.size(); }

  private:
    struct Row {
        int file;  // index into files_, -1 for nowhere
        long long line;
    };
    std::vector<std::string> files_;
    std::vector<Row> rows_;
};

// The message window procedure gives each window its rows when it is made
// and takes them back when it goes.
void AttachFindingRows(HWND window);
void DetachFindingRows(HWND window);
// The rows of a message window; null for none.
FindingRows* RowsOf(HWND window);
