// The Local Vars and Init Facts dialogs over the open system and its working
// copies, and the History Length dialog.
#include <windows.h>
#include <commdlg.h>

#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"
#include "shell/win32/commands.h"
#include "shell/win32/resource.h"
#include "shell/workspace.h"

namespace {

using Rows_ = std::vector<std::string>;
using Vars = std::vector<vs::V_V>;
using Inits = std::vector<vs::I_K>;

// Test files are written and read back through the project's own encoders and decoders, so the
// tests compare records and not bytes. The source files lie in the test folder, while accepted
// edits are looked for under temp.
class KnowledgeVars : public KnowledgeBench {
  protected:
    void WriteVars(const std::string& name, const Vars& v) const {
        WriteFile(name, AsText(vs::EncodeVars(v)));
    }
    Vars ReadVars(const std::string& name) const {
        return vs::DecodeVars(AsBytes(ReadFile(Path(name))));
    }
    Inits ReadInits(const std::string& name) const {
        return vs::DecodeInits(AsBytes(ReadFile(Path(name))));
    }
    // Items are given by their bare names; the dialogs list them with "DDEinfo." in front.
    void WriteDde(const std::string& name, std::initializer_list<const char*> items) const {
        vs::DdeFile f{"Plant", {}};
        for (const char* i : items) f.Items.push_back({i, "double"});
        WriteFile(name, AsText(vs::EncodeDde(f)));
    }
    // An open system whose local variables file holds these.
    vs::VSSYSTEMS& WithVars(const Vars& v) {
        vs::VSSYSTEMS& sys = OpenSystem();
        WriteVars("boiler.var", v);
        sys.VarName = Path("boiler.var");
        sys.VarState = 1;
        return sys;
    }
    // An open system with these facts and an initial facts file holding these.
    vs::VSSYSTEMS& WithFacts(const Rows_& facts, const Inits& stored) {
        // The facts and the stored records are separate inputs and need not agree. The tests use
        // that to show which side decides about rows and which about values.
        vs::VSSYSTEMS& sys = OpenSystem();
        sys.SetFacts(facts);
        WriteFile("boiler.ikw", AsText(vs::EncodeInits(stored)));
        sys.InitName = Path("boiler.ikw");
        sys.InitNew = 1;
        return sys;
    }
    // The command asks for a DDE file as well as showing the dialog, so both the script and the
    // file answer have to be queued before it is sent.
    void InitFacts(const std::function<void(HWND)>& script, const std::string& dde = "io.dde") {
        OnDialog("Init Facts", script);
        dialogAnswers.push_back({true, Path(dde), 0});
        Command(IDM_KNOWVALUE);
    }
};

// Sets all three edits each time, so nothing is carried over from an earlier add; an empty
// argument clears its edit.
void AddVar(HWND dlg, const std::string& name, const std::string& type, const std::string& val) {
    Type(dlg, IDC_VR_NAME, name);
    Type(dlg, IDC_VR_TYPE, type);
    Type(dlg, IDC_VR_VALUE, val);
    Click(dlg, IDC_VR_ADD);
}

// CB_SETCURSEL sends the dialog no selection notification, unlike a choice made by the user.
void Choose(HWND dlg, int combo, int index) {
    SendDlgItemMessageA(dlg, combo, CB_SETCURSEL, WPARAM(index), 0);
}

// Indexes into vs::kCertainty; the Init Facts test below checks that the drop-down list has the
// same order.
constexpr int kHigh = 2, kFull = 0;  // places of certainty words in the list

// The file order a, b, c is shown as c, b, a. Closing writes the rows as they stand, so one pass
// through the dialog turns the order round even with nothing edited.
TEST_F(KnowledgeVars, LocalVariablesShowReversedAndAreWrittenBackAsShown) {
    vs::VSSYSTEMS& sys = WithVars({{"a", "int", "1"}, {"b", "long", "2"}, {"c", "char", "'c'"}});
    OnDialog("Local Vars", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_FALSE(HasStyle(dlg, IDC_VR_VARS, LBS_SORT));
        EXPECT_EQ(Rows(dlg, IDC_VR_VARS),
                  (Rows_{"c \t char \t 'c'", "b \t long \t 2", "a \t int \t 1"}));
        EXPECT_EQ(Rows(dlg, IDC_VR_DDE), Rows_{});
        EXPECT_EQ(Text(dlg, IDC_VR_TYPE), "long");
        Click(dlg, IDC_VR_CLOSE);
    });
    Command(IDM_ADDLOCALVAR);
    // The result goes into a working copy under temp, and VarFile points at it. The system's list
    // goes on naming the original file.
    EXPECT_EQ(sys.VarFile, Path("temp\\boiler.var"));
    EXPECT_EQ(ReadVars("temp\\boiler.var"),
              (Vars{{"c", "char", "'c'"}, {"b", "long", "2"}, {"a", "int", "1"}}));
    EXPECT_EQ(sys.VarState, 1);
    EXPECT_EQ(sys.Engmod, 1);
    EXPECT_EQ(sys.hwndList->All(), (Rows_{"System Name", "\t" + Path("boiler.lse"),
                                          "System Locar Var", "\t" + Path("boiler.var")}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(KnowledgeVars, AddReplacesTheVariableOfThatNameAtTheTop) {
    vs::VSSYSTEMS& sys = WithVars({{"count", "int", "0"}, {"x", "long", "1"}});
    OnDialog("Local Vars", [&](HWND dlg) {
        // Each call leaves out one field, in the order name, type, value, so each message can be
        // tied to its own check.
        AddVar(dlg, "", "int", "1");
        AddVar(dlg, "y", "", "1");
        AddVar(dlg, "y", "int", "");
        EXPECT_EQ(Texts(), (Rows_{"Name must be defined", "Type must be defined",
                                  "Value must be assigned"}));
        for (const auto& box : shown) {
            EXPECT_EQ(box.caption, "New Var");
            EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONWARNING));
        }
        EXPECT_EQ(Rows(dlg, IDC_VR_VARS).size(), 2u);

        // "Count" replaces "count", as names are matched without case. The old second row goes and
        // the new one is put at the top, so there are still two rows.
        AddVar(dlg, "Count", "unsigned long", "DDEinfo.Level * 2");
        EXPECT_EQ(Text(dlg, IDC_VR_NAME), "Count");  // the edits keep their text
        EXPECT_EQ(Rows(dlg, IDC_VR_VARS),
                  (Rows_{"Count \t unsigned long \t DDEinfo.Level * 2", "x \t long \t 1"}));

        DoubleClick(dlg, IDC_VR_VARS, 1);
        EXPECT_EQ(Text(dlg, IDC_VR_NAME), "x");
        EXPECT_EQ(Text(dlg, IDC_VR_TYPE), "long");
        EXPECT_EQ(Text(dlg, IDC_VR_VALUE), "1");
        DoubleClick(dlg, IDC_VR_VARS, 0);  // a type with a blank comes back whole
        EXPECT_EQ(Text(dlg, IDC_VR_TYPE), "unsigned long");

        // Row 0 is still selected from the double click just before, so "Count" is the one that
        // goes.
        Click(dlg, IDC_VR_REMOVE);  // the selected row
        EXPECT_EQ(Rows(dlg, IDC_VR_VARS), Rows_{"x \t long \t 1"});
        AddVar(dlg, "Count", "unsigned long", "DDEinfo.Level * 2");
        Click(dlg, IDC_VR_CLOSE);
    });
    Command(IDM_ADDLOCALVAR);
    // The file follows the rows from top to bottom, so the variable added last comes first.
    EXPECT_EQ(ReadVars("temp\\boiler.var"),
              (Vars{{"Count", "unsigned long", "DDEinfo.Level * 2"}, {"x", "long", "1"}}));
    EXPECT_EQ(sys.VarState, 1);
}

// Loading adds to the list without looking for repeats, so the same file taken twice gives four
// rows. The third click has no answer queued and changes nothing, yet its request is counted
// below.
TEST_F(KnowledgeVars, DdeItemsAreLoadedForValues) {
    WithVars({});
    WriteDde("io.dde", {"temp", "Level"});
    OnDialog("Local Vars", [&](HWND dlg) {
        for (int i = 0; i < 2; ++i) {
            dialogAnswers.push_back({true, Path("io.dde"), 0});
            Click(dlg, IDC_VR_LOAD);
        }
        Click(dlg, IDC_VR_LOAD);  // cancelled
        EXPECT_EQ(Rows(dlg, IDC_VR_DDE),
                  (Rows_{"DDEinfo.temp", "DDEinfo.Level", "DDEinfo.temp", "DDEinfo.Level"}));
        // The double click puts the item behind the text already there, which lets an expression
        // be built up: "2*" becomes "2*DDEinfo.temp".
        Type(dlg, IDC_VR_VALUE, "2*");
        DoubleClick(dlg, IDC_VR_DDE, 0);
        EXPECT_EQ(Text(dlg, IDC_VR_VALUE), "2*DDEinfo.temp");
        Click(dlg, IDCANCEL);
    });
    Command(IDM_ADDLOCALVAR);
    ASSERT_EQ(dialogs.size(), 3u);
    ExpectAsked(dialogs[0], DdeOpenDialog());
}

TEST_F(KnowledgeVars, CancelKeepsTheLoadedVersionAndTheCloseBoxNone) {
    vs::VSSYSTEMS& sys = WithVars({{"a", "int", "1"}});
    // Both cases run on the same system, Cancel first. Cancel makes the original file the current
    // version, while the close box leaves no current version and puts the original name into
    // OldVarName.
    struct Case {
        bool closeBox;
        std::string varFile;
    } cases[] = {{false, Path("boiler.var")}, {true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeBox);
        OnDialog("Local Vars", [&](HWND dlg) {
            AddVar(dlg, "b", "int", "2");
            if (c.closeBox)
                SendMessageA(dlg, WM_CLOSE, 0, 0);
            else
                Click(dlg, IDCANCEL);
        });
        Command(IDM_ADDLOCALVAR);
        EXPECT_EQ(sys.VarFile, c.varFile);
        EXPECT_EQ(sys.OldVarName, c.closeBox ? Path("boiler.var") : "");
        // Neither way out writes anything: the variable "b" added by the script reaches neither a
        // working copy nor the source file.
        EXPECT_FALSE(Exists("temp\\boiler.var"));
        EXPECT_EQ(ReadVars("boiler.var"), (Vars{{"a", "int", "1"}}));
    }
}

TEST_F(KnowledgeVars, TheSystemsEntryOpensTheDialogWithoutOwner) {
    vs::VSSYSTEMS& sys = WithVars({{"a", "int", "1"}});
    sys.NameVar(vs::Ws().WorkPath);
    OnDialog("Local Vars", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_EQ(Rows(dlg, IDC_VR_VARS), Rows_{"a \t int \t 1"});
        Click(dlg, IDC_VR_CLOSE);
    });
    // The entry is selected and then opened by the same index. Opened this way the dialog has no
    // owner, whereas the menu command gives it the frame.
    sys.hwndList->Select(sys.PVar);
    EditItem2(sys.PVar, "");
    EXPECT_EQ(ReadVars("temp\\boiler.var"), (Vars{{"a", "int", "1"}}));
}

