// The language server of the rule language without its streams: one
// message in, the messages to send back out (responses and notifications).
// `vorn lsp` moves them over standard input and output; the tests hand them
// over directly.
#pragma once
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "codegen/ruleproject.h"

namespace vs {

using Json = nlohmann::json;

class LspServer {
  public:
    // scratchDir: where the checker's numbered copies of the edited texts go;
    // project: a .vrn to try before looking for one (the client's
    // initializationOptions.project replaces it).
    explicit LspServer(std::string scratchDir, std::string project = {})
        : scratch_(std::move(scratchDir)), projectSetting_(std::move(project)) {}

    std::vector<Json> Handle(const Json& msg);
    // After "exit": the process ends with ExitCode (0 when a shutdown came first).
    bool Exited() const { return exited_; }
    int ExitCode() const { return shutdown_ ? 0 : 1; }

  private:
    struct Doc {
        std::string path, text;
        std::optional<RuleProject> project;
    };
    using Out = std::vector<Json>;

    Json Initialize(const Json& params);
    void Open(const Json& params, Out& out);
    void Change(const Json& params, Out& out);
    void FindProject(Doc& d, Out& out);
    void Publish(const std::string& uri, const Doc& d, Out& out);
    Json Completion(const Doc& d, const Json& pos) const;
    Json Hover(const Doc& d, const Json& pos) const;
    Json Definition(const Doc& d, const Json& pos) const;
    Json Symbols(const Doc& d) const;
    Json SemanticTokens(const Doc& d) const;

    // Byte offset of an LSP position in the text, and back.
    size_t Offset(const std::string& text, const Json& pos) const;
    // starts: the text's line starts (LineStarts).
    Json Position(const std::string& text, const std::vector<size_t>& starts, size_t offset) const;
    Json Range(const std::string& text, const std::vector<size_t>& starts, size_t from,
               size_t to) const;
    // The identifier under offset ("" when none).
    std::string WordAt(const std::string& text, size_t offset) const;

    std::string scratch_;
    std::string projectSetting_;  // a .vrn named by the client, tried first
    bool utf8_ = false;           // positions counted in bytes instead of UTF-16 units
    bool initialized_ = false, shutdown_ = false, exited_ = false;
    std::map<std::string, Doc> docs_;
};

// Content-Length framing of the base protocol.
std::string Framed(const Json& msg);
// Reads one message's body; false at the end of the input, or with the
// reason in error when the header is not one.
bool ReadFramed(std::istream& in, std::string& body, std::string& error);

// file:// URIs and paths.
std::string PathOfUri(const std::string& uri);
std::string UriOfPath(const std::string& path);

}  // namespace vs
