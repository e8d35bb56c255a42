// The lines of a list window, as the models see them. The app backs this with
// a Win32 list box; tests and the command-line tool with a plain vector.
// Indices behave as a list box's: an insert past the end, or a delete or read
// out of range, fails and changes nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

class Lines {
  public:
    virtual ~Lines() = default;
    // Inserts before index; -1 appends. Returns the new line's index, or -1.
    virtual int Insert(int index, std::string_view text) = 0;
    // Returns the number of lines left, or -1 when index is out of range.
    virtual int Delete(int index) = 0;
    // Text of a line; empty when index is out of range.
    virtual std::string Text(int index) const = 0;
    virtual int Count() const = 0;
    // Selected line, or -1.
    virtual int Selection() const = 0;
    // Selects a line; -1 clears the selection. Returns false when out of range.
    virtual bool Select(int index) = 0;

    // Replaces a line's text, keeping its place. Returns false when out of range.
    bool Replace(int index, std::string_view text);
    void Clear();
    std::vector<std::string> All() const;
};

class VectorLines : public Lines {
  public:
    int Insert(int index, std::string_view text) override;
    int Delete(int index) override;
    std::string Text(int index) const override;
    int Count() const override { return static_cast<int>(lines_.size()); }
    int Selection() const override { return sel_; }
    bool Select(int index) override;

  private:
    std::vector<std::string> lines_;
    int sel_ = -1;
};

// Opaque handle of a window that the app created for a model.
using WindowRef = void*;

// Creates and destroys the list windows of the models ("Projec" for the
// project, "Dial" for the system).
class ListHost {
  public:
    struct Window {
        WindowRef window = nullptr;
        Lines* lines = nullptr;
    };
    virtual ~ListHost() = default;
    // Creates a child window of that class and title holding a list.
    // Returns an empty Window on failure.
    virtual Window CreateListWindow(const char* className, const char* title) = 0;
    // Destroys the list of the window (the window itself stays, as a list
    // box destroyed before its window).
    virtual void DestroyList(WindowRef window) = 0;
};

// In-memory host for tests and the command-line tool.
class VectorHost : public ListHost {
  public:
    Window CreateListWindow(const char* className, const char* title) override;
    void DestroyList(WindowRef window) override;
    struct Entry {
        std::string className, title;
        std::unique_ptr<VectorLines> lines;  // null once destroyed
    };
    std::vector<std::unique_ptr<Entry>> windows;
};

}  // namespace vs
