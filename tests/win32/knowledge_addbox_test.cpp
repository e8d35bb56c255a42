// The Add Resource dialog in its facts and results modes.
#include <cstdio>

#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"

namespace {

using Rows_ = std::vector<std::string>;

// Adds nothing to the bench; the separate type gives these tests a suite name of their own.
class KnowledgeAddBox : public KnowledgeBench {};

// Entries stand in the window's list with a leading tab and headings without one, so bare names
// need the tab before they compare with All().
Rows_ Tabbed(const Rows_& names) {
    Rows_ out;
    for (const auto& n : names) out.push_back("\t" + n);
    return out;
}

// Runs two dialogs on the same system: the first adds, removes and accepts, the second starts from
// the section the first one left and empties it.
TEST_F(KnowledgeAddBox, FactsModeMovesAtMostTwentyAndRewritesTheSection) {
    std::vector<vs::Dat> facts;
    Rows_ numbered;
    for (int i = 1; i <= 25; ++i) {
        char name[8];
        // Two digits keep the sorted list box in number order, F02 before F10, so row 0 is F01 and
        // row 24 is F25.
        std::snprintf(name, sizeof name, "F%02d", i);
        numbered.push_back(name);
    }
    auto fact = [](const std::string& name) {
        vs::Dat d;
        d.Name = name;
        return d;
    };
    for (const auto& n : numbered) facts.push_back(fact(n));
    facts.push_back(fact("Temp"));
    WriteFile("plant.fac", AsText(vs::WriteDats(facts)));

    vs::VSSYSTEMS& sys = OpenSystem();
    // The system starts with one fact of its own, temp, and DatNum agrees with it; that is the
    // single row the "System" list shows at first.
    sys.KnowName = Path("plant.fac");
    sys.NameKnw("temp");
    sys.DatNum = 1;
    sys.TitleKnw();
    const AddResourceRequest factsMode{AddResourceRequest::Kind::Facts, ""};
    // The steps are registered before the call that opens the dialog, and end with the click that
    // closes it.
    OnDialog("Add Resource", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_TRUE(LightGray(dlg));
        for (int id : {IDC_AD_RESOURCE, IDC_AD_SYSTEM})
            EXPECT_TRUE(HasStyle(dlg, id, LBS_SORT | LBS_EXTENDEDSEL));
        // Compared with case: Temp is offered although the system lists temp.
        Rows_ offered = numbered;
        offered.push_back("Temp");
        EXPECT_EQ(Rows(dlg, IDC_AD_RESOURCE), offered);
        EXPECT_EQ(Rows(dlg, IDC_AD_SYSTEM), Rows_{"temp"});

        // All 25 F rows are selected but one Add takes the first twenty: the "System" list grows
        // from 1 row to 21, and F21 to F25 stay offered.
        SelectRows(dlg, IDC_AD_RESOURCE, 0, 24);
        Click(dlg, IDC_AD_ADD);
        Rows_ moved(numbered.begin(), numbered.begin() + 20);
        moved.push_back("temp");
        EXPECT_EQ(Rows(dlg, IDC_AD_SYSTEM), moved);
        EXPECT_EQ(Rows(dlg, IDC_AD_RESOURCE), (Rows_{"F21", "F22", "F23", "F24", "F25", "Temp"}));

        SelectRows(dlg, IDC_AD_SYSTEM, 0, 0);
        // This adds to the selection of row 0. Row 20 is temp, sorted after the twenty F names, so
        // F01 and temp go back: 21 - 2 = 19 rows here and 6 + 2 = 8 there.
        SelectRows(dlg, IDC_AD_SYSTEM, 20, 20);
        Click(dlg, IDC_AD_REMOVE);
        EXPECT_EQ(Rows(dlg, IDC_AD_SYSTEM).size(), 19u);
        EXPECT_EQ(Rows(dlg, IDC_AD_RESOURCE).size(), 8u);
        Click(dlg, IDOK);
    });
    AddResourceDialog(nullptr, factsMode);
    // With F01 and temp removed, F02 to F20 remain: begin + 1 up to but not including begin + 20,
    // nineteen names, which DatNum must match.
    Rows_ lines = {"System Name", "\t" + Path("boiler.lse"), "Facts Base"};
    for (const auto& n : Tabbed(Rows_(numbered.begin() + 1, numbered.begin() + 20)))
        lines.push_back(n);
    EXPECT_EQ(sys.hwndList->All(), lines);
    EXPECT_EQ(sys.DatNum, 19);
    EXPECT_EQ(sys.Engmod, 1);

    // "Ok" with an empty "System" list removes the section.
    OnDialog("Add Resource", [&](HWND dlg) {
        // Rows 0 to 18 are the nineteen facts the first dialog left.
        SelectRows(dlg, IDC_AD_SYSTEM, 0, 18);
        Click(dlg, IDC_AD_REMOVE);
        Click(dlg, IDOK);
    });
    AddResourceDialog(nullptr, factsMode);
    EXPECT_EQ(sys.hwndList->All(), (Rows_{"System Name", "\t" + Path("boiler.lse")}));
    EXPECT_EQ(sys.DatNum, 0);
}

