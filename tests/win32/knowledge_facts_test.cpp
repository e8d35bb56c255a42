// The Facts Base and Knowledge Type dialogs driven through their controls.
#include <windows.h>
#include <commdlg.h>

#include "core/cnames.h"
#include "core/dat.h"
#include "core/fixed.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"
#include "shell/win32/app.h"
#include "shell/win32/resource.h"

namespace {

// Fields not set here keep their defaults. DETECTION is one of the three types the dialog lists
// without a types file, so these facts need no .typ file beside them.
vs::Dat Fact(const std::string& name, int32_t ident) {
    vs::Dat d;
    d.Name = name;
    d.KnowType = "DETECTION";
    d.Ident = ident;
    return d;
}

class KnowledgeFacts : public KnowledgeBench {
  protected:
    void WriteFacts(const std::string& name, std::initializer_list<vs::Dat> facts) {
        WriteFile(name, AsText(vs::WriteDats(facts)));
    }
    std::vector<vs::Dat> Stored(const std::string& name) {
        return vs::ReadDats(AsBytes(ReadFile(Path(name))));
    }
    // Returns only when the dialog has closed, so OnDialog has to be called first.
    void Open(const std::string& name) { FactsBaseDialog(frame, {Path(name), true}); }
};

// The file starts with two facts so that emptying it can be noticed. The script reads it before
// any click, which shows that opening the dialog empties it, not closing it.
TEST_F(KnowledgeFacts, NewFactsBaseEmptiesTheChosenFileAtOnce) {
    WriteFacts("plant.fac", {Fact("Temp", 1), Fact("Flow", 2)});
    dialogAnswers.push_back({true, Path("plant.fac"), 0});
    OnDialog("Facts Base", [&](HWND dlg) {
        EXPECT_EQ(ReadFile(Path("plant.fac")), "");
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_FALSE(HasStyle(dlg, IDC_KN_FACTS, LBS_SORT));
        EXPECT_FALSE(HasStyle(dlg, IDC_KN_TYPES, LBS_SORT));
        EXPECT_EQ(Rows(dlg, IDC_KN_FACTS), std::vector<std::string>{});
        EXPECT_EQ(Rows(dlg, IDC_KN_TYPES),
                  (std::vector<std::string>{"DETECTION", "DIAGNOSTIC", "ACTION"}));
        // With no record in the file the first identifier offered is 1.
        EXPECT_EQ(Text(dlg, IDC_KN_IDENT), "1");
        struct {
            int id;
            const char* text;
        } buttons[] = {{IDOK, "Add "},
                       {IDC_KN_REMOVE, "Remove"},
                       {IDC_KN_CLOSE, "Close"},
                       {IDC_KN_ADDTYPE, "Add Type"}};
        for (const auto& b : buttons) EXPECT_EQ(Text(dlg, b.id), b.text);
        Click(dlg, IDC_KN_CLOSE);
    });
    Command(IDM_NEWKNOWLEDGE);
    EXPECT_EQ(ReadFile(Path("plant.fac")), "");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Save Facts Base As...");
    EXPECT_EQ(dialogs[0].defExt, ".fac");
    EXPECT_EQ(dialogs[0].filters,
              (FileFilters{{"Facts Base Resource (*.fac)", "*.fac"}, {" All Files (*.*)", "*.*"}}));
    EXPECT_TRUE(dialogs[0].flags & OFN_OVERWRITEPROMPT);
}

TEST_F(KnowledgeFacts, AddAppendsModifiesAndOffersTheNextIdentifier) {
    WriteFacts("plant.fac", {Fact("A", 1), Fact("TEMP", 5), Fact("C", 7)});
    WriteNames("plant.typ", {"ALARM"});
    OnDialog("Facts Base", [&](HWND dlg) {
        // The offer is one above the identifier of the last record: 7 gives 8.
        EXPECT_EQ(Text(dlg, IDC_KN_IDENT), "8");
        EXPECT_EQ(Rows(dlg, IDC_KN_FACTS), (std::vector<std::string>{"A", "TEMP", "C"}));
        EXPECT_EQ(Rows(dlg, IDC_KN_TYPES),
                  (std::vector<std::string>{"DETECTION", "DIAGNOSTIC", "ACTION", "ALARM"}));

        // A new fact takes the offered identifier whatever the edit says.
        Type(dlg, IDC_KN_NAME, "Level");
        Type(dlg, IDC_KN_IDENT, "3");
        // Rows 0 to 2 are the built-in types, so row 3 is the first name from plant.typ.
        DoubleClick(dlg, IDC_KN_TYPES, 3);
        EXPECT_EQ(Text(dlg, IDC_KN_TYPE), "ALARM");
        Type(dlg, IDC_KN_SUP, "250.5");
        // The interval is stored as a whole number with the fraction cut off, 30.9 becoming 30,
        // while the limit above keeps its .5.
        Type(dlg, IDC_KN_INTERVAL, "30.9");
        Click(dlg, IDOK);
        // A successful add moves the offer from 8 to 9 and empties the fields. The record itself
        // got 8, not the 3 typed over it.
        EXPECT_EQ(Text(dlg, IDC_KN_IDENT), "9");
        EXPECT_EQ(Text(dlg, IDC_KN_NAME), "");
        EXPECT_EQ(Text(dlg, IDC_KN_SUP), "");
        auto facts = Stored("plant.fac");
        EXPECT_EQ(facts.size(), 4u);
        EXPECT_EQ(facts.back().Ident, 8);
        EXPECT_EQ(facts.back().sup_limit, 250.5);
        EXPECT_EQ(facts.back().Interval, 30);

        // A modify stopped by the type check leaves an append behind it free.
        answers = {IDYES};
        // Names are matched without case, so "Temp" finds the stored "TEMP" and brings up the
        // question. The queued Yes accepts the change, and only then does the unknown type stop
        // it.
        Type(dlg, IDC_KN_NAME, "Temp");
        Type(dlg, IDC_KN_TYPE, "Nonsense");
        Click(dlg, IDOK);
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Fats already exist, modify?",
                                                     "Fats Type not defined"}));
        EXPECT_EQ(shown[0].type, UINT(MB_YESNO | MB_ICONWARNING));
        EXPECT_EQ(shown[1].caption, "New Fact");
        EXPECT_EQ(Text(dlg, IDC_KN_NAME), "Temp");
        // The stopped modify must leave no trace: this name is new, so the click has to append a
        // fifth record with identifier 9 and leave record 1 as it was.
        Type(dlg, IDC_KN_NAME, "Flow");
        Type(dlg, IDC_KN_TYPE, "detection");
        Click(dlg, IDOK);
        facts = Stored("plant.fac");
        ASSERT_EQ(facts.size(), 5u);
        EXPECT_EQ(facts[1].KnowType, "DETECTION");
        EXPECT_EQ(facts[4].Name, "Flow");
        // The type is also matched without case but stored as typed, so the file holds the lower
        // case spelling.
        EXPECT_EQ(facts[4].KnowType, "detection");
        EXPECT_EQ(facts[4].Ident, 9);

