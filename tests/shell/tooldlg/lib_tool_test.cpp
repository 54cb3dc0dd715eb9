// The tool library dialog reached from its command on the example job: the example's tools
// imported into the tool library, searched, sorted, edited in place, stored under a file name
// and opened again; new entries of each library from the kind buttons; deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "gui_attach_views.h"
#include "gui_tools.h"
#include "tooldlg/lib_tool_dlg.h"
#include "plat_text.h"
#include "tooldlg/tool_bite_dlg.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_indexhead_dlg.h"
#include "tooldlg/tool_launchers.h"
#include "tooldlg/tool_mill_dlg.h"
#include "tool_dialogs_fixture.h"

namespace {

using T = CLibToolTab;

class LibTool : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx", "lathe_turn.tol"}, L"job.prjx");
    }
    // The dialog opened from its command and played by `play`.
    void openLibraries(std::function<void(CLibTool&)> play)
    {
        boxes_.AddResponder(CLibTool::IDD, [play](CDialogEx& dialog) {
            play(dynamic_cast<CLibTool&>(dialog));
            return IDOK;
        });
        frame_.SendMessage(WM_COMMAND, ID_TOOL_LIBRARY);
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
    // The tool file imported into the page's library.
    void import(CLibTool& dialog, CLibToolTab& page, const wchar_t* file)
    {
        answers_ = {job_.file(file)};
        dialog.FormClicked(page.Id(T::kImport));
    }
    static std::vector<std::wstring> rows(CLibToolTab& page, int column)
    {
        std::vector<std::wstring> found;
        for (int row = 0; row < page.m_pView->shownCount; ++row)
            found.push_back(page.CellText(row, column));
        return found;
    }
    static std::wstring count(CLibTool& dialog, CLibToolTab& page) { return dialog.Control(page.Id(T::kCount)).text; }
};

// The example's three tools imported: their rows, a search by kind, by a name's part and by
// diameter, and the name column sorted both ways; the count shows the number from before the
// import until the view is built anew.
TEST_F(LibTool, ImportedToolsAreListedSearchedAndSorted)
{
    boxes_.answers[40102] = IDNO;
    std::vector<std::wstring> kinds, sizes, balls, namedEnd, wideOnes, capitals, ascending, descending;
    std::wstring countAfterImport;
    openLibraries([&](CLibTool& dialog) {
        CLibToolTab& page = dialog.m_tabTool;
        import(dialog, page, L"job.tol");
        countAfterImport = count(dialog, page);
        kinds = rows(page, 0);
        sizes = rows(page, 2);
        const auto search = [&](int kindEntry, const wchar_t* name, const wchar_t* lowD, const wchar_t* highD) {
            dialog.FormSelected(page.Id(T::kKind), kindEntry);
            type(dialog, page.Id(T::kName), name);
            type(dialog, page.Id(T::kLowD), lowD);
            type(dialog, page.Id(T::kHighD), highD);
            dialog.FormClicked(page.Id(T::kSearch));
            return rows(page, 0);
        };
        balls = search(2, L"", L"", L"");           // the second milling kind: ball end mills
        namedEnd = search(0, L"end mill", L"", L""); // anywhere in the name
        capitals = search(0, L"END MILL", L"", L""); // exact case
        wideOnes = search(0, L"", L"7", L"20");
        search(0, L"", L"", L"");
        dialog.OnWndMsg(UM_LIST_HEADERCLICK, reinterpret_cast<WPARAM>(&dialog.List(page.Id(T::kList))), 2, nullptr);
        dialog.List(page.Id(T::kList)).HeaderClick(1);
        ascending = rows(page, 1);
        dialog.List(page.Id(T::kList)).HeaderClick(1);
        descending = rows(page, 1);
    });
    EXPECT_EQ(countAfterImport, L"3") << "the count follows the import at once";
    EXPECT_EQ(kinds, (std::vector<std::wstring>{L"Flat end mill", L"Ball end mill", L"Drill"}));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].rfind(L"D:10.0000  L:60.0000", 0), 0u) << platToUtf8(sizes[0]);
    EXPECT_EQ(balls, (std::vector<std::wstring>{L"Ball end mill"}));
    // the matches come first, in the order the last search left them
    EXPECT_EQ(namedEnd, (std::vector<std::wstring>{L"Ball end mill", L"Flat end mill"}));
    EXPECT_TRUE(capitals.empty());
    EXPECT_EQ(wideOnes, (std::vector<std::wstring>{L"Flat end mill", L"Drill"}));
    ASSERT_EQ(ascending.size(), 3u);
    EXPECT_LT(ascending.front(), ascending.back());
    EXPECT_EQ(descending, (std::vector<std::wstring>(ascending.rbegin(), ascending.rend())));
}

