// The attachment dialog: its exchange with the engine's block, its value checks, the kind
// buttons and the list row that open it, and the next run mounting the changed head.
#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <iterator>
#include <string>

#include "filedlg/shape_file_dialog.h"
#include "gui_attach.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "support/scratch_folder.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_indexhead_dlg.h"
#include "tooldlg/tool_setting_lib.h"

namespace {

constexpr UINT kTextAbove = 20654, kTextTilt = 20656, kTextNeedsFile = 29502;

// A value typed into its row of the dialog's list, as the user edits the cell.
void typeValue(CIndexheadShape& editor, int row, const wchar_t* text)
{
    CTxListCtrlEx& list = editor.List(CIndexheadShape::kList);
    ASSERT_TRUE(list.BeginEditCell(row, 1));
    list.OpenEditor(TxListEditor::Text)->text = text;
    list.EndEdit(TxListEditor::Text, false, 13);
}
std::wstring cellText(CIndexheadShape& editor, int row, int column)
{
    return editor.List(CIndexheadShape::kList).GetCellInfo(row, column).strText;
}

// The values of the dialog's rows after loading a block.
TEST(IndexheadShape, TheBlockFillsTheRowsOfItsKindAndIsWrittenBackAlike)
{
    struct Case {
        int32_t kind;
        std::vector<double> block; // dData from 0
        std::vector<double> rows;
        std::vector<double> written;
    };
    const Case cases[] = {
        // value 1 of the block is not a row of the two standard heads; type 2 writes D twice
        {1, {70, 0, 100, 50, 70, 80, 60, 0}, {70, 100, 50, 70, 80, 60, 0}, {70, 0, 100, 50, 70, 80, 60, 0}},
        {2, {40, 0, 30, 20, 90, 45}, {40, 30, 20, 90, 45}, {40, 40, 30, 20, 90, 45}},
        {0x10000002, {10, 20, 30, 1, 2, 3, 90, 180}, {10, 20, 30, 1, 2, 3, 90, 180}, {10, 20, 30, 1, 2, 3, 90, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        tagGUIPackParams block{};
        block.ints[0] = 5;
        block.ints[1] = c.kind;
        for (size_t i = 0; i < c.block.size(); ++i)
            block.dbls[i] = c.block[i];
        CIndexheadShape dialog(0, true, nullptr, false);
        dialog.SetShapeParams(block);
        ASSERT_EQ(CIndexheadShape::RowNames(c.kind).size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_DOUBLE_EQ(dialog.m_dParams[i], c.rows[i]) << CIndexheadShape::RowNames(c.kind)[i];
        tagGUIPackParams written{};
        dialog.BuildShapeParams(written);
        EXPECT_EQ(written.ints[0], 5);
        for (size_t i = 0; i < c.written.size(); ++i)
            EXPECT_DOUBLE_EQ(written.dbls[i], c.written[i]) << i;
    }
}

class Indexhead : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
    }
    // The dialog of a new attachment of the kind, from its button on the kind page.
    void newFromButton(UINT button, std::function<void(CIndexheadShape&)> play)
    {
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CIndexheadShape>(565, play);
            dialog.OnButton(button);
        });
    }
};

// A box's values outside their ranges are refused by name, and nothing is stored; the
// bounds belong to the range.
TEST_F(Indexhead, ABoxOutsideItsRangesIsRefusedByTheValuesName)
{
    struct Case {
        int row; // W 0, B 6, C 7
        const wchar_t* value;
        UINT message;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"0", kTextAbove, L"W : "},
        {6, L"200", kTextTilt, L"B : "},
        {7, L"360", 0, nullptr},
    };
    long stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        boxes_.shown.clear();
        boxes_.texts.clear();
        newFromButton(2406, [&](CIndexheadShape& editor) {
            EXPECT_EQ(editor.Control(CIndexheadShape::kKindTitle).text, L"Turning attachment  BOX");
            type(editor, CIndexheadShape::kNumber, std::to_wstring(++stored).c_str());
            for (int row : {0, 1, 2})
                typeValue(editor, row, L"10");
            typeValue(editor, c.row, c.value);
            editor.FormClicked(CIndexheadShape::kOk);
            editor.FormClicked(CIndexheadShape::kCancel);
        });
        if (c.message) {
            ASSERT_EQ(messageTexts(c.message).size(), 1u);
            EXPECT_EQ(messageTexts(c.message)[0].rfind(c.text, 0), 0u) << messageTexts(c.message)[0];
            EXPECT_EQ(guiExistAttachlist(0, stored), 0);
        } else {
            EXPECT_EQ(guiExistAttachlist(0, stored), -1);
            tagGUIPackParams block{};
            ASSERT_EQ(guiGetAttachParams(0, stored, &block), 0);
            EXPECT_EQ(block.ints[1], 0x10000002);
            EXPECT_DOUBLE_EQ(block.dbls[7], 360.0);
        }
    }
}