TEST_F(KnowledgeAddBox, AnUnreadableFactsBaseIsReportedNotShownEmpty) {
    vs::Dat fact;
    fact.Name = "Temp";
    WriteFile("plant.fac", AsText(vs::WriteDats({fact})));
    vs::VSSYSTEMS& sys = OpenSystem();
    sys.KnowName = Path("plant.fac");
    // Share mode 0 makes every other open of the file fail while this handle is held, so the file
    // exists but the dialog cannot read it.
    HANDLE lock = CreateFileA(Path("plant.fac").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    OnDialog("Add Resource", [&](HWND dlg) {
        // The warning is already there when the steps start, so it comes while the dialog fills
        // its lists, before any click.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "WARNING");
        EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(Rows(dlg, IDC_AD_RESOURCE), Rows_{});
        Click(dlg, IDCANCEL);
    });
    AddResourceDialog(nullptr, {AddResourceRequest::Kind::Facts, ""});
    // Held until the dialog has returned, so the file stays unreadable for the dialog's whole
    // life.
    CloseHandle(lock);
    EXPECT_EQ(sys.DatNum, 0);
}

// The "System" list is read from the OldResAux file and Ok writes the result to the ResName file;
// the project window lists the results file itself, not the names in it.
TEST_F(KnowledgeAddBox, ResultsModeWritesTheWorkingCopyAndListsTheFile) {
    vs::VSPROJECT& pro = OpenProject();
    OpenSystem();
    WriteNames("old.aux", {"ALARM", "Low"});
    WriteNames("alarms.rst", {"Alarm", "Zero", "High", "Low"});
    const AddResourceRequest resultsMode{AddResourceRequest::Kind::Results, Path("alarms.rst")};

    pro.OldResAux = Path("old.aux");
    pro.ResName = Path("new.aux");
    OnDialog("Add Resource", [&](HWND dlg) {
        // Compared without case: Alarm stays out while ALARM is listed.
        EXPECT_EQ(Rows(dlg, IDC_AD_SYSTEM), (Rows_{"ALARM", "Low"}));
        // Of the four names in alarms.rst, Alarm and Low are already listed; the other two come
        // sorted, so row 0 is High.
        EXPECT_EQ(Rows(dlg, IDC_AD_RESOURCE), (Rows_{"High", "Zero"}));
        SelectRows(dlg, IDC_AD_RESOURCE, 0, 0);
        Click(dlg, IDC_AD_ADD);
        Click(dlg, IDOK);
    });
    AddResourceDialog(nullptr, resultsMode);
    EXPECT_EQ(Names("new.aux"), (Rows_{"ALARM", "High", "Low"}));
    Rows_ listed = {"VORNName", "\t" + Path("plant.vrn"), "Results", "\t" + Path("alarms.rst")};
    EXPECT_EQ(pro.hwndList->All(), listed);
    EXPECT_EQ(Systems().Engmod, 1);

    struct Case {
        const char* how;
        std::string resName, oldResAux;  // afterwards
    } cases[] = {{"Cancel", Path("new.aux"), ""},
                 {"close box", Path("other.aux"), Path("new.aux")}};
    // Both ways out write no file, but they leave the names differently: Cancel puts the old
    // working copy back into ResName and clears OldResAux, the close box leaves both as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Set again on each pass, because Cancel changes both names.
        pro.OldResAux = Path("new.aux");
        pro.ResName = Path("other.aux");
        OnDialog("Add Resource", [&](HWND dlg) {
            if (c.how == std::string("Cancel"))
                Click(dlg, IDCANCEL);
            else
                SendMessageA(dlg, WM_CLOSE, 0, 0);
        });
        AddResourceDialog(nullptr, resultsMode);
        EXPECT_EQ(pro.ResName, c.resName);
        EXPECT_EQ(pro.OldResAux, c.oldResAux);
        EXPECT_FALSE(Exists("other.aux"));
    }

    // Emptied, the file is unlisted and the working copy written empty.
    pro.OldResAux = Path("new.aux");
    pro.ResName = Path("empty.aux");
    OnDialog("Add Resource", [&](HWND dlg) {
        // The three rows are ALARM, High and Low, as the first Ok wrote them to new.aux.
        SelectRows(dlg, IDC_AD_SYSTEM, 0, 2);
        Click(dlg, IDC_AD_REMOVE);
        Click(dlg, IDOK);
    });
    AddResourceDialog(nullptr, resultsMode);
    EXPECT_TRUE(Exists("empty.aux"));
    EXPECT_EQ(ReadFile(Path("empty.aux")), "");
    EXPECT_EQ(pro.hwndList->All(), (Rows_{"VORNName", "\t" + Path("plant.vrn")}));
}

}  // namespace