// T2 of the library edited in place to D8: the library's entry changes, the row follows,
// the library stored under a name and opened again keeps D8. Opening with the deletion
// unsaved asks first; closing after the open asks nothing.
TEST_F(LibTool, AnEntryEditedInPlaceIsStoredAndReadBack)
{
    boxes_.answers[31306] = IDYES;
    boxes_.answers[40102] = IDNO;
    std::wstring shownNumber, rowAfterEdit, rowReadBack, countReadBack;
    double stored = 0;
    openLibraries([&](CLibTool& dialog) {
        CLibToolTab& page = dialog.m_tabTool;
        import(dialog, page, L"job.tol");
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            shownNumber = editor.Control(CToolMill::kNumber).text;
            type(editor, CToolMillParam::kFirstValue, L"8");
            editor.FormClicked(CToolMill::kSave);
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.List(page.Id(T::kList)).DoubleClick(1);
        rowAfterEdit = page.CellText(1, 2);
        tagGUIPackParams entry{};
        guiGetToolLibList(1, 2, &entry, nullptr);
        stored = entry.dbls[0];
        answers_ = {job_.file(L"mills.tlb")};
        dialog.FormClicked(page.Id(T::kStore));
        dialog.FormClicked(page.Id(T::kDeleteAll));
        answers_ = {job_.file(L"mills.tlb")};
        dialog.FormClicked(page.Id(T::kOpen));
        rowReadBack = page.CellText(1, 2);
        countReadBack = count(dialog, page);
    });
    EXPECT_EQ(shownNumber, L"2") << "the entry keeps its library number";
    EXPECT_DOUBLE_EQ(stored, 8.0);
    EXPECT_EQ(rowAfterEdit.rfind(L"D:8.0000", 0), 0u) << platToUtf8(rowAfterEdit);
    EXPECT_EQ(rowReadBack.rfind(L"D:8.0000", 0), 0u) << platToUtf8(rowReadBack);
    EXPECT_EQ(countReadBack, L"3");
    EXPECT_EQ(messageTexts(40102).size(), 1u) << "asked before the open only";
}

// "Save as a new library entry" of each editor in library mode stores the entry a second
// time under the library's first free number; the entry it was opened on stays.
TEST_F(LibTool, SaveAsNewEntryAddsAnEntryAndKeepsTheOpenedOne)
{
    boxes_.answers[40102] = boxes_.answers[40103] = boxes_.answers[40104] = IDNO;
    struct Case {
        const char* file; // imported into the page's library; none: a new entry of the page
        int page;
        UINT editor;
        long library;
        UINT saveAsNew;
    };
    const Case cases[] = {
        {"job.tol", 0, CToolMill::IDD, 1, CToolMill::kSaveAsNew},
        {"lathe_turn.tol", 0, CToolBite::IDD, 1, CToolBite::kSaveAsNew},
        {"job.tol", 1, CToolHolder::IDD, 2, CToolHolder::kSaveAsNew},
        {nullptr, 2, CIndexheadShape::IDD, 3, CIndexheadShape::kSaveAsNew},
    };
    app_.m_dwEdition = 1; // an edition with attachments
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        long before = 0, after = 0;
        bool shownOutsideLibrary = true;
        openLibraries([&](CLibTool& dialog) {
            CLibToolTab* pages[] = {&dialog.m_tabTool, &dialog.m_tabHolder, &dialog.m_tabAtt};
            CLibToolTab& page = *pages[c.page];
            dialog.FormSelected(CLibTool::kTab, c.page);
            if (c.file) {
                import(dialog, page, platFromUtf8(c.file).c_str());
            } else { // an attachment entry of the kind button's first dimensions
                playEditor<CTxFormDialog>(c.editor, [](CTxFormDialog& editor) { editor.FormClicked(1771); });
                dialog.FormClicked(page.Id(2318));
            }
            before = page.m_pView->rowCount;
            playEditor<CTxFormDialog>(c.editor, [&](CTxFormDialog& editor) {
                EXPECT_TRUE(editor.IsShown(c.saveAsNew));
                editor.FormClicked(c.saveAsNew);
                editor.FormClicked(1772);
            });
            dialog.List(page.Id(T::kList)).DoubleClick(0);
            after = page.m_pView->rowCount;
        });
        EXPECT_EQ(after, before + 1);
        // the same button is not offered for an item of the channel
        playEditor<CTxFormDialog>(c.editor, [&](CTxFormDialog& editor) { shownOutsideLibrary = editor.IsShown(c.saveAsNew); });
        TxEditorTarget target;
        if (c.library == 3)
            NewAttachment(target, 1);
        else if (c.library == 2)
            NewHolder(target, 100001);
        else if (c.editor == CToolBite::IDD)
            NewBiteTool(target, 80000);
        else
            NewMillTool(target, 90001);
        EXPECT_FALSE(shownOutsideLibrary);
    }
}

