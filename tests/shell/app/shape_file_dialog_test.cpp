// The STEP tessellation: its presets and the limits its OK holds, and the shape file dialog's
// Tessellation button, which reaches the engine only for a STEP file that exists and only
// when the user confirms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "filedlg/shape_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_engine.h"
#include "plat_text.h"
#include "tx_progress.h"
#include "gui_work_views.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "support/stl_box.h"
#include "workdlg/select_shape.h"
#include "workdlg/setup_format.h"
#include "workdlg/shape_file_option.h"
#include "workdlg/wrkjig_shape_dlg.h"
#include "tx_math.h"
#include "txl_cwj.h"

namespace {

// Ids of the message boxes, matched against what boxes_.shown has recorded. The first two come
// from the tessellation dialog's OK, the other three from the Tessellation button.
constexpr UINT kNegative = 40111, kAngleTooLarge = 40112, kNotStep = 40110, kNoName = 31202, kMissing = 31203;
// Kinds handed to the shape file dialog: 33 lists STEP and STL and brings the Tessellation button,
// 8 brings no button.
constexpr int kStlOrStep = 33, kStlOnly = 8;

// A STEP file the converter can read. Tests that need a suggested deflection above 0 must use it;
// the /nonexistent paths get a suggestion of 0.
std::wstring stepFile() { return platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step"); }

// The engine holds one set of STEP parameters for the whole process, so the fixture clears it
// before and after each test; otherwise a tolerance stored by one test would show up in the next.
class ShapeFileOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on the dialogs and message boxes go to boxes_, which answers them by script
        // and records the boxes shown.
        AfxSetBackend(&boxes_);
        guiSetOCCSTEPParam(0, 0, L"");
    }
    void TearDown() override
    {
        guiSetOCCSTEPParam(0, 0, L"");
        // The backend is a pointer to a member, so it has to be taken out before the fixture is
        // destroyed.
        AfxSetBackend(nullptr);
    }
    // The tessellation dialog on the file, answered by `answer`; the dialog's result.
    INT_PTR runOptions(CShapeFileOption& dialog, std::function<void(CShapeFileOption&)> answer)
    {
        // The responder is only stored here and runs inside DoModal below; it holds its own copy
        // of `answer`.
        boxes_.AddResponder(CShapeFileOption::IDD, [answer](CDialogEx& shown) {
            auto& options = dynamic_cast<CShapeFileOption&>(shown);
            answer(options);
            // Only a dialog that has ended gives its own result. An OK that was refused leaves it
            // open and comes back as IDCANCEL, the same as an answer that never pressed OK.
            return options.IsEnded() ? options.m_nModalResult : INT_PTR(IDCANCEL);
        });
        return dialog.DoModal();
    }
    RecordingBoxes boxes_;
};

TEST_F(ShapeFileOptions, ThePresetsShowTheConvertersSuggestionAndTheUsersOwnStartsFromTheLastOne)
{
    CShapeFileOption dialog(stepFile());
    std::wstring standard[2], fine[2], back[2], user[2];
    bool readOnlyAtFirst = false, editableForUser = false;
    runOptions(dialog, [&](CShapeFileOption& d) {
        // Copies both field texts as they stand at that moment, so each preset can be compared
        // after the dialog has closed.
        const auto take = [&d](std::wstring (&into)[2]) {
            into[0] = d.Control(CShapeFileOption::kDeflection).text;
            into[1] = d.Control(CShapeFileOption::kAngle).text;
        };
        take(standard);
        readOnlyAtFirst = d.Control(CShapeFileOption::kDeflection).readOnly && d.Control(CShapeFileOption::kAngle).readOnly &&
                          d.Control(CShapeFileOption::kDefault).checked;
        d.FormClicked(CShapeFileOption::kFine);
        take(fine);
        d.FormClicked(CShapeFileOption::kDefault);
        take(back);
        // Fine is chosen again before User so that the start values tell the two presets apart:
        // User must then show half the suggestion and 5.0000, where the default would give the
        // full one and 15.0000.
        d.FormClicked(CShapeFileOption::kFine);
        d.FormClicked(CShapeFileOption::kUser);
        take(user);
        editableForUser = !d.Control(CShapeFileOption::kDeflection).readOnly && !d.Control(CShapeFileOption::kAngle).readOnly;
    });
    // Must hold before the texts are compared: with a suggestion of 0 both presets would show
    // 0.0000 and the halving would prove nothing.
    ASSERT_GT(dialog.m_dDefaultDeflection, 0) << "the converter suggests a deflection for a readable STEP file";
    // Four decimals, the form in which the dialog's fields show their numbers; the comparison is
    // on text.
    const auto text = [](double value) {
        wchar_t out[32];
        std::swprintf(out, 32, L"%.4f", value);
        return std::wstring(out);
    };
    EXPECT_TRUE(readOnlyAtFirst);
    EXPECT_EQ(standard[0], text(dialog.m_dDefaultDeflection));
    EXPECT_EQ(standard[1], L"15.0000");
    EXPECT_EQ(fine[0], text(dialog.m_dDefaultDeflection * 0.5));
    EXPECT_EQ(fine[1], L"5.0000");
    EXPECT_EQ(back[0], standard[0]);
    EXPECT_EQ(back[1], standard[1]);
    EXPECT_EQ(user[0], fine[0]) << "the user's own starts from the preset last shown";
    EXPECT_EQ(user[1], fine[1]);
    EXPECT_TRUE(editableForUser);
}