        // A double click shows the record; Yes rewrites it in place.
        DoubleClick(dlg, IDC_KN_FACTS, 1);
        EXPECT_EQ(Text(dlg, IDC_KN_NAME), "TEMP");
        EXPECT_EQ(Text(dlg, IDC_KN_IDENT), "5");
        EXPECT_EQ(Text(dlg, IDC_KN_LOW), "0");
        // Differs from the stored name by case alone, so it still means record 1. The rewrite
        // takes the new spelling and units but keeps identifier 5 and the place in the list.
        Type(dlg, IDC_KN_NAME, "Temp");
        Type(dlg, IDC_KN_UNITS, "C");
        answers = {IDYES};
        Click(dlg, IDOK);
        facts = Stored("plant.fac");
        EXPECT_EQ(facts[1].Name, "Temp");
        EXPECT_EQ(facts[1].Units, "C");
        EXPECT_EQ(facts[1].Ident, 5);
        EXPECT_EQ(Rows(dlg, IDC_KN_FACTS),
                  (std::vector<std::string>{"A", "Temp", "C", "Level", "Flow"}));
        Click(dlg, IDC_KN_CLOSE);
    });
    Open("plant.fac");
}

TEST_F(KnowledgeFacts, RemoveWritesThroughAndAddTypeEditsTheTypesFile) {
    WriteFacts("plant.fac", {Fact("A", 4), Fact("B", 9), Fact("C", 6)});
    WriteNames("plant.typ", {"ALARM"});
    OnDialog("Facts Base", [&](HWND dlg) {
        Click(dlg, IDC_KN_REMOVE);  // nothing selected
        EXPECT_EQ(Stored("plant.fac").size(), 3u);

        SelectRow(dlg, IDC_KN_FACTS, 1);
        Click(dlg, IDC_KN_REMOVE);
        // One record takes 287 bytes, so the two that remain make 574.
        EXPECT_EQ(ReadFile(Path("plant.fac")).size(), 574u);
        auto facts = Stored("plant.fac");
        EXPECT_EQ(facts[0].Ident, 4);
        EXPECT_EQ(facts[1].Name, "C");
        EXPECT_EQ(facts[1].Ident, 6);
        EXPECT_EQ(Rows(dlg, IDC_KN_FACTS), (std::vector<std::string>{"A", "C"}));

        // Row 0 is taken twice because the remaining fact moves up after the first removal.
        for (int i = 0; i < 2; ++i) {
            SelectRow(dlg, IDC_KN_FACTS, 0);
            Click(dlg, IDC_KN_REMOVE);
        }
        // Removing the last fact deletes the facts file instead of leaving an empty one, and the
        // types file goes with it. That is why ALARM is missing from the lists checked further
        // down.
        EXPECT_FALSE(Exists("plant.fac"));
        EXPECT_FALSE(Exists("plant.typ"));

        // Armed from inside a running script, which works because Tick has already taken the outer
        // entry out of the map. The click on "Add Type" below returns only after this inner dialog
        // has closed.
        OnDialog("Knowledge Type", [&](HWND types) {
            EXPECT_EQ(Owner(types), nullptr);
            EXPECT_TRUE(LightGray(types));
            EXPECT_TRUE(HasStyle(types, IDC_KT_LIST, LBS_SORT));
            // Added against the alphabet so that the sorted list has something to sort.
            for (const char* t : {"zeta", "Alpha"}) {
                Type(types, IDC_KT_TYPE, t);
                Click(types, IDOK);
            }
            EXPECT_EQ(Text(types, IDC_KT_TYPE), "");
            // A type is a name of the generated enumeration.
            const size_t before = shown.size();
            Type(types, IDC_KT_TYPE, "A,B");
            Click(types, IDOK);
            // A failed assertion here leaves only this script. Tick then finds the dialog still
            // open, reports it and ends it, so the outer script can go on.
            ASSERT_EQ(shown.size(), before + 1);
            EXPECT_EQ(shown.back().text, vs::NotIdentifierText("Type"));
            EXPECT_EQ(shown.back().caption, "Knowledge Type");
            EXPECT_EQ(Text(types, IDC_KT_TYPE), "A,B");
            EXPECT_EQ(Rows(types, IDC_KT_LIST), (std::vector<std::string>{"Alpha", "zeta"}));
            SendMessageA(types, WM_COMMAND, IDCANCEL, 0);  // Escape acts as "Close"
        });
        Click(dlg, IDC_KN_ADDTYPE);
        EXPECT_EQ(Rows(dlg, IDC_KN_TYPES),
                  (std::vector<std::string>{"DETECTION", "DIAGNOSTIC", "ACTION", "Alpha", "zeta"}));
        Type(dlg, IDC_KN_NAME, "Flow");
        Type(dlg, IDC_KN_TYPE, "zeta");
        Click(dlg, IDOK);
        EXPECT_EQ(ReadFile(Path("plant.fac")).size(), 287u);
        // The offer was set on opening from the last record, 6 + 1 = 7. The higher 9 in the middle
        // does not count, and emptying the list does not bring the offer back to 1.
        EXPECT_EQ(Stored("plant.fac")[0].Ident, 7);  // removals keep the offered one
        Click(dlg, IDC_KN_CLOSE);
    });
    Open("plant.fac");
    EXPECT_EQ(Names("plant.typ"), (std::vector<std::string>{"Alpha", "zeta"}));
    // Counts the names in the types file, without the three built-in ones.
    EXPECT_EQ(Systems().TypNum, 2);
}

