// The language server, a message in and its messages out, over the plant
// example's project: the life cycle, the framing, the findings of the
// checker and the deep checks at their lines, and what an editor asks for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/hostpath.h"
#include "plant_dir.h"
#include "scratch_dir.h"
#include "vorn/lspserver.h"

namespace {

using vs::Json;

// A null id leaves the "id" member out, which makes the message a JSON-RPC notification; with any
// other id it is a request that expects one response.
Json Msg(const Json& id, const std::string& method, Json params = Json::object()) {
    Json m = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
    if (!id.is_null()) m["id"] = id;
    return m;
}

// The one message of out with that method (or, for "", the response).
Json Only(const std::vector<Json>& out, const std::string& method = "") {
    // Stays null when nothing matches, and holds the last match when there are several; the count
    // below then fails the test.
    Json found;
    int n = 0;
    for (const Json& m : out)
        if (method.empty() ? m.contains("id") : m.value("method", "") == method) {
            found = m;
            ++n;
        }
    // An EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one. The caller carries on with found even after a failure here.
    EXPECT_EQ(n, 1) << method << " in " << Json(out).dump();
    return found;
}

// Gives each test its own copy of the plant in a scratch directory and a server that has not been
// initialized. A test calls Start first, then Open, then Ask; the life cycle test and the one for
// initialize skip Start because they send those messages themselves.
class LspPlant : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(PlantWritten(d.str()));
        rules = ReadText(d.Path("boiler.rul"));
        rulesLines = std::count(rules.begin(), rules.end(), '\n');
    }
    static std::string ReadText(const std::string& path) {
        vs::Bytes b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }
    // Null options are left out of the request altogether instead of being sent as null. The
    // notification "initialized" completes the handshake and must bring no message back.
    void Start(Json options = nullptr, Json caps = Json::object()) {
        Json p = {{"capabilities", caps}};
        if (!options.is_null()) p["initializationOptions"] = options;
        ASSERT_TRUE(Only(server.Handle(Msg(1, "initialize", p))).contains("result"));
        EXPECT_TRUE(server.Handle(Msg(nullptr, "initialized")).empty());
    }
    // Returns all that the server sends on opening, log messages and findings together, so callers
    // pick theirs with Only. The version is 1 each time, also when a test opens the same path
    // again with another text.
    std::vector<Json> Open(const std::string& path, const std::string& text) {
        return server.Handle(Msg(nullptr, "textDocument/didOpen",
                                 {{"textDocument",
                                   {{"uri", vs::UriOfPath(path)},
                                    {"languageId", "vorn"},
                                    {"version", 1},
                                    {"text", text}}}}));
    }
    // The result of a request at a position of the boiler's rules.
    Json Ask(const std::string& method, long long line = -1, long long character = 0) {
        // A negative line leaves the position out, for requests about the whole document such as
        // documentSymbol. The ids count up from 11, clear of the 1 and 2 that tests put in their
        // own messages.
        Json p = {{"textDocument", {{"uri", vs::UriOfPath(d.Path("boiler.rul"))}}}};
        if (line >= 0) p["position"] = {{"line", line}, {"character", character}};
        Json r = Only(server.Handle(Msg(++id, method, p)));
        EXPECT_TRUE(r.contains("result")) << r.dump();
        // A null result is a proper answer, meaning there is nothing at that place; the check
        // above is what tells it from an error response, which has no "result" member.
        return r.value("result", Json());
    }

    // Declared before server, whose initializer calls d.Path: members are built in the order of
    // their declaration, so the directory has to come first.
    ScratchDir d;
    vs::LspServer server{d.Path("scratch")};
    std::string rules;
    long long rulesLines = 0;
    int id = 10;
};

