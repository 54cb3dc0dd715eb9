// The process settings sheet on the example job: axis positions typed as expressions, the
// rotary tables' centres only where the settings allow them, the work coordinates through
// the channel's list; OK writes the changed pages, Cancel nothing, and the work coordinates
// come back with the saved project.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/main_frame.h"
#include "gui_axis_settings.h"
#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "plat_text.h"
#include "shell/app/work_setup_fixture.h"
#include "workdlg/process_setting_sheet.h"

namespace {

class ProcessSettings : public WorkSetUp {
protected:
    // The sheet opened from its command and answered by `answer`, then ended with OK or Cancel.
    void openSheet(std::function<void(CProcessSettingPropSheet&)> answer, bool ok = true)
    {
        boxes_.AddResponder(CProcessSettingPropSheet::IDD, [answer, ok](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<CProcessSettingPropSheet&>(dialog);
            answer(sheet);
            ok ? sheet.OnOK() : sheet.OnCancel();
            return ok ? IDOK : IDCANCEL;
        });
        frame_.SendMessage(WM_COMMAND, ID_PROCESS_SETTINGS);
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    }
    static void typeInto(CTxListCtrlEx& list, int row, int column, const std::wstring& text)
    {
        ASSERT_TRUE(list.BeginEditCell(row, column));
        TxListEditorState* editor = list.OpenEditor(TxListEditor::Text);
        ASSERT_NE(editor, nullptr);
        editor->text = text;
        list.EndEdit(TxListEditor::Text, false, 13);
    }
    static tagGUIPackParams axisSetting(long axis)
    {
        tagGUIPackParams block{};
        EXPECT_EQ(guiGetAxisPosSetting(axis, &block), 0);
        return block;
    }
    static double offsetX(long entry)
    {
        tagGUIPackParams block{};
        block.ints[0] = 110;
        block.texts[0][0] = L'X';
        EXPECT_EQ(guiGetWorkCoordData(0, entry, &block), 0);
        return block.dbls[0];
    }
};

TEST_F(ProcessSettings, AxisCellsTakeExpressionsAndReachTheEngineOnlyWithOk)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
        double stored;
    };
    const Case cases[] = {{L"10+5", L"15.0", 15.0}, {L"12.345678", L"12.3457", 12.3457}, {L"not a number", L"0.0", 0.0}, {L"-2.5mm", L"-2.5", -2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platToUtf8(c.typed));
        for (bool ok : {false, true}) {
            guiSetInitialToolFromM(0);
            const double before = axisSetting(0).dbls[1];
            openSheet(
                [&](CProcessSettingPropSheet& sheet) {
                    CProcessAxisSetting& page = sheet.m_axisPage;
                    ASSERT_GT(page.RowCount(), 2);
                    EXPECT_EQ(page.Cell(0, 0), L"X (1)");
                    typeInto(page.List(), 0, 2, c.typed); // reference point 1 of X
                    EXPECT_EQ(page.Cell(0, 2), c.shown);
                    page.FormClicked(CProcessAxisSetting::kInitialToolFromM);
                },
                ok);
            EXPECT_DOUBLE_EQ(axisSetting(0).dbls[1], ok ? c.stored : before) << (ok ? "OK" : "Cancel");
            EXPECT_EQ(guiGetInitialToolFromM(), ok ? 1 : 0);
        }
    }
    // Clear sets every value of the chosen axis to 0.
    openSheet([](CProcessSettingPropSheet& sheet) {
        CProcessAxisSetting& page = sheet.m_axisPage;
        typeInto(page.List(), 1, 1, L"7");
        page.List().SelectItem(0);
        page.OnButton(CProcessAxisSetting::kClear);
    });
    EXPECT_EQ(axisSetting(0).dbls[1], 0.0);
    EXPECT_EQ(axisSetting(1).dbls[0], 7.0);
}

// Without "ProcessTableSetting" in the settings the centres are shown and cannot be typed;
// with it a typed centre reaches the engine in the block's order.
TEST_F(ProcessSettings, TheTableCentresAreTakenOnlyWhereTheSettingsAllowIt)
{
    tagGUIPackParams centres{};
    centres.dbls[6] = 1.5; // the A table's X
    guiSetAxisCenter(&centres);
    openSheet([](CProcessSettingPropSheet& sheet) {
        CProcessTableSetting& page = sheet.m_tablePage;
        EXPECT_EQ(page.m_texts[6], L"1.5");
        EXPECT_FALSE(page.Control(CProcessTableSetting::kFirstEdit + 6).enabled);
        page.FormTyped(CProcessTableSetting::kFirstEdit + 6, L"99");
        EXPECT_FALSE(page.IsModified());
    });
    tagGUIPackParams read{};
    guiGetAxisCenter(&read);
    EXPECT_EQ(read.dbls[6], 1.5);

    boxes_.AddResponder(CProcessSettingPropSheet::IDD, [](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<CProcessSettingPropSheet&>(dialog);
        sheet.m_tablePage.FormTyped(CProcessTableSetting::kFirstEdit + 2, L"-40.25"); // the B table's X
        sheet.OnOK();
        return IDOK;
    });
    CProcessSettingPropSheet editable(0, true, {}, &frame_);
    EXPECT_EQ(editable.DoModal(), IDOK);
    read = {};
    guiGetAxisCenter(&read);
    EXPECT_EQ(read.dbls[2], -40.25);
    EXPECT_EQ(read.dbls[6], 1.5) << "the other centres are written back as shown";
}

// The list's edits reach the engine with the sheet's OK only; the saved project carries
// them to the next opening.
TEST_F(ProcessSettings, WorkCoordinatesEditedInTheSheetComeBackWithTheSavedProject)
{
    const long g54 = guiGetWorkCoordIndex(L"G54");
    ASSERT_GE(g54, 0);
    const double before = offsetX(g54);
    boxes_.AddResponder(
        CProcessCoord::IDD,
        [](CDialogEx& dialog) {
            auto& list = dynamic_cast<CProcessCoord&>(dialog);
            for (int row = 0; row < list.RowCount(); ++row)
                if (list.RowName(row) == L"G54")
                    list.EditCell(row, 0, L"-12.5");
            list.OnOK();
            return IDOK;
        },
        TxResponderLife::Standing);
    for (bool ok : {false, true}) {
        openSheet(
            [](CProcessSettingPropSheet& sheet) {
                EXPECT_EQ(sheet.m_coordPage.Channel(), 0);
                sheet.m_coordPage.OnButton(CProcessCoordSetting::kEdit);
                EXPECT_TRUE(sheet.m_coordPage.IsModified());
            },
            ok);
        EXPECT_DOUBLE_EQ(offsetX(g54), ok ? -12.5 : before) << (ok ? "OK" : "Cancel");
    }

    answers_ = {job_.file(L"saved.prjx")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
    waitForJobEnd();
    // A copy is opened: opening a project first saves the open one.
    std::filesystem::copy_file(platToUtf8(job_.file(L"saved.prjx")), platToUtf8(job_.file(L"again.prjx")));
    tagGUIPackParams zero{};
    zero.ints[0] = 110;
    zero.texts[0][0] = L'X';
    ASSERT_EQ(guiSetWorkCoordData(0, g54, &zero), 0);
    answers_ = {job_.file(L"again.prjx")};
    frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
    waitForJobEnd();
    pump();
    ASSERT_EQ(app_.m_strProjectFile, job_.file(L"again.prjx"));
    EXPECT_DOUBLE_EQ(offsetX(g54), -12.5);
}

} // namespace
