/*
 * Answers the messages an editor sends about rule texts. Handle takes one message, checks it
 * against the session state and returns what to send back; texts are kept in docs_ by URI,
 * together with the project found for them. Opening and saving look up the project and then run
 * the checker, while a change runs the checker alone; the findings go out as diagnostics. Requests
 * such as hover or completion read the stored text and project without changing them. Positions
 * from the editor pass through Offset, those sent as ranges through Position, both in the unit
 * chosen at initialize.
 */
#include "vorn/lspserver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>

#include "core/certainty.h"
#include "core/hostpath.h"
#include "rules/checker.h"
#include "rules/tokens.h"
#include "vorn/jsonfiles.h"

namespace vs {

namespace {

// JSON-RPC error codes.
constexpr int kParseError = -32700, kInvalidRequest = -32600, kMethodNotFound = -32601;
// Comes from the language server protocol rather than from JSON-RPC itself.
constexpr int kNotInitialized = -32002;

// Completion item kinds and the symbol kind of a rule.
constexpr int kItemField = 5, kItemVariable = 6, kItemProperty = 10, kItemKeyword = 14,
              kItemConstant = 21;
constexpr int kSymbolFunction = 12;

// The colours: token types and modifiers in the order of the legend.
const char* const kTokenTypes[] = {"keyword", "variable", "number",     "string",  "comment",
                                   "macro",   "operator", "enumMember", "property"};
// The values are indexes into kTokenTypes and are sent as such, so both lists must keep the same
// order. The last name, property, has no value here.
enum TokenType {
    kTypeKeyword,
    kVariable,
    kNumber,
    kString,
    kComment,
    kMacro,
    kOperator,
    kEnumMember
};
const char* const kTokenModifiers[] = {"defaultLibrary", "readonly"};
// Bit masks: bit i stands for kTokenModifiers[i], so 1 is defaultLibrary, 2 is readonly, and both
// together would be 3.
constexpr int kModLibrary = 1, kModReadonly = 2;

// The files' texts are 8-bit (Latin-1, as dump and load read them); JSON
// wants UTF-8. Texts from the editor, already UTF-8, stay as they are.
std::string Utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is
        // 14, so 3. A continuation byte in this place gives 0.
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        // One bad or cut-off sequence makes the whole string count as 8-bit, not just the piece
        // from here. A Latin-1 0xE9 before a plain letter asks for two continuation bytes, finds
        // none and so ends in the conversion.
        if (n == 0 || i + n > s.size()) return Utf8Of(s);
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return Utf8Of(s);
        i += n;
    }
    return s;
}