TEST_F(ShapeFileOptions, NoSuggestionForAnUnreadableFileLeavesZero)
{
    // Without a readable file the suggestion stays 0, and Fine shows half of it, 0.0000, with no
    // error raised.
    CShapeFileOption dialog(L"/nonexistent/part.step");
    std::wstring fine;
    runOptions(dialog, [&](CShapeFileOption& d) {
        d.FormClicked(CShapeFileOption::kFine);
        fine = d.Control(CShapeFileOption::kDeflection).text;
    });
    EXPECT_EQ(fine, L"0.0000");
}

TEST_F(ShapeFileOptions, OkHoldsTheDistanceAndTheAngleWithinTheirLimits)
{
    // Both limits are inclusive: a distance or angle of 0 passes, and so does an angle of exactly
    // 30 degrees, while 30.0001 is refused.
    const struct {
        const wchar_t* deflection;
        const wchar_t* angle;
        UINT refusedWith; // 0: accepted
    } cases[] = {
        {L"0", L"0", 0},
        {L"0.05", L"30", 0},
        {L"0.05", L"30.0001", kAngleTooLarge},
        {L"0.05", L"-1", kNegative},
        {L"-0.01", L"45", kNegative}, // a negative value is named before a large angle
        {L"abc", L"10", 0},           // no number reads as 0
        {L"0.1/4", L"10", 0},         // an expression is worked out
    };
    for (const auto& c : cases) {
        // The record of boxes runs on across dialogs; emptied here, it holds just this row's
        // refusal when it is compared below.
        boxes_.shown.clear();
        CShapeFileOption dialog(L"/nonexistent/part.step");
        const INT_PTR result = runOptions(dialog, [&](CShapeFileOption& d) {
            // The fields are read-only under the presets, so User has to be chosen before anything
            // is typed.
            d.FormClicked(CShapeFileOption::kUser);
            d.FormTyped(CShapeFileOption::kDeflection, c.deflection);
            d.FormTyped(CShapeFileOption::kAngle, c.angle);
            d.OnOK();
        });
        const std::string name = platToUtf8(std::wstring(c.deflection) + L" / " + c.angle);
        if (c.refusedWith == 0) {
            EXPECT_EQ(result, IDOK) << name;
            EXPECT_TRUE(boxes_.shown.empty()) << name;
        } else {
            EXPECT_EQ(result, IDCANCEL) << name << ": the dialog stays open";
            EXPECT_EQ(boxes_.shown, std::vector<UINT>{c.refusedWith}) << name;
        }
    }
    // The rows above look at the result and the boxes alone; this run checks the numbers an
    // accepted OK leaves in the dialog. 0.1/4 becomes 0.025 and 18 degrees becomes pi/10.
    CShapeFileOption dialog(L"/nonexistent/part.step");
    runOptions(dialog, [](CShapeFileOption& d) {
        d.FormClicked(CShapeFileOption::kUser);
        d.FormTyped(CShapeFileOption::kDeflection, L"0.1/4");
        d.FormTyped(CShapeFileOption::kAngle, L"18");
        d.OnOK();
    });
    EXPECT_DOUBLE_EQ(dialog.m_dDeflection, 0.025);
    EXPECT_NEAR(dialog.m_dAngle, kPi / 10, 1e-12) << "the angle is handed on in radians";
}