// The system's facts decide the rows. "X" is stored but is not a fact of the system, so it is
// neither shown nor written; "B" brings its value and certainty along; "A" and "C" get blank rows.
TEST_F(KnowledgeVars, InitFactsShowEveryFactAndWriteOnlyTheSystemsFacts) {
    vs::VSSYSTEMS& sys = WithFacts({"A", "B", "C"}, {{"X", "1", "LOW"}, {"B", "5", "HIGH"}});
    WriteVars("boiler.var", {{"count", "int", "0"}});
    sys.VarName = Path("boiler.var");
    WriteDde("io.dde", {"temp"});
    sys.Engmod = 0;
    InitFacts([&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_EQ(Rows(dlg, IDC_IN_FACTS), (Rows_{"A \t   \t  ", "B \t 5 \t HIGH", "C \t   \t  "}));
        // Local variables come first under their plain names, followed by the items of the DDE
        // file.
        EXPECT_EQ(Rows(dlg, IDC_IN_VARS), (Rows_{"count", "DDEinfo.temp"}));
        EXPECT_TRUE(HasStyle(dlg, IDC_IN_CERTAINTY, CBS_DROPDOWNLIST));
        // No certainty is chosen at the start, which is what the "Certainty needed" message in the
        // next test relies on.
        EXPECT_EQ(SendDlgItemMessageA(dlg, IDC_IN_CERTAINTY, CB_GETCURSEL, 0, 0), CB_ERR);
        int n = int(SendDlgItemMessageA(dlg, IDC_IN_CERTAINTY, CB_GETCOUNT, 0, 0));
        ASSERT_EQ(n, 9);
        for (int i = 0; i < n; ++i) {
            char t[32] = "";
            // CB_GETLBTEXT is given no buffer size, so a word in the list may have at most 31
            // characters here.
            SendDlgItemMessageA(dlg, IDC_IN_CERTAINTY, CB_GETLBTEXT, i, LPARAM(t));
            EXPECT_EQ(std::string(t), vs::kCertainty[i]);
        }
        Click(dlg, IDC_IN_CLOSE);
    });
    EXPECT_EQ(sys.IKWFile, Path("temp\\boiler.ikw"));
    // A fact left blank is written as well, with an empty value and a certainty of two blanks, so
    // the file has one record for each fact of the system.
    EXPECT_EQ(ReadInits("temp\\boiler.ikw"),
              (Inits{{"A", "", "  "}, {"B", "5", "HIGH"}, {"C", "", "  "}}));
    EXPECT_EQ(sys.InitNew, 1);
    EXPECT_EQ(sys.Engmod, 1);
}