// The steps go to one server in order, and each depends on the state the earlier ones left. The
// same hover request gets -32002 before initialize, a result while the server runs and -32600
// after shutdown.
TEST_F(LspPlant, TheLifeCycleAnswersEachMessageInItsState) {
    struct Step {
        Json msg;
        int error;  // 0: a result; kNone: no response at all
    };
    // Cannot clash with a real code: the error codes in the table are all negative, and 0 already
    // stands for a result.
    constexpr int kNone = 1;
    const Step steps[] = {
        {Msg(1, "textDocument/hover"), -32002},  // before initialize
        {Msg(nullptr, "textDocument/didOpen"), kNone},
        {Msg(2, "initialize", {{"capabilities", Json::object()}}), 0},
        {Msg(nullptr, "initialized"), kNone},
        {Msg(3, "workspace/symbol"), -32601},
        {Msg(nullptr, "$/cancelRequest", {{"id", 3}}), kNone},
        {Msg(4, "textDocument/hover",
             {{"textDocument", {{"uri", "file:///nowhere.rul"}}},
              {"position", {{"line", 0}, {"character", 0}}}}),
         0},  // a document never opened: null
        {Msg(5, "shutdown"), 0},
        {Msg(6, "textDocument/hover"), -32600},  // after shutdown
    };
    for (const Step& s : steps) {
        const std::vector<Json> out = server.Handle(s.msg);
        SCOPED_TRACE(s.msg.dump());
        if (s.error == kNone) {
            EXPECT_TRUE(out.empty()) << Json(out).dump();
            continue;
        }
        const Json r = Only(out);
        // A response carries the id of its request, which is how a client matches the two.
        EXPECT_EQ(r["id"], s.msg["id"]);
        if (s.error == 0)
            EXPECT_TRUE(r.contains("result"));
        else
            EXPECT_EQ(r["error"]["code"], s.error);
    }
    // Shutdown alone does not end the server; it still answers, if only with errors, until the
    // exit notification arrives.
    EXPECT_FALSE(server.Exited());
    EXPECT_TRUE(server.Handle(Msg(nullptr, "exit")).empty());
    EXPECT_TRUE(server.Exited());
    EXPECT_EQ(server.ExitCode(), 0);

    // A second server is needed because the first has already seen shutdown, and the exit code
    // depends on that.
    vs::LspServer early{d.Path("scratch")};
    early.Handle(Msg(1, "initialize", {{"capabilities", Json::object()}}));
    early.Handle(Msg(nullptr, "exit"));
    EXPECT_TRUE(early.Exited());
    EXPECT_EQ(early.ExitCode(), 1);  // exit without shutdown
}

TEST_F(LspPlant, InitializeOffersWhatTheServerAnswersInTheEncodingAsked) {
    const Json r = Only(server.Handle(Msg(1, "initialize", {{"capabilities", Json::object()}})));
    const Json& c = r["result"]["capabilities"];
    EXPECT_EQ(c["positionEncoding"], "utf-16");
    // In the protocol, 1 stands for full synchronisation: a change carries the whole new text and
    // no range. The didChange message in a later test relies on this.
    EXPECT_EQ(c["textDocumentSync"]["change"], 1);
    for (const char* p : {"hoverProvider", "definitionProvider", "documentSymbolProvider"})
        EXPECT_EQ(c[p], true) << p;
    EXPECT_TRUE(c["completionProvider"].is_object());
    EXPECT_EQ(c["semanticTokensProvider"]["legend"]["tokenTypes"][0], "keyword");

    vs::LspServer other{d.Path("scratch")};
    // The client lists utf-8 second and still gets it, so the server takes it wherever it is
    // offered. The client above names no encodings and gets utf-16, the protocol's default.
    Json caps = {{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}};
    const Json r8 = Only(other.Handle(Msg(1, "initialize", {{"capabilities", caps}})));
    EXPECT_EQ(r8["result"]["capabilities"]["positionEncoding"], "utf-8");
}