// The dialog shows its kind's picture and the engine's preview of the head. A value that
// only moves the head ("C") moves it in the preview; one that changes its shape ("D1")
// has it built anew behind the frame's progress dialog. The preview ends with the dialog.
TEST_F(Indexhead, ThePreviewIsMovedForAPlacementValueAndRebuiltForAShapeValue)
{
    TxToolServices services = TxNoToolServices();
    std::vector<double> rebuiltWithD1;
    services.rebuildAttachmentPreview = [&](CWnd*, const tagGUIPackParams& block) {
        rebuiltWithD1.push_back(block.dbls[3]);
        tagGUIPackParams copy = block;
        return guiSetPreviewIdxhead(&copy, 1);
    };
    tagGUIPackParams head{};
    head.ints[0] = -1;
    head.ints[1] = 1;
    const double values[] = {70, 0, 100, 50, 70, 80, 60, 0};
    std::copy(std::begin(values), std::end(values), head.dbls);
    long preview = -1;
    playEditor<CIndexheadShape>(565, [&](CIndexheadShape& editor) {
        preview = editor.Preview();
        ASSERT_GE(preview, 0);
        EXPECT_TRUE(editor.Control(CIndexheadShape::kPicture).image) << "the kind's picture";
        EXPECT_EQ(editor.List(CIndexheadShape::kList).GetItemCount(), 7);
        EXPECT_EQ(rebuiltWithD1, std::vector<double>({50})) << "built when the dialog opens";
        typeValue(editor, 6, L"90");
        EXPECT_EQ(rebuiltWithD1.size(), 1u) << "C only turns the head";
        EXPECT_DOUBLE_EQ(editor.m_dParams[6], 90.0);
        typeValue(editor, 2, L"55.123456");
        EXPECT_EQ(rebuiltWithD1, std::vector<double>({50, 55.1235})) << "kept with the shown precision";
        editor.FormClicked(CIndexheadShape::kCancel);
    });
    {
        CIndexheadShape dialog(0, true, nullptr, false, services);
        dialog.SetShapeParams(head);
        dialog.DoModal();
    }
    EXPECT_EQ(guiTermPreview(preview, CIndexheadShape::kPreviewKind), -1) << "ended with the dialog";
}