// The shape file dialog pressed once with the choice as given; the tessellation dialog, when
// it opens, is answered by `answer`.
struct Press {
    int filter; // 1-based, as shown
    std::wstring path;
};

class ShapeFileDialog : public ShapeFileOptions {
protected:
    // Returns whether the tessellation dialog opened. The file dialog's answer presses the button,
    // and that press may open the tessellation dialog inside it, so both responders are in place
    // before DoModal.
    bool press(int kind, const Press& choice, std::function<void(CShapeFileOption&)> answer = {})
    {
        bool optionsOpened = false;
        boxes_.AddResponder(CShapeFileOption::IDD, [&](CDialogEx& shown) {
            optionsOpened = true;
            auto& options = dynamic_cast<CShapeFileOption&>(shown);
            // With no `answer` the tessellation dialog is left unended and counts as cancelled.
            if (answer)
                answer(options);
            return options.IsEnded() ? options.m_nModalResult : INT_PTR(IDCANCEL);
        });
        boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
            dynamic_cast<CFileDialog&>(shown).ButtonClicked(CTxShapeFileDialog::kOptions, choice.path, choice.filter);
            // The file dialog itself is cancelled every time, so whatever reaches the engine came
            // from the button and not from choosing a file.
            return INT_PTR(IDCANCEL);
        });
        CTxShapeFileDialog dialog(nullptr, kind);
        EXPECT_TRUE(dialog.OffersStep());
        dialog.DoModal();
        return optionsOpened;
    }
};

TEST_F(ShapeFileDialog, TheTessellationButtonIsOfferedOnlyWhereStepFilesAre)
{
    CTxShapeFileDialog stl(nullptr, kStlOnly);
    EXPECT_FALSE(stl.OffersStep());
    EXPECT_TRUE(stl.m_buttons.empty());
    CTxShapeFileDialog step(nullptr, kStlOrStep);
    // Stops the test here if there is no button, since the next lines index the first one.
    ASSERT_EQ(step.m_buttons.size(), 1u);
    EXPECT_EQ(step.m_buttons[0].id, CTxShapeFileDialog::kOptions);
    EXPECT_FALSE(step.m_buttons[0].text.empty());
    // Filters count from 1. With STEP at 1 and STL preselected at 2, the user has to switch the
    // filter before the button accepts a file.
    EXPECT_EQ(step.m_handler.m_nStepFilter, 1) << "the STL view's dialog lists STEP first, then STL";
    EXPECT_EQ(step.m_nFilterIndex, 2) << "STL preselected";
}

TEST_F(ShapeFileDialog, TheButtonRefusesAnotherFilterNoNameAndAMissingFile)
{
    // Each row breaks one condition only: the first names a STEP file that exists but under the
    // STL filter, the second has no name, the third has the right filter and a missing file.
    const struct {
        Press choice;
        UINT refusedWith;
    } cases[] = {
        {{2, stepFile()}, kNotStep},
        {{1, L""}, kNoName},
        {{1, L"/nonexistent/part.step"}, kMissing},
    };
    for (const auto& c : cases) {
        boxes_.shown.clear();
        EXPECT_FALSE(press(kStlOrStep, c.choice)) << c.refusedWith;
        EXPECT_EQ(boxes_.shown, std::vector<UINT>{c.refusedWith});
    }
    // Starting from -1, a deflection of 0 afterwards shows that the engine was really asked and
    // had nothing stored.
    double deflection = -1, angle = -1;
    wchar_t path[256] = {};
    guiGetOCCSTEPParam(&deflection, &angle, path);
    EXPECT_EQ(deflection, 0);
    EXPECT_EQ(std::wstring(path), L"");
}

