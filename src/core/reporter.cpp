/*
 * Turns error numbers into messages and implements a reporter that answers from a queue.
 * GetErrText tries FileErrText first and falls back to SystemErrText; GetErr hands the result to
 * the virtual Message, so the derived reporter decides how it is shown.
 */
#include "core/reporter.h"

#include <cerrno>
#include <cstring>

#include "core/fileio.h"

namespace vs {

std::string FileErrText(int err) {
    switch (err) {
        case ENOENT:
            return "No such file or directory";
        case EMFILE:
            return "Too many open files";
        case EACCES:
            return "Permison denied";
        case EINVAL:
            return "Invalid acces code";
        default:
            return {};
    }
}

std::string SystemErrText(int err) {
    return err == kNotARegularFile ? "not a regular file" : std::strerror(err);
}

std::string GetErrText(int err) {
    std::string text = FileErrText(err);
    // Any other error (a full disk, a read-only drive, a directory in the
    // way) still says so: a save must never fail in silence.
    if (text.empty() && err != 0) text = "File error: " + SystemErrText(err);
    return text;
}

void Reporter::GetErr(int err) {
    std::string text = GetErrText(err);
    // Error 0 has no text and shows nothing.
    if (!text.empty()) Message(text, "WARNING", kOk | kIconStop);
}

void Reporter::FileErr(int err, const std::string&) {
    GetErr(err);
}

Answer ScriptedReporter::Message(std::string_view text, std::string_view caption, unsigned kind) {
    shown.push_back({std::string(text), std::string(caption), kind});
    // A queued answer is used up by any message, even one with only an OK button.
    if (answers.empty()) {
        // The low four bits hold the buttons: kYesNo | kIconStop is 0x14 and leaves 4.
        unsigned buttons = kind & 0xF;
        return buttons == kOk ? Answer::Ok : fallback_;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace vs
