// The coloured editor of rules and sources: colours read back from the
// control, typing that keeps the text byte for byte, and the plain editor
// when the user chooses it or the file needs it.
#include <windows.h>

#include <richedit.h>

#include <random>

#include "core/dat.h"
#include "core/fixed.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "shell/win32/editor.h"
#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"
#include "shell/win32/richedit.h"
#include "shell/win32/settings.h"
#include "workbench.h"

namespace {

// Drives the rules editor through a real frame window and reads text, colours, completion lists
// and fact tips back from it. The fixture turns the coloured editor on before a test calls Start
// and puts the earlier choice back at the end. A test writes a file and opens it with Open, then
// places the caret, sends keys and compares what the control holds with the expected bytes or
// colours. The helpers find the control through the active MDI window at the time of the call, so
// opening another file redirects them to it. RichEditorNames adds a project for names to come
// from.
class RichEditor : public Workbench {
  protected:
    void SetUp() override {
        Workbench::SetUp();
        plainBefore = PlainEditor();
        SetPlainEditor(false);
    }
    void TearDown() override {
        SetPlainEditor(plainBefore);
        Workbench::TearDown();
    }
    HWND Edit() const { return GetWindow(GetMdi(), GW_CHILD); }
    HWND Open(const std::string& name, const std::string& bytes) {
        WriteFile(name, bytes);
        OpenEdit(Path(name).c_str());
        Pump();
        return Edit();
    }
    // The buffer has one byte more than the reported length for the terminating zero. The string
    // is then cut to the count really copied, because the reported length may be larger than the
    // text.
    std::string Text() const {
        int n = GetWindowTextLengthA(Edit());
        std::string t(size_t(n) + 1, '\0');
        t.resize(size_t(GetWindowTextA(Edit(), t.data(), n + 1)));
        return t;
    }
    // The format of the characters [from, to) of line `line`.
    CHARFORMAT2A FormatAt(int line, int from, int to) const {
        // Positions are built from the control's own index of the line start, not from an offset
        // into Text(): the coloured control counts a line end as one position, while the text
        // holds two bytes for it.
        LONG at = LONG(SendMessageA(Edit(), EM_LINEINDEX, WPARAM(line), 0));
        CHARRANGE keep{}, r{at + from, at + to};
        // EM_GETCHARFORMAT with SCF_SELECTION reads only the selected characters, so the range has
        // to be selected first. The user's selection is put back afterwards, or the next typed key
        // would replace the range just examined.
        SendMessageA(Edit(), EM_EXGETSEL, 0, LPARAM(&keep));
        SendMessageA(Edit(), EM_EXSETSEL, 0, LPARAM(&r));
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        SendMessageA(Edit(), EM_GETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
        SendMessageA(Edit(), EM_EXSETSEL, 0, LPARAM(&keep));
        return cf;
    }
    void CaretAt(int line, int col) const {
        LONG at = LONG(SendMessageA(Edit(), EM_LINEINDEX, WPARAM(line), 0)) + col;
        SendMessageA(Edit(), EM_SETSEL, WPARAM(at), LPARAM(at));
    }
    void Type(const std::string& keys) const {
        for (char c : keys) {
            // Sent messages skip TranslateMessage, so no WM_CHAR follows a key press by itself.
            // Backspace and Enter therefore get the whole sequence of key down, character and key
            // up; other characters need only WM_CHAR.
            if (c == '\b' || c == '\r') {
                SendMessageA(Edit(), WM_KEYDOWN, c == '\b' ? VK_BACK : VK_RETURN, 0);
                SendMessageA(Edit(), WM_CHAR, WPARAM(c), 0);
                SendMessageA(Edit(), WM_KEYUP, c == '\b' ? VK_BACK : VK_RETURN, 0);
            } else {
                // The cast keeps a byte above 0x7F from being sign-extended into a huge WPARAM.
                SendMessageA(Edit(), WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
            }
        }
        Pump();
    }
    bool plainBefore = false;
};

const char kRules[] =
    "Rule 1\r\n"
    "If (hot >= HIGH) Then\r\n"
    "    put_box(\"warm\", 'x'); // say so\r\n"
    "    n = 42; int k;\r\n"
    "EndRule\r\n"
    "/* open\r\n"
    "   Rule 2 still comment */\r\n"
    "#define X 1\r\n";

TEST_F(RichEditor, EachTokenClassShowsItsColourAndHeadersAreBold) {
    Start();
    HWND edit = Open("heat.rul", kRules);
    ASSERT_TRUE(IsRulesEdit(edit));
    struct Case {
        int line, from, to;
        vs::ColourClass cls;
    } cases[] = {
        {0, 0, 6, vs::ColourClass::RuleHeader},    {1, 0, 2, vs::ColourClass::Keyword},
        {1, 4, 7, vs::ColourClass::Plain},         {1, 11, 15, vs::ColourClass::Certainty},
        {1, 17, 21, vs::ColourClass::Keyword},     {2, 12, 18, vs::ColourClass::String},
        {2, 20, 23, vs::ColourClass::String},      {2, 26, 34, vs::ColourClass::Comment},
        {3, 8, 10, vs::ColourClass::Number},       {3, 12, 15, vs::ColourClass::CppKeyword},
        {4, 0, 7, vs::ColourClass::Keyword},       {5, 0, 7, vs::ColourClass::Comment},
        {6, 3, 9, vs::ColourClass::Comment},  // no header inside a comment
        {7, 0, 11, vs::ColourClass::Preprocessor},
    };
    for (const Case& c : cases) {
        CHARFORMAT2A cf = FormatAt(c.line, c.from, c.to);
        SCOPED_TRACE("line " + std::to_string(c.line) + " at " + std::to_string(c.from));
        EXPECT_TRUE(cf.dwMask & CFM_COLOR);  // one format over the whole token
        EXPECT_EQ(cf.crTextColor, RulesColour(c.cls));
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.cls == vs::ColourClass::RuleHeader);
    }
    // Painting is no edit: nothing to undo, nothing to save.
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_EQ(Text(), kRules);
}

TEST_F(RichEditor, TypingKeepsTheTextByteForByteAndRecoloursTheLine) {
    Start();
    HWND edit = Open("heat.rul", kRules);
    ASSERT_TRUE(IsRulesEdit(edit));
    CaretAt(4, 7);  // after EndRule
    Type("\rRule 3\rIf coldx\b Then\r");
    const std::string typed = std::string(kRules).insert(
        std::string(kRules).find("EndRule\r\n") + 7, "\r\nRule 3\r\nIf cold Then\r\n");
    EXPECT_EQ(Text(), typed);
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(FormatAt(5, 0, 6).crTextColor, RulesColour(vs::ColourClass::RuleHeader));
    EXPECT_TRUE(FormatAt(5, 0, 6).dwEffects & CFE_BOLD);
    EXPECT_EQ(FormatAt(6, 0, 2).crTextColor, RulesColour(vs::ColourClass::Keyword));
    EXPECT_EQ(FormatAt(6, 3, 7).crTextColor, RulesColour(vs::ColourClass::Plain));
    EXPECT_EQ(FormatAt(6, 8, 12).crTextColor, RulesColour(vs::ColourClass::Keyword));

    // Opening a comment colours the lines after it; closing it again, back.
    CaretAt(3, 4);
    Type("/*");
    EXPECT_EQ(FormatAt(4, 0, 7).crTextColor, RulesColour(vs::ColourClass::Comment));
    Type("\b\b");
    EXPECT_EQ(FormatAt(4, 0, 7).crTextColor, RulesColour(vs::ColourClass::Keyword));
    EXPECT_EQ(Text(), typed);

    Command(IDM_SAVEFILE);
    EXPECT_EQ(ReadFile(Path("heat.rul")), typed);
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

// Keys at random places, then every character's colour as a fresh lexing
// of the whole text gives it: what each edit left formatted is right.
TEST_F(RichEditor, RandomTypingLeavesEveryCharacterInItsColour) {
    Start();
    Open("heat.rul", kRules);
    // The fixed seed gives the same places and keys on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    // The pieces open and close comments and strings, split and join lines, and make or break
    // headers, so an edit often changes the state in which later lines begin.
    const char* keys[] = {"x",  " ",  "If ",  "/*", "*/",      "\"",
                          "\r", "\b", "\b\b", "7",  "Rule 4 ", "'"};
    for (int i = 0; i < 150; ++i) {
        int lines = int(SendMessageA(Edit(), EM_GETLINECOUNT, 0, 0));
        int line = int(rng() % unsigned(lines));
        LONG at = LONG(SendMessageA(Edit(), EM_LINEINDEX, WPARAM(line), 0));
        // EM_LINELENGTH takes a character position, not a line number. Adding 1 to the length
        // below lets the caret stand at the line's end and keeps the modulus from being zero on an
        // empty line.
        LONG len = LONG(SendMessageA(Edit(), EM_LINELENGTH, WPARAM(at), 0));
        CaretAt(line, int(rng() % unsigned(len + 1)));
        Type(keys[rng() % std::size(keys)]);
    }
    const std::string text = Text();
    std::vector<std::string> lines;
    // The piece after the last line end is kept even when empty, as the control counts it as a
    // line too: "a\r\n" gives "a" and "".
    for (size_t from = 0;;) {
        size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) break;
        from = end + 2;
    }
    vs::LexState st = vs::LexState::Normal;
    std::vector<vs::ColourSpan> spans;
    for (int l = 0; l < int(lines.size()); ++l) {
        // The state a line ends in is passed to the next, which is how a comment left open reaches
        // the lines below. Characters outside the spans are expected to be Plain.
        st = vs::ColourLine(lines[size_t(l)], st, spans);
        std::vector<vs::ColourClass> want(lines[size_t(l)].size(), vs::ColourClass::Plain);
        for (const auto& sp : spans)
            for (size_t i = sp.from; i < sp.from + sp.length; ++i) want[i] = sp.cls;
        for (int c = 0; c < int(want.size()); ++c) {
            CHARFORMAT2A cf = FormatAt(l, c, c + 1);
            ASSERT_EQ(cf.crTextColor, RulesColour(want[size_t(c)]))
                << "line " << l << " col " << c << ": " << lines[size_t(l)];
            ASSERT_EQ((cf.dwEffects & CFE_BOLD) != 0,
                      want[size_t(c)] == vs::ColourClass::RuleHeader)
                << "line " << l << " col " << c << ": " << lines[size_t(l)];
        }
    }
}

// One Undo must take back all three typed letters, and a second one brings them back. Were the
// recolouring an undo step of its own, the first Undo would leave the text unchanged.
TEST_F(RichEditor, UndoTakesBackTheLastEditAndThenRedoesIt) {
    Start();
    HWND edit = Open("heat.rul", kRules);
    CaretAt(3, 4);
    Type("xyz");
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    Command(IDM_UNDO);
    EXPECT_EQ(Text(), kRules);
    EXPECT_TRUE(shown.empty());
    Command(IDM_UNDO);
    EXPECT_EQ(Text(), std::string(kRules).insert(std::string(kRules).find("n = 42"), "xyz"));
}

TEST_F(RichEditor, OtherLineEndsAndPlainFilesOpenInThePlainEditor) {
    Start();
    const std::string lf = "Rule 1\nIf a Then b;\nEndRule\n";
    // The extension alone does not decide: this .rul file has bare LF line ends, which must come
    // back unchanged from the control and from the save.
    EXPECT_FALSE(IsRulesEdit(Open("lf.rul", lf)));
    EXPECT_EQ(Text(), lf);
    Command(IDM_SAVEFILE);
    EXPECT_EQ(ReadFile(Path("lf.rul")), lf);
    EXPECT_FALSE(IsRulesEdit(Open("notes.txt", "Rule 1\r\n")));
    Command(IDM_NEWFILE);
    EXPECT_FALSE(IsRulesEdit(Edit()));
    EXPECT_TRUE(IsRulesEdit(Open("ext.cpp", "int x;\r\n")));
}

DWORD StoredPlainEditor() {
    // 99 is neither of the stored choices, so a value that could not be read fails both the check
    // for 1 and the check for 0.
    DWORD v = 99, size = sizeof v;
    RegGetValueA(HKEY_CURRENT_USER, "Software\\VornStudio", "PlainEditor", RRF_RT_REG_DWORD,
                 nullptr, &v, &size);
    return v;
}

// The Edit menu's choice, kept for the user, applies to the windows opened
// after it.
TEST_F(RichEditor, ThePlainEditorOptionIsCheckedStoredAndFollowed) {
    Start();
    HMENU bar = GetMenu(frame);
    EXPECT_FALSE(GetMenuState(bar, IDM_PLAINEDITOR, MF_BYCOMMAND) & MF_CHECKED);
    HWND coloured = Open("a.rul", "Rule 1\r\n");
    EXPECT_TRUE(IsRulesEdit(coloured));

    Command(IDM_PLAINEDITOR);
    EXPECT_TRUE(GetMenuState(bar, IDM_PLAINEDITOR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(StoredPlainEditor(), 1u);
    EXPECT_TRUE(IsRulesEdit(coloured));  // the open window stays as it is
    HWND plain = Open("b.rul", "Rule 1\r\n");
    EXPECT_FALSE(IsRulesEdit(plain));
    char cls[32] = "";
    GetClassNameA(plain, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");

    Command(IDM_PLAINEDITOR);
    EXPECT_FALSE(GetMenuState(bar, IDM_PLAINEDITOR, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(StoredPlainEditor(), 0u);
    EXPECT_TRUE(IsRulesEdit(Open("c.rul", "Rule 1\r\n")));
}

// Ctrl as held by the user, for the keys sent while it is.
void HoldCtrl(bool down) {
    // A sent key message does not say whether Ctrl is down; GetKeyState reads that from the
    // thread's key table. The table is read first so that only the Ctrl entry changes, and 0x80 is
    // the bit for a key held down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

class RichEditorNames : public RichEditor {
  protected:
    // A project of one system with two facts, and a results list.
    void OpenPlant() {
        vs::LseFile f;
        f.RuleName = Path("boiler.rul");
        f.RuleSizeName = Path("boiler.siz");
        // The last five numbers of Temp are its reference values, which the F1 test expects as
        // lowest 10, low 40, normal 80, high 95 and highest 110.
        f.Facts = {vs::MakeDat("Temp", 1, "DETECTION", "Water temperature", "C",
                               {0, 120, 0.5, 10, 40, 80, 95, 110}),
                   vs::MakeDat("TempOut", 2, "DETECTION", "Outlet temperature", "C", {})};
        vs::Bytes b = vs::EncodeLse(f);
        WriteFile("boiler.lse", std::string(b.begin(), b.end()));
        // TempHigh comes from the results list and not from the facts, so the completion test
        // shows both sources merged.
        b = vs::WriteNameRecords({"TempHigh", "Alarm"});
        WriteFile("p.aux", std::string(b.begin(), b.end()));
        vs::VrnFile v;
        v.EngineNames[++v.EngNum] = Path("boiler.lse");
        v.ResAux = Path("p.aux");
        b = vs::EncodeVrn(v);
        WriteFile("p.vrn", std::string(b.begin(), b.end()));
        // The answer is queued before the command, since the file dialog asks for it while the
        // command runs.
        dialogAnswers.push_back({true, Path("p.vrn"), 0});
        Command(IDM_OPENVORN);
        ASSERT_EQ(Project().VORNState, 1);
    }
    void Key(WPARAM vk, bool ctrl = false) {
        HoldCtrl(ctrl);
        SendMessageA(Edit(), WM_KEYDOWN, vk, 0);
        // Space and Enter also produce a character, which has to be sent by hand; arrows, Escape
        // and F1 have none. Ctrl stays down until the key is up again.
        if (vk == VK_SPACE) SendMessageA(Edit(), WM_CHAR, ' ', 0);
        if (vk == VK_RETURN) SendMessageA(Edit(), WM_CHAR, '\r', 0);
        SendMessageA(Edit(), WM_KEYUP, vk, 0);
        HoldCtrl(false);
        Pump();
    }
};

TEST_F(RichEditorNames, CtrlSpaceListsTheNamesThatCompleteTheWordAndEnterTakesOne) {
    Start();
    OpenPlant();
    Open("boiler.rul", "Rule 1\r\nIf te\r\n");
    CaretAt(1, 5);
    Key(VK_SPACE, true);
    using V = std::vector<std::string>;
    // Matching ignores case: "te" finds all three names.
    EXPECT_EQ(CompletionItems(Edit()), (V{"Temp", "TempHigh", "TempOut"}));
    Type("mpo");  // typing narrows the list
    EXPECT_EQ(CompletionItems(Edit()), (V{"TempOut"}));
    // The backspace turns "tempo" into "temp", so the three names are listed again. Down moves
    // from Temp to TempHigh, and Enter replaces the typed word, its case included, without adding
    // a line break.
    Type("\b");
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(CompletionItems(Edit()), V{});
    EXPECT_EQ(Text(), "Rule 1\r\nIf TempHigh\r\n");

    // Keywords too; Escape closes the list and leaves the text.
    Type(" Th");
    Key(VK_SPACE, true);
    EXPECT_EQ(CompletionItems(Edit()), V{"Then"});
    Key(VK_ESCAPE);
    EXPECT_EQ(CompletionItems(Edit()), V{});
    EXPECT_EQ(Text(), "Rule 1\r\nIf TempHigh Th\r\n");
    Type("x");
    Key(VK_SPACE, true);  // nothing starts so: no list
    EXPECT_EQ(CompletionItems(Edit()), V{});
}

TEST_F(RichEditorNames, F1OnAFactShowsItsDescriptionUnitsAndReferenceValues) {
    Start();
    OpenPlant();
    Open("boiler.rul", "Rule 1\r\nIf Temp > 3\r\n");
    // Column 4 lies inside Temp, which takes columns 3 to 6, so the caret need not be at the start
    // of the word.
    CaretAt(1, 4);
    Key(VK_F1);
    EXPECT_EQ(FactTip(Edit()),
              "Temp: Water temperature (C); lowest 10, low 40, normal 80, high 95, highest 110");
    Key(VK_RIGHT);  // any key closes it
    EXPECT_EQ(FactTip(Edit()), "");
    CaretAt(1, 1);  // on a keyword: nothing
    Key(VK_F1);
    EXPECT_EQ(FactTip(Edit()), "");
}

}  // namespace
