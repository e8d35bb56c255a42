// The rules text window as the numbering sees it: the EDIT control of an
// editor window.
#pragma once
#include <windows.h>

#include <string>

#include "rules/renumber.h"

class EditRulesText : public vs::RulesText {
  public:
    explicit EditRulesText(HWND window = nullptr) { Attach(window); }
    // Follows that editor window from now on (null: none; the text is then
    // empty and changes go nowhere).
    void Attach(HWND window);
    HWND Window() const { return window_; }

    std::string Text() const override;
    void SetText(std::string text) override;
    void ScrollToFourth(int line) override;
    size_t Caret() const override;
    void SetCaret(size_t pos) override;

    // The control's own modified flag, set by typing.
    bool Modified() const;
    void SetModified(bool modified);

  private:
    // The caret at that offset of the text, the view left alone.
    void Place(size_t at);
    HWND window_ = nullptr, edit_ = nullptr;
};
