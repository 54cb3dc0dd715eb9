// Ctrl+Z and Ctrl+Y reach a Qt form wherever the focus is outside an edit, and the form's
// controls show what it did with them.
#include "gui/qt_session.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "form_dialog.h"

namespace {

constexpr UINT kSampleTemplate = 59001, kSteps = 1, kButton = 2;
constexpr TxFormItem kItems[] = {{kSteps, TxFormKind::Label, 0, 0, 0}, {kButton, TxFormKind::PushButton, 0, 1, 0}};

class CKeyedForm : public CTxFormDialog {
public:
    CKeyedForm() : CTxFormDialog(kSampleTemplate) {}
    bool FormShortcut(TxFormShortcut shortcut) override
    {
        heard.push_back(shortcut);
        Control(kSteps).text = std::to_wstring(heard.size());
        return true;
    }
    std::vector<TxFormShortcut> heard;
};

using FormShortcuts = QtTest;

TEST_F(FormShortcuts, CtrlZAndCtrlYReachTheFormAndItsControlsFollow)
{
    AfxAddFormLayout({kSampleTemplate, 0, kItems});
    CKeyedForm form;
    QString shown;
    qt_->AddResponder(kSampleTemplate, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* button = window ? window->findChild<QPushButton*>(QString::number(kButton)) : nullptr;
        EXPECT_NE(button, nullptr);
        if (button) {
            // a window shortcut needs its window active; under Xvfb no window manager makes it so
            window->activateWindow();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(button, Qt::Key_Y, Qt::ControlModifier);
            QTest::qWait(50);
            if (auto* steps = window->findChild<QLabel*>(QString::number(kSteps)))
                shown = steps->text();
        }
        if (auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("cancel")) : nullptr)
            cancel->click();
        return IDCANCEL;
    });
    form.DoModal();
    EXPECT_EQ(form.heard, (std::vector<TxFormShortcut>{TxFormShortcut::Undo, TxFormShortcut::Redo}));
    EXPECT_EQ(shown, QStringLiteral("2"));
}

} // namespace