TEST(LspFraming, MessagesAreReadByTheirContentLength) {
    // The length counts bytes, not characters: body1 has 7 bytes, while body2 has 9 characters but
    // 10 bytes because its accented letter takes two. A reader that counted characters would stop
    // before the closing brace.
    const std::string body1 = R"({"a":1})", body2 = "{\"b\":\"\xc3\xa9\"}";
    std::istringstream in("Content-Length: " + std::to_string(body1.size()) + "\r\n\r\n" + body1 +
                          "content-length: " + std::to_string(body2.size()) +
                          "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" +
                          body2 + "Content-Length: 40\r\n\r\n{}");
    // One stream holds all three messages back to back, so each read must stop exactly at the end
    // of its body, or the next header is lost. The second header is in lower case and has another
    // field after it.
    std::string body, error;
    ASSERT_TRUE(vs::ReadFramed(in, body, error));
    EXPECT_EQ(body, body1);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(vs::ReadFramed(in, body, error));
    EXPECT_EQ(body, body2);
    // The last header promises 40 bytes and only 2 follow.
    EXPECT_FALSE(vs::ReadFramed(in, body, error));  // cut short
    EXPECT_EQ(error, "the input ended inside a message");
    EXPECT_FALSE(vs::ReadFramed(in, body, error));

    std::istringstream bad("Content-Type: x\r\n\r\n");
    // The result is true although the message is bad: false is for the end of the input, while
    // true with a text in error lets the caller go on to the next message.
    EXPECT_TRUE(vs::ReadFramed(bad, body, error));
    EXPECT_EQ(error, "a message without a valid Content-Length");

    // Written the same way; a text that is not UTF-8 does not stop the output.
    EXPECT_EQ(vs::Framed(Json{{"a", 1}}), "Content-Length: 7\r\n\r\n{\"a\":1}");
    // The byte E9 by itself is not valid UTF-8, and the JSON library's dump throws on such a
    // string unless it is told to replace or ignore the bad bytes.
    EXPECT_NO_THROW(vs::Framed(Json{{"a", std::string("caf\xe9")}}));
}

TEST(LspUris, PathsAndFileUrisGoBothWays) {
    struct Case {
        const char* path;
        const char* uri;
    };
    const Case cases[] = {
        {"/home/ann/plant/boiler.rul", "file:///home/ann/plant/boiler.rul"},
        {"/home/ann/my plant/a#1.rul", "file:///home/ann/my%20plant/a%231.rul"},
        {"/tmp/caf\xc3\xa9.rul", "file:///tmp/caf%C3%A9.rul"},
    };
    // Bytes are escaped one at a time, so the accented letter becomes %C3%A9, a space %20 and a
    // hash %23, while the slashes stay as they are.
    for (const Case& c : cases) {
        EXPECT_EQ(vs::UriOfPath(c.path), c.uri);
        EXPECT_EQ(vs::PathOfUri(c.uri), c.path);
    }
    // Checked in one direction only: UriOfPath keeps slashes plain and writes its hex digits in
    // capitals, so it would not give this URI back. Clients may send either form.
    EXPECT_EQ(vs::PathOfUri("file:///home/ann/my%2fplant"), "/home/ann/my/plant");
}