TEST_F(ShapeFileDialog, ConfirmedTolerancesReachTheEngineWithTheFileAndCancelledOnesDoNot)
{
    // Choosing a preset without pressing OK counts as cancelled, although the fields already hold
    // usable numbers.
    EXPECT_TRUE(press(kStlOrStep, {1, stepFile()}, [](CShapeFileOption& d) { d.FormClicked(CShapeFileOption::kDefault); }));
    double deflection = -1, angle = -1;
    wchar_t path[256] = {};
    guiGetOCCSTEPParam(&deflection, &angle, path);
    EXPECT_EQ(deflection, 0) << "cancelled: nothing stored";

    // Taken while the tessellation dialog is open, because the button's handling creates that
    // dialog and the test has no object of its own to ask later.
    double suggested = 0;
    EXPECT_TRUE(press(kStlOrStep, {1, stepFile()}, [&](CShapeFileOption& d) {
        suggested = d.m_dDefaultDeflection;
        d.FormClicked(CShapeFileOption::kFine);
        d.OnOK();
    }));
    guiGetOCCSTEPParam(&deflection, &angle, path);
    // The tolerance leaves room for a number that passed through a field of four decimals, where
    // rounding can shift it by up to 0.00005. The angle, 5 degrees, is a whole number in its field
    // and is held much closer.
    EXPECT_NEAR(deflection, suggested * 0.5, 1e-4);
    EXPECT_NEAR(angle, 5.0 * kPi / 180, 1e-9);
    EXPECT_EQ(std::wstring(path), stepFile());
}

// An attachment's shape file: a tessellation set in the dialog stays with the engine only
// when its file is the one chosen; set for A and B chosen, or the dialog cancelled, the
// engine's values are cleared.
TEST_F(ShapeFileDialog, AnAttachmentKeepsTheTessellationOnlyForTheChosenFile)
{
    const std::wstring other = L"/elsewhere/b.step";
    // The third row chooses the very file the tessellation was set for and still expects it
    // cleared: the dialog's result counts as well as the path.
    const struct {
        const char* name;
        std::wstring chosen;
        INT_PTR result;
        bool kept;
    } cases[] = {{"the file set is chosen", stepFile(), IDOK, true},
                 {"another file is chosen", other, IDOK, false},
                 {"cancelled", stepFile(), IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row leaves its values with the engine on purpose, so each row starts from
        // cleared ones.
        guiSetOCCSTEPParam(0, 0, L"");
        boxes_.AddResponder(CShapeFileOption::IDD, [](CDialogEx& shown) {
            auto& options = dynamic_cast<CShapeFileOption&>(shown);
            options.FormClicked(CShapeFileOption::kFine);
            options.OnOK();
            return options.IsEnded() ? options.m_nModalResult : INT_PTR(IDCANCEL);
        });
        boxes_.AddResponder(kTxFileDialogTemplate, [&c](CDialogEx& shown) {
            auto& chooser = dynamic_cast<CTxShapeFileDialog&>(shown);
            // The tessellation is set for stepFile() in every row; only afterwards does the next
            // line put the row's own choice in place, as a user would who changes his mind.
            chooser.ButtonClicked(CTxShapeFileDialog::kOptions, stepFile(), chooser.m_handler.m_nStepFilter);
            chooser.m_paths = {c.chosen};
            return c.result;
        });
        TxChooseAttachmentShapeFile(nullptr, kStlOrStep, L"");
        double deflection = -1, angle = -1;
        wchar_t path[256] = {};
        guiGetOCCSTEPParam(&deflection, &angle, path);
        // Path and deflection go together: both are kept or both are cleared.
        EXPECT_EQ(std::wstring(path), c.kept ? stepFile() : L"");
        EXPECT_EQ(deflection > 0, c.kept);
    }
}

// The set-up's shape dialog browses for its shape file through the shape file dialog: a STEP
// shape takes the tessellation set for the chosen file, which the engine then builds with.
class SetUpShapeFile : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        guiSetOCCSTEPParam(0, 0, L"");
    }
    // What one pass through the dialogs showed. A fileKind still at -1 means the file dialog never
    // opened.
    struct Browsed {
        int fileKind = -1;
        size_t buttons = 0;
        tagGUIPackParams block{};
        bool previewFailed = true;
        int progressShown = 0; // the shape file is read behind a progress dialog
    };
    // Plays a whole visit: the set-up's shape dialog opens, the kind is clicked, its file button
    // opens the file dialog, and the Tessellation button there opens the tessellation dialog. Each
    // dialog runs inside the one before, so every responder is registered before RunModal starts.
    Browsed browse(UINT kindButton, const std::wstring& file, std::function<void(CShapeFileOption&)> tessellation)
    {
        Browsed seen;
        boxes_.AddResponder(CShapeFileOption::IDD, [tessellation](CDialogEx& shown) {
            auto& options = dynamic_cast<CShapeFileOption&>(shown);
            tessellation(options);
            return options.IsEnded() ? options.m_nModalResult : INT_PTR(IDCANCEL);
        });
        boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
            auto& chooser = dynamic_cast<CTxFileDialog&>(shown);
            seen.fileKind = chooser.m_nKind;
            seen.buttons = chooser.m_buttons.size();
            // For STL there is no button to press, and the tessellation answer must then never
            // run.
            if (!chooser.m_buttons.empty())
                chooser.ButtonClicked(CTxShapeFileDialog::kOptions, file, 1);
            chooser.m_paths = {file};
            return INT_PTR(IDOK);
        });
        boxes_.AddResponder(IDD_TX_PROGRESS, [&seen](CDialogEx&) {
            ++seen.progressShown;
            return INT_PTR(IDOK);
        });
        boxes_.AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx& shown) {
            auto& shape = dynamic_cast<CSetWrkJigShape&>(shown);
            shape.FormClicked(kindButton);
            shape.FormClicked(CSetWrkJigShape::kFile);
            // The block and the preview state are read while the dialog is still open, since it is
            // then cancelled and hands nothing back through RunModal.
            shape.Chooser().StoreShapeParams(seen.block);
            seen.previewFailed = shape.PreviewFailed();
            return INT_PTR(IDCANCEL);
        });
        CSetWrkJigShape form;
        // Offered before the dialog runs; the same code is expected in ints[0] once the STEP kind
        // has been chosen.
        form.Chooser().OfferKind(13440);
        tagGUIPackParams block{};
        form.RunModal(1, false, &block);
        return seen;
    }
};

