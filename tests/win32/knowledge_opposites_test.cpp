// The Result/Opposite dialog replacing the open system's opposites.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"

namespace {

using Rows_ = std::vector<std::string>;

// The dialog edits the system that OpenSystem has opened; the results to choose from come out of
// the file named in the request.
class KnowledgeOpposites : public KnowledgeBench {};

void Pair(HWND dlg, const std::string& first, const std::string& second) {
    Type(dlg, IDC_OP_FIRST, first);
    Type(dlg, IDC_OP_SECOND, second);
    Click(dlg, IDC_OP_ADD);
}

TEST_F(KnowledgeOpposites, PairsAreCheckedWithoutCaseAndReplaceTheSection) {
    vs::VSSYSTEMS& sys = OpenSystem();
    // A pair is a single line with a tab between its halves. This one is there beforehand so that
    // the test can tell replacing the section from adding to it.
    sys.NameOpp("High\tLow");
    sys.OppNum = 1;
    sys.TitleOpp();
    WriteNames("alarms.rst", {"HOT", "COLD", "High", "Low"});
    const OppositesRequest rq{Path("alarms.rst")};
    OnDialog("Result/Opposite ", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_TRUE(HasStyle(dlg, IDC_OP_PAIRS, LBS_USETABSTOPS));
        EXPECT_FALSE(HasStyle(dlg, IDC_OP_PAIRS, LBS_SORT));
        EXPECT_FALSE(HasStyle(dlg, IDC_OP_RESULTS, LBS_SORT));
        EXPECT_EQ(Rows(dlg, IDC_OP_RESULTS), (Rows_{"HOT", "COLD", "High", "Low"}));
        EXPECT_EQ(Rows(dlg, IDC_OP_PAIRS), Rows_{"High\tLow"});

        DoubleClick(dlg, IDC_OP_RESULTS, 2);  // the first edit has the focus
        EXPECT_EQ(Text(dlg, IDC_OP_FIRST), "High");
        // A double click on a result goes to the edit that has the focus, so moving the focus
        // sends row 1, "COLD", to the second edit.
        SetFocus(GetDlgItem(dlg, IDC_OP_SECOND));
        DoubleClick(dlg, IDC_OP_RESULTS, 1);
        EXPECT_EQ(Text(dlg, IDC_OP_SECOND), "COLD");
        // Matches the listed "HOT" without case, but the pair keeps the spelling typed here.
        Type(dlg, IDC_OP_FIRST, "hot");
        Click(dlg, IDC_OP_ADD);
        EXPECT_EQ(Text(dlg, IDC_OP_FIRST), "");
        EXPECT_EQ(Text(dlg, IDC_OP_SECOND), "");

        // Each pair has one unknown half, first "warm" and then "cool", so both edits are shown to
        // be checked. A refused pair stays in the edits.
        for (auto [first, second] : {std::pair{"warm", "COLD"}, std::pair{"hot", "cool"}}) {
            Pair(dlg, first, second);
            EXPECT_EQ(Text(dlg, IDC_OP_FIRST), first);
        }
        EXPECT_EQ(Texts(), (Rows_{"Result not defined", "Result not defined"}));
        EXPECT_EQ(shown[0].caption, "Add Opposites");
        EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
        Pair(dlg, "hot", "COLD");  // listed already: both edits keep their text
        EXPECT_EQ(Text(dlg, IDC_OP_SECOND), "COLD");
        EXPECT_EQ(Rows(dlg, IDC_OP_PAIRS), (Rows_{"High\tLow", "hot\tCOLD"}));

        // Row 0 is the pair from the start, which leaves only "hot" and "COLD" for the system.
        SelectRow(dlg, IDC_OP_PAIRS, 0);
        Click(dlg, IDC_OP_REMOVE);
        Click(dlg, IDC_OP_CLOSE);
    });
    OppositesDialog(nullptr, rq);
    Rows_ head = {"System Name", "\t" + Path("boiler.lse")};
    Rows_ lines = head;
    lines.push_back("Opossites");
    // In the system's list a pair carries a leading tab that its row in the dialog does not have.
    lines.push_back("\thot\tCOLD");
    EXPECT_EQ(sys.hwndList->All(), lines);
    EXPECT_EQ(sys.OppNum, 1);
    EXPECT_EQ(sys.Engmod, 1);

    // An empty pairs list removes the section and its heading.
    OnDialog("Result/Opposite ", [&](HWND dlg) {
        // The second run starts from the one pair the first run stored, so removing row 0 empties
        // the list.
        SelectRow(dlg, IDC_OP_PAIRS, 0);
        Click(dlg, IDC_OP_REMOVE);
        Click(dlg, IDC_OP_CLOSE);
    });
    OppositesDialog(nullptr, rq);
    EXPECT_EQ(sys.hwndList->All(), head);
    EXPECT_EQ(sys.OppNum, 0);
}

}  // namespace
