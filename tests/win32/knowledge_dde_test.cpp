// The DDE dialog through "New Item", "Load Item" and the project's DDE entry.
#include <windows.h>
#include <commdlg.h>

#include "knowledge/ddefile.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge_fixture.h"
#include "shell/win32/commands.h"
#include "shell/win32/resource.h"
#include "shell/win32/dialogs.h"

namespace {

using Rows_ = std::vector<std::string>;
using Items = std::vector<vs::DDE_ITEM>;

// Builds and reads DDE files with the program's own encoder and decoder; where the bytes
// themselves matter, the tests compare the raw file text instead.
class KnowledgeDde : public KnowledgeBench {
  protected:
    void WriteDde(const std::string& name, const vs::DdeFile& f) const {
        vs::Bytes b = vs::EncodeDde(f);
        WriteFile(name, AsText(b));
    }
    vs::DdeFile Dde(const std::string& name) const {
        return vs::DecodeDde(AsBytes(ReadFile(Path(name))));
    }
};

// Here IDOK adds the item and leaves the dialog open, so this can be called several times in one
// dialog. An empty argument leaves that field empty, which the dialog refuses.
void Add(HWND dlg, const std::string& name, const std::string& type) {
    Type(dlg, IDC_DD_ITEM, name);
    Type(dlg, IDC_DD_TYPE, type);
    Click(dlg, IDOK);
}

// Typing as the user does marks the edit as edited, which setting its text
// from the program does not.
void TypeAsUser(HWND dlg, int id, const std::string& text) {
    // Selects the whole text first, so that the replacement takes its place instead of being
    // inserted at the caret.
    SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(dlg, id, EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
}

// Gives the combo's entries in list order. CB_GETLBTEXT does not know the size of the buffer, so
// an entry must fit in 63 characters and the closing zero.
Rows_ Choices(HWND dlg, int id) {
    Rows_ out;
    int n = int(SendDlgItemMessageA(dlg, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char t[64] = "";
        SendDlgItemMessageA(dlg, id, CB_GETLBTEXT, i, LPARAM(t));
        out.push_back(t);
    }
    return out;
}

// With nothing changed, Close skips both the warning about the missing name and the file dialog,
// and the call returns no path.
TEST_F(KnowledgeDde, NewItemClosedAtOnceWritesAndAsksNothing) {
    OnDialog("DDE", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_TRUE(LightGray(dlg));
        EXPECT_FALSE(HasStyle(dlg, IDC_DD_ITEMS, LBS_SORT));
        EXPECT_TRUE(HasStyle(dlg, IDC_DD_TYPE, CBS_DROPDOWN));
        EXPECT_EQ(Choices(dlg, IDC_DD_TYPE), (Rows_{"int", "long", "char", "double"}));
        EXPECT_EQ(Text(dlg, IDC_DD_TYPE), "long");
        EXPECT_EQ(Text(dlg, IDC_DD_NAME), "");
        Click(dlg, IDC_DD_CLOSE);
    });
    EXPECT_FALSE(DdeDialog(nullptr, {"untitled.dde", false}).has_value());  // nothing written
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(Exists("untitled.dde"));
}

// The hook takes the place of the dialog and records each request, so this checks what the two
// commands ask for without opening a window.
TEST_F(KnowledgeDde, NewItemAndLoadItemOpenTheDialogOnTheirFile) {
    std::vector<DialogCall> calls;
    SetDialogHook([&](const DialogCall& call) {
        calls.push_back(call);
        return std::any{};
    });
    Command(IDM_NEWDDE);
    // Queued after "New Item" and before "Load Item", since it is "Load Item" that asks for a
    // file; the path answered here must come back in its request.
    dialogAnswers.push_back({true, Path("io.dde"), 0});
    Command(IDM_LOADDDE);
    ASSERT_EQ(calls.size(), 2u);
    const struct {
        HWND owner;
        std::string file;
        bool existing;
    } want[] = {{nullptr, "untitled.dde", false}, {frame, Path("io.dde"), true}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, "Dde_Box") << i;
        EXPECT_EQ(calls[i].owner, want[i].owner) << i;
        // The cast throws if the request holds another type, so a wrong request fails the test
        // here.
        const auto& rq = std::any_cast<const DdeOpen&>(calls[i].request);
        EXPECT_EQ(rq.file, want[i].file) << i;
        EXPECT_EQ(rq.existing, want[i].existing) << i;
    }
}

TEST_F(KnowledgeDde, NewItemsAreWrittenInTheirOrderUnderANameAskedFor) {
    OnDialog("DDE", [&](HWND dlg) {
        // The first Add lacks a name and the second a type, so the two warnings must come in that
        // order and no row is added.
        Add(dlg, "", "int");
        Add(dlg, "Level", "");
        EXPECT_EQ(Texts(), (Rows_{"Name must be defined", "Type must be defined"}));
        for (const auto& box : shown) {
            EXPECT_EQ(box.caption, "New Dde");
            EXPECT_EQ(box.type, UINT(MB_OK | MB_ICONWARNING));
        }
        EXPECT_EQ(Text(dlg, IDC_DD_ITEM), "Level");  // refused: the edit keeps it

        Add(dlg, "Level", "int");
        // An accepted Add clears the name but keeps the type, ready for the next item.
        EXPECT_EQ(Text(dlg, IDC_DD_ITEM), "");
        EXPECT_EQ(Text(dlg, IDC_DD_TYPE), "int");
        Add(dlg, "Flow", "float");  // a type the list does not offer
        EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS), (Rows_{"Level\tint", "Flow\tfloat"}));

        // Drops the two earlier warnings, so that shown[0] below is the one from Close.
        shown.clear();
        Click(dlg, IDC_DD_CLOSE);  // no DDE name yet
        EXPECT_EQ(Texts(), Rows_{"Items Name must be defined"});
        EXPECT_EQ(shown[0].caption, "New Dde");
        EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONWARNING));
        EXPECT_TRUE(IsWindowVisible(dlg));

        Type(dlg, IDC_DD_NAME, "Plant");
        // No answer is queued, so the file dialog counts as cancelled. It is still recorded, which
        // makes the answered one below dialogs[1].
        Click(dlg, IDC_DD_CLOSE);  // the name dialog is cancelled: still open
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(dialogs.size(), 1u);
        dialogAnswers.push_back({true, Path("io.dde"), 0});
        Click(dlg, IDC_DD_CLOSE);
    });
    // The path returned is the one chosen in the file dialog, not the untitled.dde the dialog was
    // opened with.
    EXPECT_EQ(DdeDialog(nullptr, {"untitled.dde", false}).value_or(""), Path("io.dde"));
    // A file without items is 255 bytes, as in the header test below, so the two items take the
    // other 300, 150 each.
    EXPECT_EQ(ReadFile(Path("io.dde")).size(), 555u);
    vs::DdeFile f = Dde("io.dde");
    EXPECT_EQ(f.Name, "Plant");
    EXPECT_EQ(f.Items, (Items{{"Level", "int"}, {"Flow", "float"}}));
    ASSERT_EQ(dialogs.size(), 2u);
    ExpectAsked(dialogs[1], {true,
                             {{"VORN DDE File (*.dde)", "*.dde"}, {" All Files (*.*)", "*.*"}},
                             "New DDE Item",
                             ".dde",
                             OFN_OVERWRITEPROMPT});
}

