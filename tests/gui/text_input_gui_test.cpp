// The expression calculator and the text-input format editor as Qt forms: the keys' buttons
// build the formula and its value shows at once, and the editor shows a format's fields as
// a list (TX_GUI_CALCULATOR_SCREENSHOT and TX_GUI_TEXT_INPUT_FORMAT_SCREENSHOT name the PNGs).
#include "gui/qt_session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_view_peer.h"
#include "textinput/calculator_dlg.h"
#include "textinput/text_input_format_dlg.h"

namespace {

// Runs the calculator and the format editor modally, with responders that press their buttons or
// type keys and read the widgets back. This lookup finds a child by its control id, which the
// forms carry as the object name in decimal, and gives null for a missing form or a child of
// another type. The tests check both what the widgets show while a dialog is open and what the
// dialog object holds after OK.
template <class Widget>
Widget* control(QWidget* form, UINT id)
{
    return form ? form->findChild<Widget*>(QString::number(id)) : nullptr;
}

// Does nothing, not even wait, unless the environment variable is set; its value is the path of
// the picture. The form must exist by then, because it is dereferenced.
void grab(QWidget* form, const char* variable)
{
    if (const char* screenshot = std::getenv(variable)) {
        QTest::qWait(100);
        EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString())) << screenshot;
    }
}

using TextInputForms = QtTest;

TEST_F(TextInputForms, TheCalculatorsButtonsBuildTheFormulaAndShowItsValue)
{
    qt_->AddResponder(CCalculator::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        EXPECT_NE(form, nullptr);
        // The digit ids run on from kDigit0, so adding 2 gives the key for 2. The order of the
        // list is the order of the clicks: 2, X, minus, 5. The multiplication sign has no click of
        // its own, yet the formula must come out as 2*X-5, which is 2*100-5 = 195.
        for (UINT id : {CCalculator::kDigit0 + 2, CCalculator::kVariable, CCalculator::kMinus, CCalculator::kDigit0 + 5})
            if (auto* button = control<QPushButton>(form, id))
                button->click();
        QTest::qWait(50);
        auto* result = control<QLabel>(form, CCalculator::kResult);
        EXPECT_TRUE(result && result->text() == QStringLiteral("195.0")) << "2*X-5 for X = 100";
        grab(form, "TX_GUI_CALCULATOR_SCREENSHOT");
        if (auto* ok = control<QPushButton>(form, CCalculator::kAccept))
            ok->click();
        return IDOK;
    });
    CCalculator calculator(L"Conversion formula", L"");
    calculator.SetLabel(L"the value read from the file");
    EXPECT_EQ(calculator.DoModal(), IDOK);
    EXPECT_EQ(calculator.Expression(), L"2*X-5");
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

// Keys typed into the formula take the buttons' rules: the variable after a digit brings its
// multiplication sign, an operator other than minus cannot start the formula, another
// operator replaces the last one, and keys that are not the formula's are left out.
TEST_F(TextInputForms, KeysTypedIntoTheFormulaFollowTheButtonsRules)
{
    // Traced with X = 100: in "+-3X" the plus is refused at the start, the minus stays and X
    // brings its sign, so -3*X gives -300. In "X(1+1)" the bracket after the variable brings a
    // sign too, giving 200. In "2x-+5" the small x is dropped and the plus replaces the minus,
    // leaving 2+5 = 7.
    const struct {
        const char* typed;
        const wchar_t* formula;
        const char* value;
    } cases[] = {{"2X-5", L"2*X-5", "195.0"}, {"+-3X", L"-3*X", "-300.0"}, {"X(1+1)", L"X*(1+1)", "200.0"},
                 {"2x-+5", L"2+5", "7.0"}};
    for (const auto& c : cases) {
        // Registered anew for each case. It may capture the case by reference because its DoModal
        // runs within the same turn of the loop.
        qt_->AddResponder(CCalculator::IDD, [&](CDialogEx&) {
            QWidget* form = QApplication::activeModalWidget();
            auto* box = control<QLineEdit>(form, CCalculator::kExpression);
            EXPECT_TRUE(box && !box->isReadOnly()) << c.typed;
            if (box) {
                box->setFocus();
                // Sends one key event per character, so the rules act on each key in turn as they
                // would for a user; setting the text in one go would not go through the keys.
                QTest::keyClicks(box, QString::fromLatin1(c.typed));
                EXPECT_EQ(box->text().toStdWString(), c.formula) << c.typed;
            }
            auto* result = control<QLabel>(form, CCalculator::kResult);
            EXPECT_TRUE(result && result->text() == QString::fromLatin1(c.value)) << c.typed;
            if (auto* ok = control<QPushButton>(form, CCalculator::kAccept))
                ok->click();
            return IDOK;
        });
        CCalculator calculator(L"Conversion formula", L"");
        EXPECT_EQ(calculator.DoModal(), IDOK) << c.typed;
        EXPECT_EQ(calculator.Expression(), c.formula) << c.typed;
    }
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

TEST_F(TextInputForms, TheFormatEditorListsTheFieldsOfALine)
{
    CTextInputManager vocabulary;
    TextInputFormat format;
    format.name = L"Presetter";
    format.delimiter = 1;
    format.startLine = 2;
    // Four fields make four rows. The third one, at index 2, carries the formula X+0.5, which is
    // read back from column 1 below.
    format.items = {{kItemOffsetNumber, L""}, {kItemDummy, L""}, {kItemOffsetLength, L"X+0.5"}, {kItemOffsetDia, L"X*2"}};
    qt_->AddResponder(CTextInputSettingDlg::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        auto* list = control<TxQtListView>(form, CTextInputSettingDlg::kItems);
        EXPECT_TRUE(list && list->model()->rowCount() == 4);
        if (list) {
            EXPECT_EQ(list->model()->index(2, 1).data().toString(), QStringLiteral("X+0.5"));
        }
        grab(form, "TX_GUI_TEXT_INPUT_FORMAT_SCREENSHOT");
        if (auto* ok = form ? form->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr)
            ok->click();
        return IDOK;
    });
    CTextInputSettingDlg editor(kTextInputOffset, format, vocabulary);
    EXPECT_EQ(editor.DoModal(), IDOK);
    // OK is pressed without an edit, so this checks that loading a format into the form and taking
    // it back loses nothing, including the field with an empty formula.
    EXPECT_EQ(editor.Format(), format) << "nothing changed: the same format";
}

} // namespace
