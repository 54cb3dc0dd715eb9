// The key binding dialog's key field under Qt: the keys pressed in it, not characters typed,
// decide what it shows and which key OK binds.
#include "gui/qt_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "options/options_key_mouse_page.h"

namespace {

using BindEditWindow = QtTest;

// The responder runs while DoModal is in progress and does the user's part; the expectations after
// DoModal check what the dialog kept once OK had closed it.
TEST_F(BindEditWindow, TheKeyFieldShowsTheKeysPressedAndOkBindsTheLast)
{
    using D = CViewOpeSettingDlg;
    std::vector<int32_t> checked;
    // The check function notes each key it is asked about and always answers that the binding is
    // free, so OK is never held back by a key already taken.
    D dialog(D::kKeyMode, true, 16, 0, 0, 0, [&](int32_t, int32_t key, int) {
        checked.push_back(key);
        return long(D::kBindingFree);
    });
    // The order matters: an entry with an empty text follows one that left a name, so F1 after A
    // has to clear the field, not just leave it alone. Plus stands twice, and only the keypad
    // modifier tells the two apart.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString shown;
    } presses[] = {
        {Qt::Key_A, Qt::NoModifier, "A"},          {Qt::Key_F1, Qt::NoModifier, ""},
        {Qt::Key_PageUp, Qt::NoModifier, "Page Up"}, {Qt::Key_Space, Qt::NoModifier, ""},
        {Qt::Key_5, Qt::KeypadModifier, "Num 5"},  {Qt::Key_Plus, Qt::KeypadModifier, "Num +"},
        {Qt::Key_Plus, Qt::NoModifier, ""},        {Qt::Key_Left, Qt::NoModifier, "Left"},
    };
    bool okBeforeAKey = false;
    qt_->AddResponder(D::IDD, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* field = window ? window->findChild<QLineEdit*>(QString::number(D::kKey)) : nullptr;
        auto* ok = window ? window->findChild<QPushButton*>(QStringLiteral("ok")) : nullptr;
        EXPECT_NE(field, nullptr);
        EXPECT_NE(ok, nullptr);
        // A failed EXPECT does not leave the lambda, so this return keeps the null pointers from
        // being used; the IDCANCEL then also fails the check on DoModal's result.
        if (!field || !ok)
            return INT_PTR(IDCANCEL);
        EXPECT_TRUE(field->isVisible());
        EXPECT_TRUE(field->text().isEmpty());
        ok->click();
        okBeforeAKey = dialog.IsEnded();
        field->setFocus();
        for (const auto& p : presses) {
            QTest::keyClick(field, p.key, p.modifiers);
            EXPECT_EQ(field->text(), p.shown) << p.key;
        }
        // a letter typed is a key pressed: the field shows the key, never what was typed
        QTest::keyClicks(field, QStringLiteral("xy"));
        EXPECT_EQ(field->text(), QStringLiteral("Y"));
        QTest::keyClick(field, Qt::Key_Down);
        ok->click();
        EXPECT_TRUE(dialog.IsEnded());
        return INT_PTR(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(okBeforeAKey) << "OK with no key pressed does nothing";
    // Down, the last key pressed, arrives as 40. The single entry also shows that the first OK,
    // with no key pressed, asked nothing.
    EXPECT_EQ(checked, std::vector<int32_t>{40});
    EXPECT_EQ(dialog.m_nTarget, 40);
    EXPECT_EQ(dialog.m_nOperation, 16);
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

} // namespace