TEST_F(KnowledgeVars, AddChangesOnlyTheRowOfThatFact) {
    vs::VSSYSTEMS& sys = WithFacts({"temp", "temperature", "Flow"}, {{"Flow", "3", "LOW"}});
    WriteDde("io.dde", {"temp"});
    InitFacts([&](HWND dlg) {
        Rows_ before = Rows(dlg, IDC_IN_FACTS);
        Type(dlg, IDC_IN_FACT, "temp");
        Type(dlg, IDC_IN_VALUE, "5");
        Click(dlg, IDOK);  // no certainty chosen
        EXPECT_EQ(Texts(), Rows_{"Certainty needed"});
        EXPECT_EQ(shown[0].caption, "Init Knowledge Base");
        EXPECT_EQ(shown[0].type, UINT(MB_OK));

        Choose(dlg, IDC_IN_CERTAINTY, kHigh);
        // None of these names a fact: an unknown one, an empty one, and "tem", which is only the
        // beginning of "temp". A match has to cover the whole name.
        for (const char* name : {"Pressure", "", "tem"}) {
            Type(dlg, IDC_IN_FACT, name);
            Click(dlg, IDOK);
        }
        EXPECT_EQ(Rows(dlg, IDC_IN_FACTS), before);

        // Shows that the double click replaces the value even when the row has none. The blanks
        // that pad an empty row must not end up in the edit.
        Type(dlg, IDC_IN_VALUE, "junk");
        DoubleClick(dlg, IDC_IN_FACTS, 0);
        EXPECT_EQ(Text(dlg, IDC_IN_FACT), "temp");
        EXPECT_EQ(Text(dlg, IDC_IN_VALUE), "");
        Type(dlg, IDC_IN_VALUE, "2 * ");
        DoubleClick(dlg, IDC_IN_VARS, 0);
        EXPECT_EQ(Text(dlg, IDC_IN_VALUE), "2 * DDEinfo.temp");
        Click(dlg, IDOK);
        EXPECT_EQ(Text(dlg, IDC_IN_FACT), "temp");  // the edits keep their text

        // Matches "temperature" without case, and the row keeps the spelling of the fact. An empty
        // value is accepted as long as a certainty is chosen. The row for "temp", a shorter name
        // with the same beginning, must stay as it was.
        Type(dlg, IDC_IN_FACT, "TEMPERATURE");
        Type(dlg, IDC_IN_VALUE, "");
        Choose(dlg, IDC_IN_CERTAINTY, kFull);
        Click(dlg, IDOK);
        EXPECT_EQ(Rows(dlg, IDC_IN_FACTS), (Rows_{"temp \t 2 * DDEinfo.temp \t HIGH",
                                                  "temperature \t  \t FULL", "Flow \t 3 \t LOW"}));

        // Removing clears the value and certainty but keeps the row, because the list of facts
        // belongs to the system.
        SelectRow(dlg, IDC_IN_FACTS, 2);
        Click(dlg, IDC_IN_REMOVE);
        EXPECT_EQ(Rows(dlg, IDC_IN_FACTS)[2], "Flow \t   \t  ");
        Click(dlg, IDC_IN_CLOSE);
    });
    EXPECT_EQ(ReadInits("temp\\boiler.ikw"), (Inits{{"temp", "2 * DDEinfo.temp", "HIGH"},
                                                    {"temperature", "", "FULL"},
                                                    {"Flow", "", "  "}}));
    EXPECT_EQ(sys.InitNew, 1);
}

