// Messages and questions to the user. The app shows message boxes; tests and
// the command-line tool record them and answer from a script.
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

// Buttons and icon of a message, with the values of the Win32 MB_ flags so the
// app can pass them straight through.
enum MsgKind : unsigned {
    kOk = 0x0,
    kYesNoCancel = 0x3,
    kYesNo = 0x4,
    kIconStop = 0x10,
    kIconQuestion = 0x20,
    kIconWarning = 0x30,
    kIconInfo = 0x40,
    // Owner of the box: none unless one of these is given.
    kOwnerFrame = 0x10000000,
    kOwnerDesktop = 0x20000000,
};

enum class Answer { Ok, Yes, No, Cancel };

// Text of the file-error message for a C library errno value, empty when the
// error has no message of its own.
std::string FileErrText(int err);
// The C library's text for errno values, and ours for the errors that only
// this program returns (a file that is not a regular file).
std::string SystemErrText(int err);
// The text of GetErr's report; empty for 0.
std::string GetErrText(int err);

class Reporter {
  public:
    virtual ~Reporter() = default;
    virtual Answer Message(std::string_view text, std::string_view caption, unsigned kind) = 0;
    // The file-error report: "WARNING" with the stop icon; an error without a
    // text of its own shows the C library's text after "File error: ".
    void GetErr(int err);
    // A file error about one file: GetErr's report in the workbench; a
    // reporter that shows more than a box's text names the file too.
    virtual void FileErr(int err, const std::string& file);
};

// Records every message and answers from a queue; when the queue is empty
// it answers with the default.
class ScriptedReporter : public Reporter {
  public:
    struct Shown {
        std::string text, caption;
        unsigned kind;
    };
    explicit ScriptedReporter(Answer fallback = Answer::Cancel) : fallback_(fallback) {}
    Answer Message(std::string_view text, std::string_view caption, unsigned kind) override;
    ScriptedReporter& Then(Answer a) {
        answers.push_back(a);
        return *this;
    }
    std::vector<Shown> shown;
    std::deque<Answer> answers;

  private:
    Answer fallback_;
};

}  // namespace vs
