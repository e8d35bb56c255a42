/*
 * Implements list operations on top of a small set of virtual calls, and a list held in a vector
 * with its selection. Replace, Clear and All use the virtual calls alone, so they work for any
 * Lines. VectorHost hands out such lists and owns them.
 */
#include "core/lines.h"

namespace vs {

bool Lines::Replace(int index, std::string_view text) {
    if (index < 0 || index >= Count()) return false;
    bool selected = Selection() == index;
    Delete(index);
    Insert(index, text);
    // Deleting the selected line of a VectorLines clears its selection, so it is set again here.
    if (selected) Select(index);
    return true;
}

void Lines::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

std::vector<std::string> Lines::All() const {
    std::vector<std::string> v;
    for (int i = 0; i < Count(); ++i) v.push_back(Text(i));
    return v;
}

int VectorLines::Insert(int index, std::string_view text) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return -1;
    lines_.insert(lines_.begin() + index, std::string(text));
    if (sel_ >= index) ++sel_;
    return index;
}

int VectorLines::Delete(int index) {
    if (index < 0 || index >= Count()) return -1;
    lines_.erase(lines_.begin() + index);
    if (sel_ == index)
        sel_ = -1;
    else if (sel_ > index)
        --sel_;
    return Count();
}

std::string VectorLines::Text(int index) const {
    if (index < 0 || index >= Count()) return {};
    return lines_[index];
}

bool VectorLines::Select(int index) {
    if (index < -1 || index >= Count()) return false;
    sel_ = index;
    return true;
}

ListHost::Window VectorHost::CreateListWindow(const char* className, const char* title) {
    auto e = std::make_unique<Entry>();
    e->className = className;
    e->title = title;
    e->lines = std::make_unique<VectorLines>();
    // Both pointers stay valid when the vector grows, because the entry lives on the heap. The
    // lines pointer ends with DestroyList.
    Window w{e.get(), e->lines.get()};
    windows.push_back(std::move(e));
    return w;
}

void VectorHost::DestroyList(WindowRef window) {
    for (auto& e : windows)
        if (e.get() == window) e->lines.reset();
}

}  // namespace vs