TEST_F(KnowledgeVars, InitFactsCancelKeepsTheLoadedVersionAndTheCloseBoxNone) {
    vs::VSSYSTEMS& sys = WithFacts({"A"}, {{"A", "1", "LOW"}});
    // Both rounds share one system. After Cancel the current version is the original file, and
    // after the close box there is none; the removal made in the script is lost either way.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        InitFacts([&](HWND dlg) {
            SelectRow(dlg, IDC_IN_FACTS, 0);
            Click(dlg, IDC_IN_REMOVE);
            if (closeBox)
                SendMessageA(dlg, WM_CLOSE, 0, 0);
            else
                Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(sys.IKWFile, closeBox ? "" : Path("boiler.ikw"));
        EXPECT_FALSE(Exists("temp\\boiler.ikw"));
        EXPECT_EQ(ReadInits("boiler.ikw"), (Inits{{"A", "1", "LOW"}}));
    }
}

// What a built program cannot hold is refused with a word; the dialog stays
// open on it and the project keeps its length until a good one is given.
TEST_F(KnowledgeVars, HistoryLengthIsAWholeNumberFromOneToTenThousand) {
    OnDialog("History Length", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_EQ(Text(dlg, IDC_HL_LEN), "4");  // no project open: a new one's
        // The cases are no digits, digits with letters behind them, a negative number, the values
        // just outside both ends, and a number too large for 32 bits.
        for (const char* typed : {"abc", "12abc", "-5", "0", "10001", "99999999999"}) {
            shown.clear();
            Type(dlg, IDC_HL_LEN, typed);
            Click(dlg, IDOK);
            ASSERT_EQ(shown.size(), 1u) << typed;
            EXPECT_EQ(shown[0].text, "The history length must be a whole number from 1 to 10000.");
            EXPECT_EQ(shown[0].caption, "History Length");
            EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
            EXPECT_TRUE(IsWindowVisible(dlg)) << typed;
            EXPECT_EQ(Project().DatHisLen, 4) << typed;
        }
        // Blanks around the number are allowed, and the upper end 10000 itself is accepted.
        Type(dlg, IDC_HL_LEN, " 10000 ");
        Click(dlg, IDOK);
    });
    Command(IDM_HISLEN);
    EXPECT_EQ(Project().DatHisLen, 10000);
    // Undoes the change made above, so the second half does not start from a length of 10000.
    Project().Init();

    vs::VSPROJECT& pro = OpenProject();
    pro.DatHisLen = 25;
    // Cancel goes first so that the second round can show it changed nothing: both rounds must
    // open with 25, and only OK leaves 7 in the project.
    for (int button : {IDCANCEL, IDOK}) {
        OnDialog("History Length", [&](HWND dlg) {
            EXPECT_EQ(Text(dlg, IDC_HL_LEN), "25");  // "Cancel" changed nothing
            Type(dlg, IDC_HL_LEN, "7");
            Click(dlg, button);
        });
        Command(IDM_HISLEN);
    }
    EXPECT_EQ(pro.DatHisLen, 7);
    EXPECT_EQ(pro.VORNmod, 0);  // reaches the file with the next save
}

}  // namespace
