// The models' lines held in the LISTBOX of a project or system window.
#pragma once
#include <windows.h>

#include <map>
#include <memory>

#include "core/lines.h"

class ListBoxLines : public vs::Lines {
  public:
    explicit ListBoxLines(HWND list) : list_(list) {}
    int Insert(int index, std::string_view text) override;
    int Delete(int index) override;
    std::string Text(int index) const override;
    int Count() const override;
    int Selection() const override;
    bool Select(int index) override;
    HWND hwnd() const { return list_; }

  private:
    HWND list_;
};

// Creates the models' list windows as MDI children.
class MdiListHost : public vs::ListHost {
  public:
    Window CreateListWindow(const char* className, const char* title) override;
    void DestroyList(vs::WindowRef window) override;

  private:
    std::map<HWND, std::unique_ptr<ListBoxLines>> lists_;
};