// Shape files chosen through the browse buttons: a file chosen as STEP turns the kind into
// its STEP variant (a later file of another type does not turn it back) and brings the
// tessellation set for that very file; the engine's tessellation is cleared after each choice,
// and what the dialog stores is the variant with its files and tessellation.
TEST_F(Indexhead, AShapeFileChosenAsStepTurnsTheKindIntoItsStepVariant)
{
    struct Choice {
        UINT browse;
        const wchar_t* path;
        bool step;
        const wchar_t* tessellatedFile; // the file the dialog's Tessellation button was used for
        double deflection, angle;
    };
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<Choice> choices;
        int32_t stored;
        std::array<double, 4> step; // file 1 A, file 2 A, file 1 B, file 2 B
        const wchar_t *file1, *file2;
        int chooserCalls;
    };
    const UINT b1 = CIndexheadShape::kBrowse1, b2 = CIndexheadShape::kBrowse2;
    const Case cases[] = {
        {"head from a STEP file", 4, {{b1, L"/m/head.stp", true, L"/m/head.stp", 0.1, 15}}, 64,
         {0.1, 0, 15, 0}, L"/m/head.stp", L"", 1},
        {"then a mesh file keeps the STEP kind", 4,
         {{b1, L"/m/head.stp", true, L"/m/head.stp", 0.1, 15}, {b1, L"/m/head.stl", false, nullptr, 0, 0}}, 64,
         {0.1, 0, 15, 0}, L"/m/head.stl", L"", 2},
        {"mesh file only", 0x10000001, {{b1, L"/m/fix.stl", false, nullptr, 0, 0}}, 0x10000001, {},
         L"/m/fix.stl", L"", 1},
        {"second file as STEP, tessellation set for another file", 0x20000020,
         {{b1, L"/m/a.stl", false, nullptr, 0, 0}, {b2, L"/m/b.step", true, L"/m/other.stp", 0.2, 20}},
         0x20000200, {}, L"/m/a.stl", L"/m/b.step", 2},
        {"second file of a one-file kind", 0x10000001,
         {{b1, L"/m/fix.stp", true, L"/m/fix.stp", 0.3, 25}, {b2, L"/m/b.step", true, nullptr, 0, 0}},
         0x10000008, {0.3, 0, 25, 0}, L"/m/fix.stp", L"", 1},
        {"a kind without files", 1, {{b1, L"/m/x.stp", true, nullptr, 0, 0}}, 1, {}, L"", L"", 0},
    };
    long number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TxToolServices services = TxNoToolServices();
        services.rebuildAttachmentPreview = [](CWnd*, const tagGUIPackParams&) { return 0; };
        size_t next = 0;
        int calls = 0;
        services.chooseShapeFile = [&](CWnd*, long fileKind, const std::wstring&) {
            EXPECT_EQ(fileKind, 33);
            ++calls;
            const Choice& choice = c.choices[next];
            if (choice.tessellatedFile)
                guiSetOCCSTEPParam(choice.deflection, choice.angle, choice.tessellatedFile);
            return TxShapeFileChosen{choice.path, choice.step};
        };
        tagGUIPackParams head{};
        head.ints[0] = -1;
        head.ints[1] = c.kind;
        const double values[] = {70, 0, 100, 50, 70, 80, 60, 0};
        if (c.kind == 1)
            std::copy(std::begin(values), std::end(values), head.dbls);
        const long stored = number++;
        playEditor<CIndexheadShape>(565, [&](CIndexheadShape& editor) {
            for (next = 0; next < c.choices.size(); ++next) {
                editor.FormClicked(c.choices[next].browse);
                double deflection = -1, angle = -1;
                wchar_t setFor[kGuiPathChars] = L"x";
                guiGetOCCSTEPParam(&deflection, &angle, setFor);
                EXPECT_EQ(deflection, 0.0);
                EXPECT_EQ(angle, 0.0);
                EXPECT_STREQ(setFor, L"") << "cleared after the choice";
            }
            EXPECT_EQ(editor.Control(CIndexheadShape::kFile1).text, c.file1);
            type(editor, CIndexheadShape::kNumber, std::to_wstring(stored).c_str());
            editor.FormClicked(CIndexheadShape::kOk);
            editor.FormClicked(CIndexheadShape::kCancel);
        });
        {
            CIndexheadShape dialog(0, true, nullptr, false, services);
            dialog.SetShapeParams(head);
            dialog.DoModal();
        }
        EXPECT_EQ(calls, c.chooserCalls);
        tagGUIPackParams block{};
        ASSERT_EQ(guiGetAttachParams(0, stored, &block), 0);
        EXPECT_EQ(block.ints[1], c.stored);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(block.dbls[11 + i], c.step[static_cast<size_t>(i)]) << "tessellation " << i;
        EXPECT_STREQ(block.paths[0], c.file1);
        EXPECT_STREQ(block.paths[1], c.file2);
    }
}

// The same from the kind page's button, through the program's shape file dialog: a file
// taken under its STEP files' filter is a STEP file and the head becomes one.
TEST_F(Indexhead, TheBrowseButtonTakesAStepFileFromTheShapeFileDialog)
{
    writeBytes(job_.file(L"head.stp"), "ISO-10303-21;\nEND-ISO-10303-21;\n");
    newFromButton(2317, [&](CIndexheadShape& editor) {
        ASSERT_EQ(editor.m_nKind, 4);
        EXPECT_FALSE(editor.Control(CIndexheadShape::kBrowse2).enabled) << "one shape file";
        EXPECT_EQ(editor.Control(CIndexheadShape::kFileLabel1).text, L"Shape file");
        EXPECT_FALSE(editor.Control(CIndexheadShape::kFileLabel2).visible);
        boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
            auto& files = dynamic_cast<CTxShapeFileDialog&>(dialog);
            files.m_nFilterIndex = files.m_handler.m_nStepFilter; // the user picks STEP files
            files.m_paths = {job_.file(L"head.stp")};
            return INT_PTR(IDOK);
        });
        editor.FormClicked(CIndexheadShape::kBrowse1);
        EXPECT_EQ(editor.Control(CIndexheadShape::kFile1).text, job_.file(L"head.stp"));
        EXPECT_EQ(editor.m_nKind, 64);
        editor.FormClicked(CIndexheadShape::kCancel);
    });
}