TEST_F(LspPlant, FindingsOfTheCheckerAndTheDeepChecksComeAtTheirLines) {
    struct Case {
        const char* name;
        const char* added;  // a rule appended to the boiler's
        long long line;     // from the first line of the rule added
        int severity;
        const char* code;
        const char* message;
    };
    // Lines count from the added "Rule" line as 0. In "block", EndIfOr is the fourth line and so
    // 3; in "unnumbered" the open IfOr is reported at EndRule, also 3; in "deep" the unknown name
    // is in the If, on 1. Severity 1 is an error and 2 a warning in the protocol.
    const Case cases[] = {
        {"clean", "", -1, 0, "", ""},
        {"block",
         "Rule 6\r\nIf water > 3 Then\r\n\tConclude(overheat, FULL);\r\nEndIfOr\r\nEndRule\r\n", 3,
         1, "", "Rule 6: Wrong Kind of End for this If"},
        // Not numbered yet: the finding names the rule as the text does.
        {"unnumbered",
         "Rule 9\r\nIfOr water > 3 Then\r\n\tConclude(overheat, FULL);\r\nEndRule\r\n", 3, 1, "",
         "Rule 9: There is a If or a For without End"},
        {"deep",
         "Rule 6\r\nIf watr > 3 Then\r\n\tConclude(overheat, FULL);\r\nEndIf\r\nEndRule\r\n", 1, 2,
         "V001", "Rule 6: V001 'watr'"},
    };
    Start();
    const std::string uri = vs::UriOfPath(d.Path("boiler.rul"));
    // Each case opens the same path again, so a finding left over from the case before would show
    // up as a wrong first entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json p = Only(Open(d.Path("boiler.rul"), rules + c.added),
                            "textDocument/publishDiagnostics")["params"];
        EXPECT_EQ(p["uri"], uri);
        const Json& diags = p["diagnostics"];
        if (c.line < 0) {
            EXPECT_TRUE(diags.empty()) << diags.dump();
            continue;
        }
        ASSERT_FALSE(diags.empty());
        const Json& f = diags[0];
        EXPECT_EQ(f["range"]["start"]["line"], rulesLines + c.line) << f.dump();
        EXPECT_EQ(f["range"]["start"]["character"], 0);
        EXPECT_EQ(f["severity"], c.severity);
        // The findings on blocks carry no code; value() then gives the empty string, which matches
        // the table.
        EXPECT_EQ(f.value("code", ""), c.code);
        // Only the start of the message is compared, so a longer explanation may follow it.
        EXPECT_EQ(f["message"].get<std::string>().rfind(c.message, 0), 0u) << f.dump();
        EXPECT_EQ(f["source"], "vorn");
    }
    // A change that mends the rule clears its findings; the file on disk is
    // never touched.
    Open(d.Path("boiler.rul"), rules + cases[1].added);
    // The document must have findings at this point, or an empty list would prove nothing. The
    // change has no range, so its text replaces the whole document.
    const Json mended = Only(server.Handle(Msg(nullptr, "textDocument/didChange",
                                               {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                                {"contentChanges", {{{"text", rules}}}}})),
                             "textDocument/publishDiagnostics");
    EXPECT_TRUE(mended["params"]["diagnostics"].empty()) << mended.dump();
    EXPECT_EQ(ReadText(d.Path("boiler.rul")), rules);
    // Closing publishes an empty list too; an editor keeps showing the last list it received for a
    // file until a new one replaces it.
    const Json closed = Only(
        server.Handle(Msg(nullptr, "textDocument/didClose", {{"textDocument", {{"uri", uri}}}})),
        "textDocument/publishDiagnostics");
    EXPECT_TRUE(closed["params"]["diagnostics"].empty());
}

TEST_F(LspPlant, WithoutAProjectItSaysSoAndStillChecksTheBlocks) {
    // The plant's own project file lies one directory above this one, and still no project is
    // reported for loose.rul: lying below a project file is not enough.
    const std::string lone = d.Path("lone/loose.rul");
    std::filesystem::create_directories(d.Path("lone"));
    const std::string text = "Rule 1\r\nIf a Then\r\nb;\r\nEndRule\r\n";
    WriteText(lone, text);
    Start();
    const std::vector<Json> out = Open(lone, text);
    const Json log = Only(out, "window/logMessage")["params"];
    // Message types in the protocol: 2 is a warning, 3 is information. The tests below use the
    // number to tell whether a project was found.
    EXPECT_EQ(log["type"], 2);
    EXPECT_NE(log["message"].get<std::string>().find("no project found for " + lone),
              std::string::npos);
    const Json diags = Only(out, "textDocument/publishDiagnostics")["params"]["diagnostics"];
    // The one missing EndIf gives two findings. The names a and b are declared nowhere, yet
    // neither is reported, since there is no project to look names up in.
    ASSERT_EQ(diags.size(), 2u) << diags.dump();
    EXPECT_EQ(diags[0]["message"], "Rule 1: There is a If or a For without End");
    EXPECT_EQ(diags[1]["message"], "Rule 1: There are If without EndIf");
    EXPECT_EQ(diags[1]["range"]["start"]["line"], 3);

    // Built by hand because Ask is tied to boiler.rul.
    const Json items = Only(
        server.Handle(Msg(2, "textDocument/completion",
                          {{"textDocument", {{"uri", vs::UriOfPath(lone)}}},
                           {"position", {{"line", 1}, {"character", 0}}}})))["result"]["items"];
    ASSERT_FALSE(items.empty());
    // Only the language's own words: keywords (14) and certainty words (21).
    for (const Json& i : items) EXPECT_TRUE(i["kind"] == 14 || i["kind"] == 21) << i.dump();
}