// A single click on a type fills the field, as a user picking from a list
// expects; numbers that are not numbers and limits in the wrong order are
// refused with a word, and the file keeps what it had.
TEST_F(KnowledgeFacts, AClickPicksTheTypeAndBadNumbersAreRefused) {
    WriteFacts("plant.fac", {Fact("A", 1)});
    OnDialog("Facts Base", [&](HWND dlg) {
        Type(dlg, IDC_KN_NAME, "Level");
        // One click of the mouse on the third type.
        HWND types = GetDlgItem(dlg, IDC_KN_TYPES);
        RECT row{};
        ASSERT_NE(SendMessageA(types, LB_GETITEMRECT, 2, LPARAM(&row)), LB_ERR);
        // The middle of the row in the list's client coordinates, which is what the mouse messages
        // expect.
        const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
        // Real mouse messages are used because SelectRow would bring no notification, and the
        // dialog's reaction to that notification is what fills the type field. The press and the
        // release are both needed for a complete click.
        SendMessageA(types, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(types, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(Text(dlg, IDC_KN_TYPE), "ACTION");

        // Each case spoils one field while the higher limit is 250: two texts that do not read as
        // numbers, one of them with a decimal comma, and a valid 300 that lies above 250.
        struct {
            int id;
            const char* typed;
            const char* said;
        } refused[] = {
            {IDC_KN_INF, "abc", "Lower Limit must be a number"},
            {IDC_KN_STEP, "0,5", "Step must be a number"},
            {IDC_KN_INF, "300", "Lower Limit must not be above Higher Limit"},
        };
        const std::string before = ReadFile(Path("plant.fac"));
        for (const auto& r : refused) {
            // Emptied in each round so that the exact comparison below sees this round's message
            // alone.
            shown.clear();
            Type(dlg, IDC_KN_SUP, "250");
            Type(dlg, r.id, r.typed);
            Click(dlg, IDOK);
            EXPECT_EQ(Texts(), std::vector<std::string>{r.said}) << r.typed;
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0].caption, "New Fact");
            EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
            EXPECT_EQ(Text(dlg, r.id), r.typed);  // the form stays for a correction
            EXPECT_EQ(ReadFile(Path("plant.fac")), before);
            // Clears the spoiled field, or the next case would be refused for this one's reason.
            Type(dlg, r.id, "");
        }
        // Name and type were entered once, before the refusals, so this add also shows that the
        // form survived them. A negative lower limit is accepted, as -10 is below 250.
        Type(dlg, IDC_KN_INF, "-10");
        Click(dlg, IDOK);
        auto facts = Stored("plant.fac");
        ASSERT_EQ(facts.size(), 2u);
        EXPECT_EQ(facts[1].KnowType, "ACTION");
        EXPECT_EQ(facts[1].inf_limit, -10);
        EXPECT_EQ(facts[1].sup_limit, 250);
        Click(dlg, IDC_KN_CLOSE);
    });
    Open("plant.fac");
}

}  // namespace
