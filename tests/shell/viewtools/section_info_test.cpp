// The section dialog over the engine's kept section values: the kind chosen at opening, the
// controls each kind uses, the browse kind, a line of no length refused, and a calculation
// that keeps the dialog open with the values stored for the next opening.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "gui_engine.h"
#include "gui_section.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "support/scratch_folder.h"
#include "viewtools/section_info_dlg.h"

namespace {

using S = CSectionInfo;

class SectionInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        AfxSetBackend(&boxes_);
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring&) { ADD_FAILURE() << "an unscripted box"; });
        services_.chooseSavePath = [this](CWnd*, int kind, const std::wstring&) {
            browsedKind_ = kind;
            return std::wstring(L"/tmp/chosen.txt");
        };
    }
    void TearDown() override
    {
        AfxSetBackend(nullptr);
        guiTermSectionInfo();
        guiTermDll();
    }
    static void storeKind(int32_t kind)
    {
        auto p = std::make_unique<tagGUIPackParams>();
        guiGetSectionInfo(p.get());
        p->ints[0] = kind;
        guiSetSectionInfo(p.get());
    }

    const TempFolder scratch_{"section-info-"};
    HeadlessBackend boxes_;
    TxViewToolServices services_;
    int browsedKind_ = -1;
};

TEST_F(SectionInfo, EachKindEnablesTheFieldsItUses)
{
    storeKind(9);
    S dialog(services_);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.SelectedKind(), S::kMessages) << "a stored kind outside the list opens with the first";
    EXPECT_TRUE(dialog.Control(S::kLineFeed).readOnly);
    struct Case {
        int item;
        bool step, texts, file;
        int browseKind;
    };
    for (const Case c : {Case{0, true, true, false, -1}, Case{1, true, true, true, S::kTextFileKind},
                         Case{2, true, true, true, S::kTextFileKind}, Case{3, false, false, false, -1},
                         Case{4, true, false, true, S::kIgesFileKind}}) {
        dialog.FormSelected(S::kKind, c.item);
        EXPECT_EQ(dialog.Control(S::kStep).enabled, c.step) << c.item;
        EXPECT_EQ(dialog.Control(S::kName).enabled, c.texts) << c.item;
        EXPECT_EQ(dialog.Control(S::kLineEnd).enabled, c.texts) << c.item;
        EXPECT_EQ(dialog.Control(S::kFile).enabled, c.file) << c.item;
        browsedKind_ = -1;
        dialog.FormClicked(S::kFile);
        EXPECT_EQ(browsedKind_, c.browseKind) << c.item;
    }
}

TEST_F(SectionInfo, ALineOfNoLengthIsRefusedAndNothingIsSent)
{
    storeKind(S::kNewText);
    S dialog(services_);
    dialog.OnInitDialog();
    dialog.FormSelected(S::kKind, 0);
    for (UINT id : {S::kStartX, S::kEndX})
        dialog.FormTyped(id, L"3");
    for (UINT id : {S::kStartY, S::kEndY})
        dialog.FormTyped(id, L"4");
    boxes_.ScriptBox(S::kTextSamePoints, IDOK);
    dialog.OnOK();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u) << "the refusal was shown";
    EXPECT_FALSE(dialog.IsEnded());
    auto p = std::make_unique<tagGUIPackParams>();
    guiGetSectionInfo(p.get());
    EXPECT_EQ(p->ints[0], S::kNewText) << "the engine keeps what it had";
}

// Without a grid stock the calculation fails: the errors are shown, the dialog stays open
// and the values it sent are what the next opening shows.
TEST_F(SectionInfo, TheValuesAreStoredBeforeTheCalculationRuns)
{
    int errors = 0;
    services_.showErrors = [&errors] { ++errors; };
    {
        S dialog(services_);
        dialog.OnInitDialog();
        dialog.FormTyped(S::kStartX, L"0");
        dialog.FormTyped(S::kStartY, L"0");
        dialog.FormTyped(S::kEndX, L"0");
        dialog.FormTyped(S::kEndY, L"5");
        dialog.FormTyped(S::kStep, L"two");
        dialog.OnOK();
        EXPECT_LT(dialog.Result(), 0);
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(dialog.IsEnded());
    }
    S again(services_);
    again.OnInitDialog();
    EXPECT_EQ(TxLeadingNumber(again.Control(S::kEndY).text), 5);
    EXPECT_EQ(again.Control(S::kStep).text, L"0") << "no number reads 0";
}

} // namespace