TEST_F(LspPlant, TheProjectMayBeNamedWhenNoneLiesAboveTheFile) {
    // The project file moved away from its systems: not found by looking,
    // found when the client names it.
    std::filesystem::create_directories(d.Path("elsewhere"));
    std::filesystem::rename(d.Path("plant.vrn"), d.Path("elsewhere/plant.vrn"));
    Start();
    // The rules file itself has not moved; only the project that names it is out of reach, hence
    // the warning.
    EXPECT_EQ(Only(Open(d.Path("boiler.rul"), rules), "window/logMessage")["params"]["type"], 2);

    // The option travels with initialize, which the fixture's server has already handled, so a new
    // server is needed.
    vs::LspServer named{d.Path("scratch")};
    named.Handle(Msg(1, "initialize",
                     {{"capabilities", Json::object()},
                      {"initializationOptions", {{"project", d.Path("elsewhere/plant.vrn")}}}}));
    const std::vector<Json> out = named.Handle(
        Msg(nullptr, "textDocument/didOpen",
            {{"textDocument",
              {{"uri", vs::UriOfPath(d.Path("boiler.rul"))}, {"version", 1}, {"text", rules}}}}));
    const Json log = Only(out, "window/logMessage")["params"];
    EXPECT_EQ(log["type"], 3);
    EXPECT_NE(log["message"].get<std::string>().find("elsewhere/plant.vrn"), std::string::npos);

    // Or in the settings, for the files opened after them.
    server.Handle(Msg(nullptr, "workspace/didChangeConfiguration",
                      {{"settings", {{"vorn", {{"project", d.Path("elsewhere/plant.vrn")}}}}}}));
    // This is the server that warned above. It finds the project now, on opening the same file
    // again, without a restart.
    EXPECT_EQ(Only(Open(d.Path("boiler.rul"), rules), "window/logMessage")["params"]["type"], 3);
}

TEST(LspWine, AProjectSavedUnderWineIsFoundThroughTheDriveMap) {
    // Its files name each other as Z:\...; vorn maps the drives as Wine does.
    ScratchDir d;
    std::string error;
    // The plant is written here, not by the fixture, because its paths need the drive prefix that
    // PrefixFor gives when its second argument is true.
    ASSERT_EQ(vs_example::WritePlant(EXAMPLES_DIR "/plant", d.str(),
                                     vs_example::PrefixFor(d.str(), true), error),
              0)
        << error;
    const vs::DriveMap map = vs::WineDrives();
    // The server is not handed the map; it reaches it through this setting, which must therefore
    // be in place before didOpen makes the server look for the project.
    vs::UseDriveMap(&map);
    vs::LspServer server{d.Path("scratch")};
    server.Handle(Msg(1, "initialize", {{"capabilities", Json::object()}}));
    const vs::Bytes b = ReadBytes(d.Path("boiler.rul"));
    const std::vector<Json> out = server.Handle(
        Msg(nullptr, "textDocument/didOpen",
            {{"textDocument",
              {{"uri", vs::UriOfPath(d.Path("boiler.rul"))},
               {"version", 1},
               {"text", std::string(b.begin(), b.end()) + "Rule 6\r\nIf watr Then\r\nEndIf\r\n"
                                                          "EndRule\r\n"}}}}));
    // Put back before the checks: a failing ASSERT_EQ leaves the test at once, and the map would
    // then stay in use for later tests in the same process.
    vs::UseDriveMap(nullptr);
    EXPECT_EQ(Only(out, "window/logMessage")["params"]["type"], 3);
    const Json diags = Only(out, "textDocument/publishDiagnostics")["params"]["diagnostics"];
    // Exactly one finding: the If is closed properly, so only the unknown name watr is left. The
    // plant's own rules add none, which shows that their names were found through the mapped
    // paths.
    ASSERT_EQ(diags.size(), 1u) << diags.dump();
    EXPECT_EQ(diags[0]["code"], "V001");
}