// Opens a file of three items, removes the first and closes. The one recorded file dialog is that
// of "Load Item", so Close wrote the file without asking for a name.
TEST_F(KnowledgeDde, LoadItemEditsAnExistingFile) {
    WriteDde("io.dde", {"Plant", {{"A", "int"}, {"B", "long"}, {"C", "char"}}});
    dialogAnswers.push_back({true, Path("io.dde"), 0});
    OnDialog("DDE", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_EQ(Text(dlg, IDC_DD_NAME), "Plant");
        // The type starts at long as for a new file, whatever types the items have.
        EXPECT_EQ(Text(dlg, IDC_DD_TYPE), "long");
        EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS), (Rows_{"A\tint", "B\tlong", "C\tchar"}));
        // Without a selection Remove must do nothing, rather than fall back on some row.
        Click(dlg, IDC_DD_REMOVE);  // nothing selected
        EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS).size(), 3u);
        SelectRow(dlg, IDC_DD_ITEMS, 0);
        Click(dlg, IDC_DD_REMOVE);
        Click(dlg, IDC_DD_CLOSE);
    });
    Command(IDM_LOADDDE);
    // B is item 0 now; the file keeps its name and is not asked for.
    EXPECT_EQ(Dde("io.dde").Items, (Items{{"B", "long"}, {"C", "char"}}));
    ASSERT_EQ(dialogs.size(), 1u);
    ExpectAsked(dialogs[0], DdeOpenDialog());

    Command(IDM_LOADDDE);  // cancelled: no dialog
}