Json Response(const Json& id, Json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json Error(const Json& id, int code, const std::string& message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

Json Notification(const char* method, Json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

Json Log(int type, const std::string& message) {
    return Notification("window/logMessage", {{"type", type}, {"message", message}});
}

std::string Lower(std::string s) {
    // tolower is defined for unsigned char values and EOF, so a negative char must be cast first.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Has(const std::vector<std::string>& names, const std::string& n) {
    return std::find(names.begin(), names.end(), n) != names.end();
}

// The comparison is exact and the first of several equal names wins. The pointer points into
// p.locals, so it must not outlive the project.
const V_V* FindLocal(const RuleProject& p, const std::string& n) {
    for (const V_V& v : p.locals)
        if (v.Name == n) return &v;
    return nullptr;
}

std::string Number(double v) {
    char buf[32];
    // %g keeps six significant digits: 0.5 stays 0.5, 1234567 becomes 1.23457e+06. Even the
    // longest double fits the buffer at that precision.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// What hover and completion say of a fact.
std::string FactText(const Dat& d) {
    std::string s = "**" + d.Name + "** (fact";
    if (!d.KnowType.empty()) s += ", " + d.KnowType;
    s += ")";
    if (!d.Description.empty()) s += "\n\n" + d.Description;
    if (!d.Units.empty()) s += "\n\nUnits: " + d.Units;
    s += "\n\nLimits: " + Number(d.inf_limit) + " to " + Number(d.sup_limit);
    s += "\n\nReference values: lowest " + Number(d.lowest) + ", low " + Number(d.low) +
         ", normal " + Number(d.normal) + ", high " + Number(d.high) + ", highest " +
         Number(d.highest);
    // Converted here as a whole, so Completion and Hover put the result into the JSON without
    // another pass.
    return Utf8Of(s);
}

// Line starts of a text: LF ends a line (a CR before it is part of the end).
std::vector<size_t> LineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts.push_back(i + 1);
    return starts;
}

size_t LineEnd(const std::string& text, size_t start) {
    size_t e = text.find('\n', start);
    if (e == std::string::npos) e = text.size();
    // The test against start keeps an empty line from reaching back into the one before. For
    // "ab\r\n" and start 0 the result is 2.
    if (e > start && text[e - 1] == '\r') --e;
    return e;
}

// Characters of text[from, to) in the client's units.
long long Units(const std::string& text, size_t from, size_t to, bool utf8) {
    if (utf8) return static_cast<long long>(to - from);
    long long units = 0;
    for (size_t i = from; i < to; ++i) {
        unsigned char c = text[i];
        // Continuation bytes count nothing. A lead byte from 0xF0 up begins a character that
        // UTF-16 writes as a surrogate pair, hence 2. So the two bytes C3 A9 are one unit here but
        // two when utf8 is set.
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

std::string Framed(const Json& msg) {
    // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw. The
    // length sent below is in bytes, as the header demands.
    std::string body = msg.dump(-1, ' ', false, Json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

bool ReadFramed(std::istream& in, std::string& body, std::string& error) {
    error.clear();
    long long length = -1;
    std::string line;
    // Tells an input that ended before a header line, which is a quiet end, from a header block
    // that lacks a length.
    bool any = false;
    while (std::getline(in, line)) {
        any = true;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        const std::string key = "content-length:";
        // Header names match in any case, and other headers are skipped. stoll passes over the
        // blank after the colon, so "Content-Length: 42" gives 42.
        if (Lower(line.substr(0, key.size())) == key) {
            try {
                length = std::stoll(line.substr(key.size()));
            } catch (...) {
                // Text that is no number, or one too large for long long, ends up like a missing
                // header and is refused below.
                length = -1;
            }
        }
    }
    if (!any) return false;
    if (length < 0 || length > (1LL << 31)) {
        error = "a message without a valid Content-Length";
        // True can come with error set: the stream can still be read, but body has not been
        // filled. The caller must look at error before it uses body.
        return in.good();
    }
    body.assign(size_t(length), '\0');
    in.read(body.data(), length);
    // read stops early at the end of the input, and gcount then tells how many bytes really came.
    if (in.gcount() != length) {
        error = "the input ended inside a message";
        return false;
    }
    return true;
}

std::string PathOfUri(const std::string& uri) {
    std::string s = uri.rfind("file://", 0) == 0 ? uri.substr(7) : uri;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a % followed by two hex digits is decoded; any other % is kept as it is. Decoding
        // goes byte by byte, so a UTF-8 character written as several escapes comes together again
        // in out.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the %.
            i += 2;
        } else {
            out += s[i];
        }
    }
#ifdef _WIN32
    // file:///C:/dir names C:/dir.
    if (out.size() > 2 && out[0] == '/' && out[2] == ':') out.erase(0, 1);
#endif
    return out;
}

std::string UriOfPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p[0] != '/') p = "/" + p;
    std::string out = "file://";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : p) {
        if (std::isalnum(c) || std::string_view("/-._~:").find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            out += '%';
            // High half first, then low: a blank, 0x20, gives %20. c is unsigned, so bytes from
            // 0x80 up still index within hex.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The order of the tests matters: exit works in any state, initialize comes before the state
// check, and all other methods need a session that is initialized and not shut down. The returned
// messages are to be sent in their order.
std::vector<Json> LspServer::Handle(const Json& msg) {
    Out out;
    if (!msg.is_object() || !msg.contains("method") || !msg["method"].is_string()) {
        // A response to a request of ours (we send none), or no message at all.
        if (!msg.is_object() || !msg.contains("id"))
            out.push_back(Error(nullptr, kInvalidRequest, "not a JSON-RPC message"));
        return out;
    }
    const std::string method = msg["method"];
    const bool request = msg.contains("id");
    // The id is returned exactly as it came, number or string, since the client matches answers by
    // it.
    const Json id = request ? msg["id"] : Json();
    const Json params = msg.value("params", Json::object());

    if (method == "exit") {
        exited_ = true;
        return out;
    }
    if (method == "initialize") {
        if (request) out.push_back(Response(id, Initialize(params)));
        return out;
    }
    // Notifications are dropped silently because JSON-RPC allows no answer to them. shutdown_ is
    // set only after initialize, so it alone picks the error text.
    if (!initialized_ || shutdown_) {
        if (request)
            out.push_back(shutdown_ ? Error(id, kInvalidRequest, "the server is shutting down")
                                    : Error(id, kNotInitialized, "initialize first"));
        return out;
    }
    if (method == "shutdown") {
        // The state check above now turns further requests away, and ExitCode changes from 1 to 0.
        shutdown_ = true;
        out.push_back(Response(id, nullptr));
        return out;
    }
    if (method == "textDocument/didOpen") {
        Open(params, out);
        return out;
    }
    if (method == "textDocument/didChange") {
        Change(params, out);
        return out;
    }
    if (method == "textDocument/didSave") {
        // The project's files may have changed with it: look again.
        auto it = docs_.find(params["textDocument"].value("uri", ""));
        if (it != docs_.end()) {
            // The checker runs on the text last received from the editor; the saved file is not
            // read here. The project must be renewed first, since Publish hands it to the checker.
            FindProject(it->second, out);
            Publish(it->first, it->second, out);
        }
        return out;
    }
    if (method == "textDocument/didClose") {
        const std::string uri = params["textDocument"].value("uri", "");
        // The empty list makes the editor drop the findings it still shows for this text. A URI
        // that was not open gets no message.
        if (docs_.erase(uri))
            out.push_back(Notification("textDocument/publishDiagnostics",
                                       {{"uri", uri}, {"diagnostics", Json::array()}}));
        return out;
    }
    if (method == "workspace/didChangeConfiguration") {
        const Json s = params.value("settings", Json::object());
        // Just stores the name: an open text gets the new project when FindProject next runs for
        // it, at an open or save. Settings without a project entry keep the old name.
        if (s.is_object() && s.contains("vorn") && s["vorn"].is_object())
            projectSetting_ = s["vorn"].value("project", projectSetting_);
        return out;
    }
    if (!request) return out;  // initialized, $/cancelRequest, ...

    // From here on the message is a request, so the paths below each push one answer: an error,
    // null or a result.
    static const char* const kOnDocument[] = {
        "textDocument/completion", "textDocument/hover", "textDocument/definition",
        "textDocument/documentSymbol", "textDocument/semanticTokens/full"};
    if (std::find(std::begin(kOnDocument), std::end(kOnDocument), method) ==
        std::end(kOnDocument)) {
        out.push_back(Error(id, kMethodNotFound, "no method " + method));
        return out;
    }
    const std::string uri =
        params.contains("textDocument") ? params["textDocument"].value("uri", "") : "";
    auto it = docs_.find(uri);
    // A text that is not open gives a null result, not an error.
    if (it == docs_.end()) {
        out.push_back(Response(id, nullptr));
        return out;
    }
    const Doc& d = it->second;
    const Json pos = params.value("position", Json::object());
    Json result;
    if (method == "textDocument/completion")
        result = Completion(d, pos);
    else if (method == "textDocument/hover")
        result = Hover(d, pos);
    else if (method == "textDocument/definition")
        result = Definition(d, pos);
    else if (method == "textDocument/documentSymbol")
        result = Symbols(d);
    else
        result = SemanticTokens(d);
    out.push_back(Response(id, std::move(result)));
    return out;
}

Json LspServer::Initialize(const Json& params) {
    initialized_ = true;
    const Json opts = params.value("initializationOptions", Json::object());
    if (opts.is_object()) projectSetting_ = opts.value("project", projectSetting_);
    // UTF-16 is the protocol's default, so it stands unless the client offers UTF-8 below.
    utf8_ = false;
    try {
        // at throws when one of the levels is missing, and the catch then leaves UTF-16 in place.
        // UTF-8 is taken wherever it stands in the client's list.
        for (const auto& e : params.at("capabilities").at("general").at("positionEncodings"))
            if (e == "utf-8") utf8_ = true;
    } catch (const Json::exception&) {
    }
    Json legend = {{"tokenTypes", kTokenTypes}, {"tokenModifiers", kTokenModifiers}};
    // Change relies on change being 1, which asks for the full text each time. save brings the
    // didSave that renews the project, and the "." trigger serves the DDEinfo. names in
    // Completion.
    Json caps = {
        {"positionEncoding", utf8_ ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", true}}},
        {"completionProvider", {{"triggerCharacters", {"."}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"documentSymbolProvider", true},
        {"semanticTokensProvider", {{"legend", legend}, {"full", true}}},
    };
    return {{"capabilities", caps}, {"serverInfo", {{"name", "vorn"}}}};
}

void LspServer::Open(const Json& params, Out& out) {
    const Json& td = params["textDocument"];
    const std::string uri = td.value("uri", "");
    // Creates the entry, or reuses it when the same URI is opened again; path, text and project
    // are then all set anew.
    Doc& d = docs_[uri];
    d.path = PathOfUri(uri);
    d.text = td.value("text", "");
    FindProject(d, out);
    Publish(uri, d, out);
}

void LspServer::Change(const Json& params, Out& out) {
    auto it = docs_.find(params["textDocument"].value("uri", ""));
    if (it == docs_.end()) return;
    // Full sync: the last change holds the whole text.
    const Json changes = params.value("contentChanges", Json::array());
    if (changes.empty() || !changes.back().contains("text")) return;
    // The project found at the last open or save stays in use, so typing does not cause a new
    // search through project files.
    it->second.text = changes.back()["text"];
    Publish(it->first, it->second, out);
}

void LspServer::FindProject(Doc& d, Out& out) {
    // Cleared first, so that a failed search leaves no old project behind. The project named by
    // the client is tried first, and the search from the file's own path is the fallback. Log type
    // 2 is a warning, 3 is information.
    d.project.reset();
    if (!projectSetting_.empty()) {
        d.project = ReadRuleProject(HostPath(projectSetting_), d.path);
        if (!d.project)
            out.push_back(Log(2, "vorn: the project " + projectSetting_ +
                                     " has no system whose rules file is " + d.path));
    }
    if (!d.project) d.project = FindRuleProject(d.path);
    if (d.project) {
        out.push_back(Log(3, Utf8("vorn: " + d.path + " is the rules of system " +
                                  d.project->system + " in project " + d.project->project)));
    } else {
        out.push_back(Log(2, Utf8("vorn: no project found for " + d.path +
                                  ": no .vrn in its directory or above names a system whose "
                                  "rules file it is (set the project in initializationOptions "
                                  "or the vorn.project setting). Only the checker's block "
                                  "findings and the rule keywords are offered.")));
    }
}

void LspServer::Publish(const std::string& uri, const Doc& d, Out& out) {
    Json diags = Json::array();
    // A system's header file can lead to the same project, but it holds no rules to check. If one
    // file is named as both header and rules, it is checked.
    const bool header = d.project && !d.project->lse.HeaderName.empty() &&
                        SamePath(d.project->lse.HeaderName, d.path) &&
                        !SamePath(d.project->lse.RuleName, d.path);
    if (!header) {
        const std::vector<size_t> starts = LineStarts(d.text);
        for (const TextFinding& f :
             CheckRulesText(d.path, d.text, d.project ? &*d.project : nullptr, scratch_)) {
            // A finding may name a line outside the text; it is moved to the nearest one. With
            // three lines, 7 becomes 2 and -1 becomes 0. The range then covers the whole line,
            // without its line end.
            const size_t line = size_t(std::clamp<long long>(f.line, 0, starts.size() - 1));
            Json j = {{"range", Range(d.text, starts, starts[line], LineEnd(d.text, starts[line]))},
                      {"severity", int(f.severity)},
                      {"source", "vorn"},
                      {"message", Utf8(f.message)}};
            if (!f.code.empty()) j["code"] = f.code;
            diags.push_back(std::move(j));
        }
    }
    // Sent even when empty, because each list replaces the one before and so clears findings that
    // are gone.
    out.push_back(
        Notification("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", diags}}));
}

// Positions out of range are pulled in: a line past the end gives the end of the text, a character
// past the line gives the line's end, and missing members count as 0.
size_t LspServer::Offset(const std::string& text, const Json& pos) const {
    const long long line = pos.value("line", 0LL), character = pos.value("character", 0LL);
    size_t at = 0;
    for (long long l = 0; l < line; ++l) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) return text.size();
        at = nl + 1;
    }
    const size_t end = LineEnd(text, at);
    for (long long units = 0; at < end && units < character;) {
        unsigned char c = text[at];
        // Trace for a line starting with C3 A9 and character 1 in UTF-16: the first byte adds 1,
        // the loop below skips the second, and the offset is 2. With utf8_ set each byte counts 1,
        // so the offset is 1.
        units += !utf8_ && c >= 0xF0 ? 2 : 1;
        ++at;
        // The rest of a UTF-8 sequence is one character with its first byte.
        while (!utf8_ && at < end && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

Json LspServer::Position(const std::string& text, const std::vector<size_t>& starts,
                         size_t offset) const {
    offset = std::min(offset, text.size());
    const size_t line =
        size_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    return {{"line", line}, {"character", Units(text, starts[line], offset, utf8_)}};
}

Json LspServer::Range(const std::string& text, const std::vector<size_t>& starts, size_t from,
                      size_t to) const {
    return {{"start", Position(text, starts, from)}, {"end", Position(text, starts, to)}};
}

std::string LspServer::WordAt(const std::string& text, size_t offset) const {
    // Lexing starts at the top of the text, since what stands at offset may depend on a comment or
    // string begun earlier.
    Lexer lex(text);
    Token t;
    while (lex.Next(t)) {
        if (t.offset > offset) break;
        // The end counts too, so a cursor just behind a word still finds it: a token at 4 with
        // length 3 matches 4 to 7. In "(a" at offset 1 the bracket also touches, but the kind test
        // passes it over.
        if (offset <= t.offset + t.length && t.kind == TokenKind::Identifier)
            return std::string(TokenText(text, t));
    }
    return {};
}

Json LspServer::Completion(const Doc& d, const Json& pos) const {
    Json items = Json::array();
    // label and detail are converted here; doc must already be UTF-8, as FactText returns it.
    // Empty parts are left out of the item.
    auto add = [&](const std::string& label, int kind, const std::string& detail,
                   const std::string& doc = {}) {
        Json i = {{"label", Utf8(label)}, {"kind", kind}};
        if (!detail.empty()) i["detail"] = Utf8(detail);
        if (!doc.empty()) i["documentation"] = {{"kind", "markdown"}, {"value", doc}};
        items.push_back(std::move(i));
    };
    const size_t at = Offset(d.text, pos);
    const std::string dde = "DDEinfo.";
    // The size test keeps the subtraction from wrapping near the start of the text. The match is
    // exact and must end at the cursor, so after a further letter the full list is offered
    // instead.
    const bool afterDde = at >= dde.size() && d.text.compare(at - dde.size(), dde.size(), dde) == 0;
    if (d.project) {
        const RuleProject& p = *d.project;
        // Entries in p.ddeItems must carry the DDEinfo. prefix, because substr cuts off that many
        // characters without looking.
        if (afterDde) {
            // Only the item's own name is still to be written.
            for (const std::string& i : p.ddeItems)
                add(i.substr(dde.size()), kItemField, "DDE item");
            return {{"isIncomplete", false}, {"items", items}};
        }
        for (const Dat& f : p.lse.Facts) add(f.Name, kItemVariable, f.Description, FactText(f));
        for (const std::string& r : p.results) add(r, kItemConstant, "result");
        for (const V_V& v : p.locals) add(v.Name, kItemVariable, "local variable: " + v.Type);
        for (const std::string& i : p.ddeItems) add(i, kItemProperty, "DDE item");
    }
    // Keywords that do not begin with a letter are left out. These and the certainty words are
    // offered without a project too.
    for (const char* k : kKeyword)
        if (std::isalpha(static_cast<unsigned char>(k[0]))) add(k, kItemKeyword, "rule keyword");
    for (const CertaintyWord& w : kCertaintyWords)
        add(w.name, kItemConstant, "certainty " + Number(w.value));
    return {{"isIncomplete", false}, {"items", items}};
}

Json LspServer::Hover(const Doc& d, const Json& pos) const {
    if (!d.project) return nullptr;
    const std::string w = WordAt(d.text, Offset(d.text, pos));
    if (w.empty()) return nullptr;
    const RuleProject& p = *d.project;
    std::string text;
    // The order settles a name found in several lists: fact before result before local variable.
    if (const Dat* f = FindFactOf(p, w))
        text = FactText(*f);
    else if (Has(p.results, w))
        text = Utf8("**" + w + "** (result)\n\nIn the results list " + p.resultsFile);
    else if (const V_V* v = FindLocal(p, w))
        text = Utf8("**" + w + "** (local variable)\n\nType: " + v->Type +
                    (v->Val.empty() ? "" : "\n\nValue: " + v->Val));
    else
        return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", text}}}};
}

Json LspServer::Definition(const Doc& d, const Json& pos) const {
    if (!d.project) return nullptr;
    const std::string w = WordAt(d.text, Offset(d.text, pos));
    if (w.empty()) return nullptr;
    const RuleProject& p = *d.project;
    std::string file;
    // A system without a separate KnowName file leads to the system file itself. Local variables
    // have no target, so file stays empty and the answer is null.
    if (FindFactOf(p, w))
        file = p.lse.KnowName.empty() ? p.system : p.lse.KnowName;
    else if (Has(p.results, w))
        file = p.resultsFile;
    if (file.empty()) return nullptr;
    // Binary files: their start stands for the record.
    Json zero = {{"line", 0}, {"character", 0}};
    return {{"uri", UriOfPath(HostPath(file))}, {"range", {{"start", zero}, {"end", zero}}}};
}

// Needs no project: the rules are found in the text alone. selectionRange starts where range does
// and ends after the name, and the protocol wants it to lie inside range.
Json LspServer::Symbols(const Doc& d) const {
    Json symbols = Json::array();
    const std::vector<size_t> starts = LineStarts(d.text);
    for (const TextRule& r : RulesOfText(d.text))
        symbols.push_back({{"name", Utf8(r.name)},
                           {"kind", kSymbolFunction},
                           {"range", Range(d.text, starts, r.begin, r.end)},
                           {"selectionRange", Range(d.text, starts, r.begin, r.nameEnd)}});
    return symbols;
}

Json LspServer::SemanticTokens(const Doc& d) const {
    Json data = Json::array();
    const std::vector<size_t> starts = LineStarts(d.text);
    std::vector<Token> line;
    LexState st = LexState::Normal;
    long long lastLine = 0, lastCol = 0;
    for (size_t l = 0; l < starts.size(); ++l) {
        line.clear();
        const size_t end = LineEnd(d.text, starts[l]);
        // st carries the lexer's state into the next line, so a construct that spans lines is
        // still recognized there, while the tokens are collected line by line.
        st = LexLine(d.text, starts[l], end, st, line);
        for (const Token& t : line) {
            int type = -1, mods = 0;
            switch (t.kind) {
                case TokenKind::RuleKeyword:
                    type = kTypeKeyword;
                    break;
                case TokenKind::CppKeyword:
                    type = kTypeKeyword;
                    mods = kModLibrary;
                    break;
                case TokenKind::Number:
                    type = kNumber;
                    break;
                case TokenKind::String:
                case TokenKind::Char:
                    type = kString;
                    break;
                case TokenKind::Comment:
                    type = kComment;
                    break;
                case TokenKind::Preprocessor:
                    type = kMacro;
                    break;
                case TokenKind::Punct:
                    type = kOperator;
                    break;
                case TokenKind::Identifier:
                    // Tested before the project's names, so a certainty word keeps its colour even
                    // if a fact has the same name, and gets it without a project.
                    if (CertaintyOfWord(TokenText(d.text, t)) >= 0) {
                        type = kEnumMember;
                        mods = kModLibrary;
                    } else if (d.project) {
                        const std::string w(TokenText(d.text, t));
                        if (FindFactOf(*d.project, w)) {
                            type = kVariable;
                            mods = kModReadonly;
                        } else if (Has(d.project->results, w)) {
                            type = kEnumMember;
                        } else if (FindLocal(*d.project, w)) {
                            type = kVariable;
                        }
                    }
                    break;
            }
            // Names that are not known get no entry, which leaves their colour to the editor.
            if (type < 0) continue;
            // A comment's piece may end with the CR of its line.
            size_t to = std::min<size_t>(t.offset + t.length, end);
            const long long ln = static_cast<long long>(l);
            const long long col = Units(d.text, starts[l], t.offset, utf8_);
            const long long len = Units(d.text, t.offset, to, utf8_);
            // Skipped before lastLine and lastCol change: the next distances must count from the
            // last token really sent.
            if (len <= 0) continue;
            data.push_back(ln - lastLine);
            data.push_back(ln == lastLine ? col - lastCol : col);
            data.push_back(len);
            data.push_back(type);
            data.push_back(mods);
            lastLine = ln;
            lastCol = col;
        }
    }
    return {{"data", data}};
}

}  // namespace vs