TEST_F(LspPlant, CompletionOffersTheNamesOfTheSystemAndTheProject) {
    Start();
    Open(d.Path("boiler.rul"), rules);
    auto labels = [](const Json& r) {
        std::vector<std::pair<std::string, int>> l;
        for (const Json& i : r["items"]) l.emplace_back(i["label"], i["kind"]);
        return l;
    };
    // Character 3 of "If water" is where the word starts, so nothing has been typed that could
    // narrow the list.
    const auto all = labels(Ask("textDocument/completion", 1, 3));
    // The numbers are the protocol's completion kinds: 5 field, 6 variable, 10 property, 14
    // keyword, 21 constant.
    const std::pair<std::string, int> expected[] = {
        {"water", 6},      {"press", 6},       // facts
        {"overheat", 21},  {"burneroff", 21},  // results
        {"margin", 6},                         // a local variable
        {"DDEinfo.T", 10},                     // a DDE item
        {"EndIfAny", 14},  {"Otherwise", 14},  // keywords
        {"HIGH", 21},      {"NULL", 21},       // certainty words
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(all.begin(), all.end(), e), all.end()) << e.first;
    // Comment marks are tokens of the language too, but nothing a user would want completed.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](auto& e) { return e.first == "/*"; }), 0);
    // The other system's facts are not this one's.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](auto& e) { return e.first == "outside"; }),
              0);

    // After "DDEinfo." only the items' own names.
    Open(d.Path("boiler.rul"), "Rule 1\r\nIf DDEinfo.");
    // "If DDEinfo." is 11 characters long, so position 11 is just after the dot. The items now
    // come without their prefix and as fields (5), where the full list has "DDEinfo.T" as a
    // property (10). Comparing the whole list also proves that no keywords are mixed in.
    const auto dde = labels(Ask("textDocument/completion", 1, 11));
    EXPECT_EQ(dde, (std::vector<std::pair<std::string, int>>{{"T", 5}, {"P", 5}, {"Outside", 5}}));
}

TEST_F(LspPlant, HoverAndDefinitionKnowFactsAndResults) {
    Start();
    Open(d.Path("boiler.rul"), rules);
    struct Case {
        long long line, character;
        const char* shows;       // in the hover text; "" for none
        const char* definition;  // the file it goes to; "" for none
    };
    // Line 1: "If water > maxwater - margin Then"; line 2: "\tConclude(overheat, FULL);".
    const Case cases[] = {
        {1, 4, "Boiler water temperature", "plant.fac"},
        {1, 3, "Units: C", "plant.fac"},  // the first character of the word
        {1, 8, "Reference values: lowest 30, low 50, normal 65, high 80, highest 95", "plant.fac"},
        {2, 12, "**overheat** (result)", "plant.aux"},
        {1, 24, "Type: double", ""},  // a local variable
        {1, 0, "", ""},               // a keyword
        {2, 23, "", ""},              // a certainty word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.character));
        const Json h = Ask("textDocument/hover", c.line, c.character);
        if (*c.shows)
            EXPECT_NE(h["contents"]["value"].get<std::string>().find(c.shows), std::string::npos)
                << h.dump();
        else
            EXPECT_TRUE(h.is_null()) << h.dump();
        // Asked separately from the hover, because the two can differ: the local variable margin
        // has a type to show but no file to go to.
        const Json def = Ask("textDocument/definition", c.line, c.character);
        if (*c.definition)
            EXPECT_EQ(def["uri"], vs::UriOfPath(d.Path(c.definition)));
        else
            EXPECT_TRUE(def.is_null()) << def.dump();
    }
}