TEST_F(KnowledgeDde, AnAddOfAListedNameStillCountsAsAChange) {
    std::string stored = AsText(vs::EncodeDde({"Plant", {{"Level", "int"}}}));
    // Byte 100 lies in the 255-byte header, well past the end of the name, so decoding does not
    // see it.
    stored[100] = 'x';  // meaningless, and gone once the file is rewritten
    WriteFile("io.dde", stored);
    dialogAnswers.push_back({true, Path("io.dde"), 0});
    OnDialog("DDE", [&](HWND dlg) {
        // Level is listed already: the name edit empties as after any accepted Add, but the row
        // keeps its first type, int, and no second row appears.
        Add(dlg, "Level", "double");
        EXPECT_EQ(Text(dlg, IDC_DD_ITEM), "");
        Add(dlg, "level", "double");  // names compare with case
        EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS), (Rows_{"Level\tint", "level\tdouble"}));
        Click(dlg, IDC_DD_CLOSE);
    });
    Command(IDM_LOADDDE);
    std::string now = ReadFile(Path("io.dde"));
    EXPECT_EQ(now.size(), 555u);
    // The marker is gone, so Close wrote the header anew and did not just append the new item.
    EXPECT_EQ(now[100], '\0');
    EXPECT_EQ(Dde("io.dde").Items, (Items{{"Level", "int"}, {"level", "double"}}));
}

TEST_F(KnowledgeDde, AHeaderAloneIsLeftAloneUnlessTheUserEditsTheName) {
    // The length 10 keeps the zero inside the literal; without it the string would end at "Plant".
    // With the 245 filler bytes it makes 255, and the junk after the zero shows up any rewrite.
    std::string stored = std::string("Plant\0junk", 10) + std::string(245, 'j');
    WriteFile("io.dde", stored);
    // The pass without an edit must come first: it needs the junk still in the file, and the other
    // pass rewrites it.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        dialogAnswers.push_back({true, Path("io.dde"), 0});
        OnDialog("DDE", [&](HWND dlg) {
            EXPECT_EQ(Text(dlg, IDC_DD_NAME), "Plant");
            EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS), Rows_{});
            // The name has to be typed and not set, because Close goes by the edit's mark of a
            // user's change.
            if (edit) TypeAsUser(dlg, IDC_DD_NAME, "Boiler");
            Click(dlg, IDC_DD_CLOSE);
        });
        Command(IDM_LOADDDE);
        if (!edit) {
            EXPECT_EQ(ReadFile(Path("io.dde")), stored);
        }
    }
    // Compared after the pass that edits the name: the file is now exactly the encoding of the new
    // name with no items.
    EXPECT_EQ(AsText(vs::EncodeDde({"Boiler", {}})), ReadFile(Path("io.dde")));
    EXPECT_TRUE(shown.empty());
}

TEST_F(KnowledgeDde, CancelAndTheCloseBoxDiscardTheChanges) {
    WriteDde("io.dde", {"Plant", {{"Level", "int"}}});
    std::string stored = ReadFile(Path("io.dde"));
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        dialogAnswers.push_back({true, Path("io.dde"), 0});
        OnDialog("DDE", [&](HWND dlg) {
            // A new item and an edited name are both pending, two changes that Close would write.
            Add(dlg, "Flow", "int");
            TypeAsUser(dlg, IDC_DD_NAME, "Boiler");
            if (!closeBox) {
                Click(dlg, IDCANCEL);
                return;
            }
            SendMessageA(dlg, WM_CLOSE, 0, 0);  // posts "Cancel"
            // The posted "Cancel" is handled once messages are pumped; WM_CLOSE itself returns
            // before that.
            Pump();
        });
        Command(IDM_LOADDDE);
        EXPECT_EQ(ReadFile(Path("io.dde")), stored);
    }
}

// The same dialog on an existing file, reached from the project's list; unlike "Load Item" it gets
// no owner window.
TEST_F(KnowledgeDde, TheProjectsDdeEntryOpensTheFileWithoutOwner) {
    WriteDde("io.dde", {"Plant", {{"Level", "int"}}});
    vs::VSPROJECT& pro = OpenProject();
    pro.NameDde(Path("io.dde"));
    OnDialog("DDE", [&](HWND dlg) {
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_EQ(Rows(dlg, IDC_DD_ITEMS), Rows_{"Level\tint"});
        Click(dlg, IDCANCEL);
    });
    // Pdde serves both as the row to select in the project's list and as the entry to edit, so
    // NameDde must have put the file there first.
    pro.hwndList->Select(pro.Pdde);
    EditItem(pro.Pdde, "");
}

}  // namespace
