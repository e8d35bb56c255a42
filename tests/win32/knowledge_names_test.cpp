// The Tags and Results dialogs and "Open VORN Resource".
#include <windows.h>
#include <commdlg.h>

#include "core/cnames.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"
#include "shell/workspace.h"
#include "shell/win32/resource.h"

namespace {

using Rows_ = std::vector<std::string>;

class KnowledgeNames : public KnowledgeBench {};

// Leaves the outcome to the caller: an accepted name empties the edit, while a refused one stays
// in it.
void Add(HWND dlg, const std::string& name) {
    Type(dlg, IDC_NL_EDIT, name);
    Click(dlg, IDOK);
}

// Of the five adds only the empty one brings up a message. The second "Alarm" is dropped silently
// and still empties the edit, unlike a repeated result in the next test. The file is compared
// after the command returns, since closing the dialog is what writes it.
TEST_F(KnowledgeNames, TagsAreListedOnceAndWrittenSorted) {
    dialogAnswers.push_back({true, Path("words.tag"), 0});
    OnDialog("Tags", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_TRUE(HasStyle(dlg, IDC_NL_LIST, LBS_SORT));
        Add(dlg, "");
        // Tags never reach the generated sources: any text is a tag.
        for (const char* t : {"zeta", "Alarm", "Alarm", "two words"}) {
            Add(dlg, t);
            EXPECT_EQ(Text(dlg, IDC_NL_EDIT), "");
        }
        EXPECT_EQ(Rows(dlg, IDC_NL_LIST), (Rows_{"Alarm", "two words", "zeta"}));
        Click(dlg, IDC_NL_CLOSE);
    });
    Command(IDM_NEWTAG);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Name must be defined");
    EXPECT_EQ(shown[0].caption, "New Tag");
    EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Names("words.tag"), (Rows_{"Alarm", "two words", "zeta"}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save Tags As...");
    EXPECT_EQ(dialogs[0].defExt, ".tag");
    EXPECT_EQ(dialogs[0].filters,
              (FileFilters{{"VORN Tag Resource (*.tag)", "*.tag"}, {" All Files (*.*)", "*.*"}}));
    EXPECT_TRUE(dialogs[0].save && (dialogs[0].flags & OFN_OVERWRITEPROMPT));
}

// Names here are compared with case: "Alarm" and "ALARM" are two results, and only an exact repeat
// is turned down.
TEST_F(KnowledgeNames, ResultsKeepTheirOrderAndAnyAddCountsAsAChange) {
    OnDialog("Results", [&](HWND dlg) {
        EXPECT_FALSE(HasStyle(dlg, IDC_NL_LIST, LBS_SORT));
        Add(dlg, "");
        EXPECT_EQ(Texts(), Rows_{"Name must be defined"});
        EXPECT_EQ(shown[0].caption, "New Result");
        // Nothing has been listed yet, but the refused empty add already counts as a change, so
        // closing asks for a file name. No answer is queued, which cancels that request and keeps
        // the dialog open.
        Click(dlg, IDC_NL_CLOSE);  // the name dialog is cancelled: still open
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(dialogs.size(), 1u);

        for (const char* r : {"zeta", "Alarm", "ALARM"}) {
            Add(dlg, r);
            EXPECT_EQ(Text(dlg, IDC_NL_EDIT), "");
        }
        // An exact repeat stays in the edit without a message, so the text left there is the only
        // sign of the refusal.
        Add(dlg, "Alarm");
        EXPECT_EQ(Text(dlg, IDC_NL_EDIT), "Alarm");
        EXPECT_EQ(Rows(dlg, IDC_NL_LIST), (Rows_{"zeta", "Alarm", "ALARM"}));
        // A result is a C++ name in the generated sources.
        shown.clear();
        // Three ways to fail as a name: a blank inside, punctuation, and a reserved word of the
        // language. Each brings the same message and leaves the list alone.
        for (const char* r : {"pump on", "pumpon;int v=system(\"id\")", "int"}) {
            Add(dlg, r);
            EXPECT_EQ(Text(dlg, IDC_NL_EDIT), r);
        }
        EXPECT_EQ(Texts(), Rows_(3, vs::NotIdentifierText("Name")));
        EXPECT_EQ(Rows(dlg, IDC_NL_LIST), (Rows_{"zeta", "Alarm", "ALARM"}));
        dialogAnswers.push_back({true, Path("alarms.rst"), 0});
        Click(dlg, IDC_NL_CLOSE);
    });
    Command(IDM_NEWRESULT);
    EXPECT_EQ(Names("alarms.rst"), (Rows_{"zeta", "Alarm", "ALARM"}));
    // The first request was the cancelled one, so the saved file belongs to the second, at index
    // 1.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].title, "Save Resource As...");
    EXPECT_EQ(dialogs[1].defExt, ".rst");
    EXPECT_EQ(dialogs[1].filters, (FileFilters{{"VORN Result Resource (*.rst)", "*.rst"},
                                               {" All Files (*.*)", "*.*"}}));
}

// The kind of resource is read from the first dot of the whole path, with case. "C:\my.dir\x.tag"
// yields ".dir\x.tag", "X.TAG" yields ".TAG" and the last path has no dot, so none of the three
// opens the Tags dialog.
TEST_F(KnowledgeNames, OpenResourceGoesByTheTextFromTheFirstDot) {
    WriteNames("x.tag", {"Hot", "Cold"});
    WriteNames("x.rst", {"Hot", "Cold"});
    for (const char* path : {"C:\\my.dir\\x.tag", "C:\\kb\\X.TAG", "C:\\kb\\x"}) {
        SCOPED_TRACE(path);
        // Armed although no dialog is expected: should one open, it is cancelled and the test goes
        // on instead of hanging.
        OnDialog("Tags", [](HWND dlg) { Click(dlg, IDCANCEL); });
        dialogAnswers.push_back({true, path, 0});
        Command(IDM_OPENRESOURCE);
        // The script still waiting proves that no dialog came up. The call also disarms it, so
        // neither the next round nor TearDown finds it.
        EXPECT_EQ(UndrivenDialogs(), std::vector<std::string>{"Tags"}) << "no Tags dialog";
    }
    ASSERT_FALSE(dialogs.empty());
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Open Resource");
    EXPECT_EQ(dialogs[0].defExt, ".tag");
    EXPECT_EQ(dialogs[0].filters, (FileFilters{{"Tags (*.tag)", "*.tag"},
                                               {" Results (*.rst)", "*.rst"},
                                               {" Facts Base (*.fac)", "*.fac"},
                                               {"All files(*.*)", "*.*"}}));
    EXPECT_TRUE(dialogs[0].flags & OFN_FILEMUSTEXIST);

    struct Case {
        const char* file;
        const char* title;
    } cases[] = {{"x.tag", "Tags"}, {"x.rst", "Results"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogAnswers.push_back({true, Path(c.file), 0});
        OnDialog(c.title, [&](HWND dlg) {
            EXPECT_EQ(Owner(dlg), frame);
            // Only the number of rows is compared, because the tags list sorts its names and the
            // results list does not.
            EXPECT_EQ(Rows(dlg, IDC_NL_LIST).size(), 2u);
            Add(dlg, "Warm");
            Click(dlg, IDCANCEL);  // discards
        });
        Command(IDM_OPENRESOURCE);
        EXPECT_EQ(Names(c.file), (Rows_{"Hot", "Cold"}));
    }
}

}  // namespace