// "Also store in the library" of the tool setting's editors: T1 and holder 1 become new
// entries of their libraries, the channel keeps its items, and closing asks to save both
// libraries; a face mill offers no such copy.
TEST_F(LibTool, AToolAndAHolderAlsoStoredInTheLibraryAreAskedAboutOnClosing)
{
    boxes_.answers[40102] = boxes_.answers[40103] = IDNO;
    int32_t toolKind = 0, holderKind = 0;
    bool tools = false, faceMillCopies = true;
    openToolSetting([&](CToolSetting& dialog) {
        TxEditorTarget target;
        target.parent = &dialog;
        playEditor<CToolMill>(CToolMill::IDD, [](CToolMill& editor) { editor.FormClicked(CToolMill::kAlsoLibrary); });
        EditCurMillTool(target, 1);
        playEditor<CToolHolder>(CToolHolder::IDD, [](CToolHolder& editor) { editor.FormClicked(CToolHolder::kAlsoLibrary); });
        EditCurHolder(target, 1);
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            faceMillCopies = editor.Control(CToolMill::kAlsoLibrary).enabled;
        });
        NewMillTool(target, 90015);
        tagGUIPackParams entry{};
        if (guiGetToolLibList(1, 1, &entry, nullptr) == 0)
            toolKind = entry.ints[2];
        entry = {};
        if (guiGetToolLibList(2, 1, &entry, nullptr) == 0)
            holderKind = entry.ints[2];
        tools = guiSetNextToolItem(0, 3, 1, nullptr) == 0 && guiSetNextToolItem(0, 3, 4, nullptr) != 0;
        dialog.OnOK();
    });
    EXPECT_EQ(toolKind, 90001);
    EXPECT_EQ(holderKind, 100001);
    EXPECT_TRUE(tools) << "T1 stays, and no tool was added";
    EXPECT_FALSE(faceMillCopies);
    EXPECT_EQ(messageTexts(40102).size(), 1u);
    EXPECT_EQ(messageTexts(40103).size(), 1u);
}

// The first insert of the turning example edited in place: the editor shows the entry's
// number and stores the entry under it.
TEST_F(LibTool, AnInsertEditedInPlaceKeepsItsNumber)
{
    boxes_.answers[40102] = IDNO;
    std::wstring number;
    std::vector<std::wstring> names;
    long entries = 0;
    openLibraries([&](CLibTool& dialog) {
        CLibToolTab& page = dialog.m_tabTool;
        import(dialog, page, L"lathe_turn.tol");
        entries = page.m_pView->rowCount;
        playEditor<CToolBite>(CToolBite::IDD, [&](CToolBite& editor) {
            number = editor.Control(CToolBite::kNumber).text;
            type(editor, CToolBite::kName, L"renamed insert");
            editor.FormClicked(CToolBite::kSave);
            editor.FormClicked(CToolBite::kClose);
        });
        dialog.List(page.Id(T::kList)).SelectItem(0);
        dialog.FormClicked(page.Id(T::kEdit));
        names = rows(page, 1);
    });
    EXPECT_EQ(number, L"1");
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(names.size(), 3u) << "the entry changed, no entry added";
    EXPECT_NE(std::find(names.begin(), names.end(), L"renamed insert"), names.end());
}