// The user sets no angle: a box stored from the dialog keeps the angle it came with.
TEST_F(Indexhead, ABoxKeepsItsAngle)
{
    for (double angle : {0.0, 45.0, 30.0}) {
        SCOPED_TRACE(angle);
        tagGUIPackParams box{};
        box.ints[0] = 9;
        box.ints[1] = 0x10000002;
        const double values[] = {10, 20, 30, 0, 0, 0, 90, 180, 0, 0, angle};
        std::copy(std::begin(values), std::end(values), box.dbls);
        playEditor<CIndexheadShape>(565, [&](CIndexheadShape& editor) {
            EXPECT_EQ(editor.Control(CIndexheadShape::kAngle).selection, angle == 45.0 ? 1 : 0);
            editor.FormClicked(CIndexheadShape::kOk);
        });
        CIndexheadShape dialog(0, false, nullptr, false);
        dialog.SetShapeParams(box);
        dialog.DoModal();
        tagGUIPackParams stored{};
        ASSERT_EQ(guiGetAttachParams(0, 9, &stored), 0);
        EXPECT_DOUBLE_EQ(stored.dbls[10], angle);
    }
}

// A head from a shape file is not stored without its file.
TEST_F(Indexhead, AHeadFromAFileNeedsTheFile)
{
    newFromButton(2317, [&](CIndexheadShape& editor) {
        EXPECT_TRUE(editor.Control(CIndexheadShape::kFile1).enabled);
        EXPECT_FALSE(editor.Control(CIndexheadShape::kFile2).enabled);
        type(editor, CIndexheadShape::kNumber, L"3");
        editor.FormClicked(CIndexheadShape::kOk);
        editor.FormClicked(CIndexheadShape::kCancel);
    });
    EXPECT_EQ(messageTexts(kTextNeedsFile).size(), 1u);
    EXPECT_EQ(guiExistAttachlist(0, 3), 0);
}

// The number field takes three characters: 1234 typed is stored as head 123.
TEST_F(Indexhead, TheNumberTakesThreeCharacters)
{
    newFromButton(2315, [&](CIndexheadShape& editor) {
        type(editor, CIndexheadShape::kNumber, L"1234");
        EXPECT_EQ(editor.Control(CIndexheadShape::kNumber).text, L"123");
        editor.FormClicked(CIndexheadShape::kOk);
        editor.FormClicked(CIndexheadShape::kCancel);
    });
    EXPECT_EQ(guiExistAttachlist(0, 123), -1);
    EXPECT_TRUE(messageTexts(40028).empty()) << "no number out of range";
}

// The head's X offset changed in the dialog opened from its list row: the next run mounts
// the head with the changed value.
TEST_F(Indexhead, TheNextRunMountsTheChangedHead)
{
    std::string mch = readBytes(job_.file(L"job.mch"));
    mch += "\nCHANGE_INDEXHEAD  M60  IDX0\n";
    writeBytes(job_.file(L"head.mch"), mch);
    ASSERT_EQ(guiFileOpenMch(job_.file(L"head.mch").c_str()), 0);
    writeBytes(job_.file(L"head.idx"), "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    ASSERT_EQ(guiLoadIdxFile(job_.file(L"head.idx").c_str()), 0);
    writeBytes(job_.file(L"head.nc"), "O1\nG90G00X0Y0Z100\nT1M06\nM60\nG00X10Y0Z100\nM30\n");
    // what the run mounted: the tool, the head and the head's first three values
    struct Mounted {
        long tool = 0, head = -1;
        double values[3] = {};
    };
    const auto mountedByRun = [this] {
        EXPECT_GE(guiFileOpenNc(0, 0, job_.file(L"head.nc").c_str()), 0);
        treset_sw(0);
        for (int i = 0; i < 4; ++i)
            contexec();
        Mounted m;
        guiSaveCurStationID(0, &m.tool, &m.head, m.values);
        return m;
    };
    const Mounted before = mountedByRun();
    ASSERT_EQ(before.head, 0);
    const int toolsModified = frame_.m_nToolDataModified;
    EXPECT_DOUBLE_EQ(before.values[0], 100.0);

    openToolSetting([&](CToolSetting& dialog) {
        int row = -1;
        for (int r = 0; const tagToolViewItem* item = dialog.RowItem(r); ++r)
            if (item->number == 0 && (item->flags & kViewAttachments))
                row = r;
        ASSERT_GE(row, 0);
        playEditor<CIndexheadShape>(565, [](CIndexheadShape& editor) {
            EXPECT_EQ(cellText(editor, 0, 0), L"IX");
            EXPECT_EQ(cellText(editor, 0, 1), L"100.0");
            typeValue(editor, 0, L"120");
            editor.FormClicked(CIndexheadShape::kOk);
        });
        dialog.List(CToolSetting::kList).DoubleClick(row);
    });
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetAttachParams(0, 0, &block), 0);
    EXPECT_DOUBLE_EQ(block.dbls[0], 120.0);
    EXPECT_TRUE(frame_.m_bIndexHeadsModified) << "the change is offered for saving in the index-head file";
    EXPECT_EQ(frame_.m_nToolDataModified, toolsModified) << "the tool file does not hold attachments";
    const Mounted after = mountedByRun();
    EXPECT_EQ(after.tool, 1);
    EXPECT_EQ(after.head, 0);
    EXPECT_DOUBLE_EQ(after.values[0], 120.0);
    EXPECT_DOUBLE_EQ(after.values[2], 50.0);
}

