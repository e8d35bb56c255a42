// The manual's address for a help context.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/help.h"

// Only a context that has a section gets a fragment: the contents context and the unknown 7 and 0
// give the bare page. In the path, backslashes become slashes, a space becomes %20 and a number
// sign becomes %23, since a raw one would start the fragment. The byte E9 is escaped as it stands,
// as %E9.
TEST(Help, ManualAddressPointsAtTheSectionOfTheContext) {
    struct Case {
        const char* path;
        int context;
        const char* address;
    };
    const Case cases[] = {
        {"C:\\vs\\manual.html", vs::kHelpContents, "file:///C:/vs/manual.html"},
        {"C:\\vs\\manual.html", vs::kHelpIndex, "file:///C:/vs/manual.html#commands"},
        {"C:\\vs\\manual.html", vs::kHelpToolsBox, "file:///C:/vs/manual.html#tool-settings"},
        {"C:\\Program Files\\Vorn #1\\manual.html", 7,
         "file:///C:/Program%20Files/Vorn%20%231/manual.html"},
        {"Z:\\t\\caf\xe9\\manual.html", 0, "file:///Z:/t/caf%E9/manual.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(vs::ManualAddress(c.path, c.context), c.address);
}

namespace {

std::string Slurp(const std::filesystem::path& p) {
    // A file that can't be opened gives an empty string, not an error, so callers have to check
    // that they got some text.
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const std::filesystem::path kSource = std::filesystem::path(VS_FIXTURES) / ".." / "..";

// The quoted texts of the lines of a resource script that start with one of
// the keywords: menu items, popups, dialog captions.
std::vector<std::string> Quoted(const std::string& rc, std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    std::istringstream in(rc);
    for (std::string line; std::getline(in, line);) {
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        bool wanted = false;
        // A prefix test after the indent, so a keyword further along the line doesn't count.
        for (const char* k : keys) wanted = wanted || line.compare(first, strlen(k), k) == 0;
        size_t open = line.find('"'), close = line.find('"', open + 1);
        // Drops wanted lines without a quoted text, such as a menu separator.
        if (!wanted || open == std::string::npos || close == std::string::npos) continue;
        std::string text = line.substr(open + 1, close - open - 1);
        // The script holds a backslash and a t, not a real tab: "Open \tCtrl+O" is cut to "Open "
        // and then loses its trailing space.
        text = text.substr(0, text.find("\\t"));  // the shortcut shown after a tab
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(Help, TheManualHasTheSectionsHelpOpens) {
    const std::string manual = Slurp(kSource / "docs" / "manual.md");
    ASSERT_FALSE(manual.empty());
    for (int context : {vs::kHelpIndex, vs::kHelpToolsBox})
        EXPECT_NE(manual.find("<a id=\"" + vs::ManualSection(context) + "\"></a>"),
                  std::string::npos)
            << context;
}

// Every menu command and every dialog of the workbench is in the manual,
// under the name the user sees.
TEST(Help, TheManualNamesEveryCommandAndDialog) {
    const std::string manual = Slurp(kSource / "docs" / "manual.md");
    std::vector<std::string> names;
    for (const auto& rc : {"shell/win32/vornstudio.rc", "knowledge/win32/knowledge.rc",
                           "rules/win32/rules.rc", "codegen/win32/build.rc"}) {
        const std::string text = Slurp(kSource / "src" / rc);
        for (auto& n : Quoted(text, {"MENUITEM", "POPUP", "CAPTION"})) names.push_back(n);
    }
    ASSERT_GT(names.size(), 60u);
    for (const auto& n : names) EXPECT_NE(manual.find(n), std::string::npos) << n;
}

// The manual as the workbench shows it without a browser: the body's text,
// one blank line at most between blocks, 8-bit characters, and the section
// asked for found by its anchor.
TEST(Help, TheManualAsTextStartsTheSectionAtItsAnchor) {
    const std::string html =
        "<html><head><title>t</title><style>h2 { color: red; }</style></head>\n<body>\n"
        "<h1>VornStudio \xe2\x80\x94 manual</h1>\n\n\n<p>Caf\xc3\xa9 &amp; &lt;rules&gt; "
        "&#39;x&#x27;</p>\n<a id=\"commands\"></a>\n<h2>14. Commands</h2>\n"
        "<p>\xe2\x80\x9cOpen\xe2\x80\x9d \xe2\x86\x92 \xe4\xb8\x80</p>\n</body>\n</html>\n";
    const std::string text =
        "VornStudio - manual\r\n\r\nCaf\xe9 & <rules> 'x'\r\n\r\n14. Commands\r\n"
        "\"Open\" -> ?\r\n";
    vs::ManualText m = vs::ManualAsText(html, vs::kHelpIndex);
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.text.substr(m.at, 4), "\r\n14");
    EXPECT_EQ(vs::ManualAsText(html, vs::kHelpContents).at, 0u);
    EXPECT_EQ(vs::ManualAsText(html, vs::kHelpToolsBox).at, 0u);  // not in this page
}