// Each page's kind button starts an entry under the library's first free number; its
// editor's save stores it there and the page lists it.
TEST_F(LibTool, AKindButtonStoresANewEntryUnderTheFirstFreeNumber)
{
    boxes_.answers[40102] = boxes_.answers[40103] = boxes_.answers[40104] = IDNO;
    app_.m_dwEdition = 1; // an edition with attachments
    struct Case {
        int page;
        UINT button;
        UINT editor;
        long library;
        int32_t kind;   // as the entry keeps it
        int kindSlot;   // where the entry's block holds it
    };
    const Case cases[] = {
        {0, 1706, CToolMill::IDD, 1, 90001, 2},
        {0, 1727, CToolBite::IDD, 1, 80000, 2},
        {1, 1724, 533, 2, 100003, 2},
        {2, 2318, 565, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        int32_t kind = 0;
        int listed = 0;
        openLibraries([&](CLibTool& dialog) {
            CLibToolTab* pages[] = {&dialog.m_tabTool, &dialog.m_tabHolder, &dialog.m_tabAtt};
            CLibToolTab& page = *pages[c.page];
            dialog.FormSelected(CLibTool::kTab, c.page);
            playEditor<CTxFormDialog>(c.editor, [](CTxFormDialog& editor) {
                editor.FormClicked(1771); // every entry editor's save
                editor.FormClicked(1772);
            });
            dialog.FormClicked(page.Id(c.button));
            tagGUIPackParams entry{};
            if (guiGetToolLibList(c.library, 1, &entry, nullptr) == 0)
                kind = entry.ints[c.kindSlot];
            listed = dialog.List(page.Id(T::kList)).GetItemCount();
        });
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(listed, 1);
    }
}

// The attachment page is there only in editions with attachments.
TEST_F(LibTool, TheAttachmentPageIsThereInEditionsWithAttachments)
{
    const struct {
        DWORD edition;
        size_t tabs;
    } cases[] = {{0, 2}, {kEditionMillingOnly, 2}, {1, 3}, {kEditionMillingOnly | kEditionTurningFirst, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        app_.m_dwEdition = c.edition;
        size_t tabs = 0;
        openLibraries([&](CLibTool& dialog) { tabs = dialog.Control(CLibTool::kTab).items.size(); });
        EXPECT_EQ(tabs, c.tabs);
    }
}

// Delete all while a search hides entries deletes the hidden ones too, and the list shows
// every entry again with the search text kept; the selected row alone goes with Delete.
TEST_F(LibTool, DeletingRemovesTheSelectedOrEveryEntry)
{
    boxes_.answers[40012] = boxes_.answers[31306] = IDYES;
    boxes_.answers[40102] = IDNO;
    std::vector<std::wstring> afterDelete;
    std::wstring countAfterAll, searchText;
    int rowsAfterAll = -1;
    openLibraries([&](CLibTool& dialog) {
        CLibToolTab& page = dialog.m_tabTool;
        import(dialog, page, L"job.tol");
        dialog.List(page.Id(T::kList)).SelectItem(1);
        dialog.FormClicked(page.Id(T::kDelete));
        afterDelete = rows(page, 0);
        std::sort(afterDelete.begin(), afterDelete.end());
        type(dialog, page.Id(T::kName), L"Drill");
        dialog.FormClicked(page.Id(T::kSearch));
        dialog.FormClicked(page.Id(T::kDeleteAll));
        rowsAfterAll = dialog.List(page.Id(T::kList)).GetItemCount();
        countAfterAll = count(dialog, page);
        searchText = dialog.Control(page.Id(T::kName)).text;
    });
    EXPECT_EQ(afterDelete, (std::vector<std::wstring>{L"Drill", L"Flat end mill"}));
    EXPECT_EQ(rowsAfterAll, 0);
    EXPECT_EQ(countAfterAll, L"0");
    EXPECT_EQ(searchText, L"Drill");
}

} // namespace

// A new attachment from the tool setting starts from the same first dimensions as one from
// the library, so that the head is a solid before anything is typed.
TEST_F(LibTool, ANewAttachmentStartsFromTheKindsFirstDimensions)
{
    const struct {
        int32_t kind;
        std::vector<double> first;
    } cases[] = {
        {1, {70, 0, 100, 50, 70, 80, 60, 0}},
        {2, {70, 70, 50, 45, 60, 0}},
        {4, {0, 0, 0, 0, 0, 1.0}},
        {0x10000002, {100, 80, 60}},
        {0x10000004, {100, 150}},
        {0x20000008, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        tagGUIPackParams shown{};
        bool opened = false;
        boxes_.AddResponder(CIndexheadShape::IDD, [&](CDialogEx& dialog) {
            dynamic_cast<CIndexheadShape&>(dialog).BuildShapeParams(shown);
            opened = true;
            return IDCANCEL;
        });
        NewAttachment(TxEditorTarget{}, c.kind);
        ASSERT_TRUE(opened);
        const GuiAttachEntry attachment{shown};
        EXPECT_EQ(attachment.kind(), c.kind);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_DOUBLE_EQ(attachment.dimension(static_cast<int>(i)), c.first[i]) << "dimension " << i;
    }
}