// Deleting the attachments from the tool setting changes the index-head data, which are then
// offered for saving; the tool file's question is for the tools deleted with them.
TEST_F(Indexhead, DeletedAttachmentsAreOfferedForSavingInTheIndexHeadFile)
{
    writeBytes(job_.file(L"head.idx"), "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    ASSERT_EQ(guiLoadIdxFile(job_.file(L"head.idx").c_str()), 0);
    frame_.m_bIndexHeadsModified = FALSE;
    boxes_.answers[40063] = IDYES;
    openToolSetting([](CToolSetting& dialog) { dialog.FormClicked(CToolSetting::kDeleteAll); });
    EXPECT_NE(guiSetNextAttachlistItem(0, 1, 0), 0) << "the list is empty";
    EXPECT_TRUE(frame_.m_bIndexHeadsModified);
}

// The kind pages' attachment buttons show their kinds, and the library menu's third entry
// opens the attachment library, whose entry starts a new head of the channel.
TEST_F(Indexhead, TheLibrarysHeadStartsANewHeadOfTheChannel)
{
    openToolSetting([&](CToolSetting& dialog) {
        EXPECT_EQ(dialog.Control(2315).text, L"Index head C");
        EXPECT_EQ(dialog.Control(2319).text, L"Universal head D-BC");
        EXPECT_EQ(dialog.Control(2494).text, L"Turning attachment CYL");
        tagGUIPackParams entry{};
        entry.ints[1] = 2;
        std::wcsncpy(entry.texts[0], L"head of the library", kGuiTextChars);
        const double values[] = {40, 40, 30, 20, 90, 45};
        for (size_t i = 0; i < std::size(values); ++i)
            entry.dbls[i] = values[i];
        const long id = guiGetToolLibListEmptyID(3);
        ASSERT_GE(id, 0);
        ASSERT_EQ(guiAddToolLibList(3, id, &entry, nullptr, 0), 0);
        boxes_.AddResponder(CToolSettingLib::IDD, [&](CDialogEx& shown) {
            playEditor<CIndexheadShape>(565, [](CIndexheadShape& editor) {
                EXPECT_EQ(editor.Control(CIndexheadShape::kName).text, L"head of the library");
                type(editor, CIndexheadShape::kNumber, L"7");
                editor.FormClicked(CIndexheadShape::kOk);
                editor.FormClicked(CIndexheadShape::kCancel);
            });
            dynamic_cast<CToolSettingLib&>(shown).List(CToolSettingLib::kList).DoubleClick(0);
            return IDOK;
        });
        dialog.OnMenu(CToolSettingTabMill::kLibraryMenu, CToolSettingTabMill::kLibraryAttachments);
    });
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetAttachParams(0, 7, &block), 0);
    EXPECT_EQ(block.ints[1], 2);
    EXPECT_DOUBLE_EQ(block.dbls[4], 90.0);
}

// A head copied into the attachment library from its dialog: closing the tool setting asks
// to save the attachment library.
TEST_F(Indexhead, ACopyIntoTheLibraryIsAskedAboutOnClosing)
{
    boxes_.answers[40104] = IDNO;
    bool stored = false;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CIndexheadShape>(565, [](CIndexheadShape& editor) {
            editor.FormClicked(CIndexheadShape::kToLibrary);
            editor.FormClicked(CIndexheadShape::kCancel);
        });
        dialog.FormClicked(2315);
        tagGUIPackParams entry{};
        stored = guiGetToolLibList(3, 1, &entry, nullptr) == 0;
        dialog.OnOK();
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(messageTexts(40104).size(), 1u);
}

} // namespace