TEST_F(LspPlant, TheSystemsHeaderGetsItsNamesButNoRuleFindings) {
    Start();
    const std::string header = d.Path("boiler.hdr");
    // The If has no end and would be a finding in a rules file; a header is not checked for that,
    // so the list must come back empty.
    const std::vector<Json> out = Open(header, "double f() { If x Then }\r\n");
    EXPECT_EQ(Only(out, "window/logMessage")["params"]["type"], 3);
    EXPECT_TRUE(Only(out, "textDocument/publishDiagnostics")["params"]["diagnostics"].empty());
    const Json items = Only(
        server.Handle(Msg(2, "textDocument/completion",
                          {{"textDocument", {{"uri", vs::UriOfPath(header)}}},
                           {"position", {{"line", 0}, {"character", 0}}}})))["result"]["items"];
    // The position is the very start of the header, and the system's facts are offered there,
    // ahead of everything else.
    EXPECT_EQ(items[0]["label"], "water");
}

TEST_F(LspPlant, EachRuleIsASymbol) {
    Start();
    // The second rule has no EndRule: it ends where the third starts.
    Open(d.Path("boiler.rul"),
         "// the boiler\r\nRule 1\r\nIf a Then\r\nEndIf\r\nEndRule\r\nRule 2\r\nIf b Then\r\n"
         "Rule 3\r\nEndRule\r\n");
    // No position is given, as the request is for the whole document. Lines count from 0 and the
    // comment takes the first, so Rule 1 covers 1 to 4. Rule 2 starts on 5 and is cut off at 6,
    // the line before Rule 3. Kind 12 is a function in the protocol.
    const Json s = Ask("textDocument/documentSymbol");
    std::vector<std::string> got;
    for (const Json& r : s)
        got.push_back(r["name"].get<std::string>() + " " +
                      std::to_string(r["range"]["start"]["line"].get<int>()) + "-" +
                      std::to_string(r["range"]["end"]["line"].get<int>()) + " kind " +
                      std::to_string(r["kind"].get<int>()));
    EXPECT_EQ(got, (std::vector<std::string>{"Rule 1 1-4 kind 12", "Rule 2 5-6 kind 12",
                                             "Rule 3 7-8 kind 12"}));
}