TEST_F(SetUpShapeFile, AStepShapeTakesTheTessellationSetForItsFileAndIsBuiltWithIt)
{
    constexpr UINT kStepButton = 1468, kStlButton = 1463;
    double suggested = 0;
    const Browsed step = browse(kStepButton, stepFile(), [&](CShapeFileOption& d) {
        suggested = d.m_dDefaultDeflection;
        d.FormClicked(CShapeFileOption::kFine);
        d.OnOK();
    });
    EXPECT_EQ(step.fileKind, 32);
    EXPECT_EQ(step.buttons, 1u);
    EXPECT_EQ(step.block.ints[0], 13440);
    EXPECT_EQ(std::wstring(step.block.paths[0]), stepFile());
    // For a STEP shape dbls[1] carries the deflection and dbls[2] the angle in radians.
    EXPECT_NEAR(step.block.dbls[1], suggested * 0.5, 1e-4);
    EXPECT_NEAR(step.block.dbls[2], 5.0 * kPi / 180, 1e-9);
    EXPECT_FALSE(step.previewFailed) << "the engine builds the STEP file with the tolerances";
    EXPECT_EQ(step.progressShown, 1) << "the file is read behind a progress dialog, once";
    double deflection = -1, angle = -1;
    // Starts out non-empty, so the empty path expected below shows that the engine wrote it.
    wchar_t path[256] = {L'x'};
    guiGetOCCSTEPParam(&deflection, &angle, path);
    EXPECT_EQ(deflection, 0) << "the shape keeps its own tessellation; the engine's is cleared";
    EXPECT_EQ(std::wstring(path), L"");

    const std::wstring stl = platFromUtf8(data()) + L"/part.stl";
    // This answer fails the test if the tessellation dialog opens at all.
    const Browsed plain = browse(kStlButton, stl, [](CShapeFileOption&) { ADD_FAILURE() << "no tessellation for STL"; });
    EXPECT_EQ(plain.fileKind, 8);
    EXPECT_EQ(plain.buttons, 0u);
    EXPECT_EQ(std::wstring(plain.block.paths[0]), stl);
    EXPECT_TRUE(plain.previewFailed) << "the folder holds no such STL";
    EXPECT_EQ(plain.progressShown, 0) << "a name that is no file is refused at once, without a progress dialog";
}

} // namespace

// The kind already chosen, clicked again, keeps its preview (a shape file is not read anew);
// a count of corners is whole whether it comes with the shape or is typed.
TEST_F(SetUpShapeFile, TheChosenKindClickedAgainKeepsItsPreviewAndCornerCountsAreWhole)
{
    constexpr UINT kStlButton = 1463, kPrismButton = 1455;
    // Position of the corner count N among the value fields; added to kValue it gives the field's
    // control id.
    constexpr size_t kCornersItem = 2; // D, L, N, A
    const TempFolder scratch{"shape-kind-again-"};
    const std::wstring stl = scratch.file(L"box.stl");
    ASSERT_EQ(writeStlBoxFile(stl, 20, 10, 5), 0);
    int progressShown = 0;
    // Standing, so that it answers every progress dialog and a second reading of the file would be
    // counted too.
    boxes_.AddResponder(
        IDD_TX_PROGRESS,
        [&progressShown](CDialogEx&) {
            ++progressShown;
            return INT_PTR(IDOK);
        },
        TxResponderLife::Standing);
    tagGUIPackParams stored{};
    std::wstring loadedCorners;
    boxes_.AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx& shown) {
        auto& shape = dynamic_cast<CSetWrkJigShape&>(shown);
        // Read before any kind is clicked, while the field still shows what came in with the
        // prism.
        loadedCorners = shape.Control(CSetWrkJigShape::kValue + kCornersItem).text;
        shape.FormClicked(kStlButton);
        // Typing the name reads the file, the one reading this test allows.
        shape.FormTyped(CSetWrkJigShape::kFile, stl);
        EXPECT_EQ(progressShown, 1);
        shape.FormClicked(kStlButton);
        shape.FormClicked(kStlButton);
        EXPECT_EQ(progressShown, 1) << "the chosen kind clicked again reads its file again";
        shape.FormClicked(kPrismButton);
        // 4.6 tells cutting off from rounding: the count stored must be 4, and rounding would make
        // it 5. The loaded 3.7 does the same with 3 against 4.
        shape.FormTyped(CSetWrkJigShape::kValue + kCornersItem, L"4.6");
        shape.Chooser().StoreShapeParams(stored);
        return INT_PTR(IDCANCEL);
    });
    tagGUIPackParams prism{};
    GuiPackCounts{prism}.ints() = 1;
    GuiPackShape{prism}.code() = 9732;
    GuiPackCounts{prism}.dbls() = 13;
    // dbls[8] is the slot the corner count is loaded from and stored to.
    prism.dbls[1] = 50, prism.dbls[5] = 20, prism.dbls[8] = 3.7;
    CSetWrkJigShape form;
    form.RunModal(0, false, &prism);
    // The checks inside the responder count only if it ran; a script left unused would mean the
    // shape dialog never opened.
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(loadedCorners, TxSetupNumberText(3)) << "3.7 corners loaded";
    EXPECT_EQ(stored.dbls[8], 4) << "4.6 corners typed";
}

// Every value the engine builds a kind's shape from comes back out of the chooser as it went
// in: a shape opened in the dialog and confirmed keeps what it was made of.
TEST(ShapeChooser, EveryValueTheEngineBuildsAShapeFromSurvivesLoadAndStore)
{
    for (const TxShapeKind& kind : TxShapeKinds()) {
        if (TxIsFileShape(kind))
            continue;
        // The block is filled as a stored shape would be: one int holding the kind's code, and all
        // slots counted as present.
        tagGUIPackParams in{};
        GuiPackCounts{in}.ints() = 1;
        GuiPackShape{in}.code() = kind.code;
        GuiPackCounts{in}.dbls() = kTxlShapeSlots;
        for (int slot = 0; slot < kTxlShapeSlots; ++slot)
            in.dbls[slot] = 10 + slot; // whole numbers: the corner counts stay as they are
        CSelectShape chooser;
        // Load and store report success as 0; the first kind that fails ends the test, with its
        // name in the message.
        ASSERT_EQ(chooser.LoadShapeParams(in), 0) << platToUtf8(kind.name);
        tagGUIPackParams out{};
        ASSERT_EQ(chooser.StoreShapeParams(out), 0) << platToUtf8(kind.name);
        // The comparison is between the values converted for the engine, not between raw slots, so
        // a slot the kind doesn't use may change without failing. Both arrays start at zero, so
        // values the conversion leaves alone compare equal.
        double given[kTxlShapeParams] = {}, kept[kTxlShapeParams] = {};
        txlConvShapeParams(kind.code, in.dbls, given, 1);
        txlConvShapeParams(kind.code, out.dbls, kept, 1);
        for (int p = 0; p < kTxlShapeParams; ++p)
            EXPECT_EQ(kept[p], given[p]) << platToUtf8(kind.name) << ", value " << p;
    }
}