TEST_F(LspPlant, SemanticTokensColourTheSharedTokens) {
    Start();
    Open(d.Path("boiler.rul"),
         "Rule 1\r\nIf water > 3 Then /* a\r\nb */ x = \"\xc3\xa9t\xc3\xa9\"; return;\r\nEndIf\r\n"
         "HIGH");
    const Json data = Ask("textDocument/semanticTokens/full")["data"];
    // Five numbers describe one token: the lines since the previous token, the start, the length,
    // the index of the type and the bits of its modifiers.
    ASSERT_EQ(data.size() % 5, 0u);
    // Back to absolute line, column, length, type name (and "+mod" when set).
    const Json legend = {"keyword", "variable", "number",     "string",  "comment",
                         "macro",   "operator", "enumMember", "property"};
    std::vector<std::string> got;
    long long line = 0, col = 0;
    for (size_t i = 0; i < data.size(); i += 5) {
        // The start is relative to the previous token only on the same line; on a new line it
        // counts from the margin. From "If" at 1:0 to "water" at 1:3 the data is 0 and 3; from "1"
        // at 0:5 to "If" at 1:0 it is 1 and 0.
        line += data[i].get<long long>();
        col = data[i].get<long long>() ? data[i + 1].get<long long>()
                                       : col + data[i + 1].get<long long>();
        // The type is looked up in the copy of the legend above, whose order must agree with the
        // one the server announces, or tokens get the wrong names here.
        std::string s = std::to_string(line) + ":" + std::to_string(col) + "+" +
                        std::to_string(data[i + 2].get<long long>()) + " " +
                        legend[data[i + 3].get<int>()].get<std::string>();
        // The number after the slash is the raw set of modifier bits, so 1 is the first modifier
        // and 2 the second.
        if (data[i + 4].get<int>()) s += "/" + std::to_string(data[i + 4].get<int>());
        got.push_back(s);
    }
    const std::vector<std::string> expected = {
        "0:0+4 keyword",      "0:5+1 number",     "1:0+2 keyword",   "1:3+5 variable/2",  // a fact
        "1:9+1 operator",     "1:11+1 number",    "1:13+4 keyword",  "1:18+4 comment",
        "2:0+4 comment",      "2:7+1 operator",   "2:9+5 string",  // "été": 5 UTF-16 units
        "2:14+1 operator",    "2:16+6 keyword/1", "2:22+1 operator", "3:0+5 keyword",
        "4:0+4 enumMember/1",  // a certainty word
    };
    EXPECT_EQ(got, expected);
}

}  // namespace

namespace {

// The command itself: framed messages on standard input, framed answers on
// standard output, the exit code from the life cycle.
TEST(LspCommand, SpeaksFramedJsonRpcOnItsStandardStreams) {
    ScratchDir d;
    // Frames are put together by hand because "{oops" has to go out as it is, and vs::Framed takes
    // a Json value, which could not hold it.
    auto frame = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct Case {
        const char* name;
        std::vector<std::string> in;
        int code;
        std::vector<std::string> answers;  // each answer's "id:result" or "id:error code"
    };
    const std::string init = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
    const std::string shutdown = R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})";
    const std::string exit = R"({"jsonrpc":"2.0","method":"exit"})";
    // The exit code is 0 only where shutdown came before the end, and 1 for an exit without it or
    // an input that just stops. Text that is not JSON gets an error with a null id, as no id could
    // be read, and the messages after it are still answered.
    const Case cases[] = {
        {"whole", {init, shutdown, exit}, 0, {"1:result", "2:result"}},
        {"no shutdown", {init, exit}, 1, {"1:result"}},
        {"input ends", {init}, 1, {"1:result"}},
        {"not json", {init, "{oops", shutdown, exit}, 0, {"1:result", "null:-32700", "2:result"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in;
        for (const std::string& m : c.in) in += frame(m);
        // Input comes from a file, so the command meets the end of its input right after the last
        // message; the "input ends" case depends on that.
        WriteText(d.Path("in"), in);
        const std::string cmd = std::string("'") + VORN_EXE + "' lsp <'" + d.Path("in") + "' >'" +
                                d.Path("out") + "' 2>/dev/null";
        const int st = std::system(cmd.c_str());
        // The exit code means something only if the process ended by itself and not by a signal,
        // so this is checked first.
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), c.code);
        std::istringstream out([&] {
            vs::Bytes b = ReadBytes(d.Path("out"));
            return std::string(b.begin(), b.end());
        }());
        std::vector<std::string> got;
        std::string body, error;
        // The output is read back with the server's own reader, so anything printed between the
        // frames would spoil a header and show up as an error or a missing answer.
        while (vs::ReadFramed(out, body, error)) {
            ASSERT_EQ(error, "");
            const Json j = Json::parse(body);
            if (!j.contains("id")) continue;  // notifications
            got.push_back(j["id"].dump() + ":" +
                          (j.contains("result") ? "result" : j["error"]["code"].dump()));
        }
        EXPECT_EQ(got, c.answers);
    }
}

}  // namespace
