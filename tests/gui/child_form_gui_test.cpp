// Forms inside a form as Qt widgets: each page of a tab control that is a form of its own is
// laid out inside the page, shown only while its tab is chosen, and what the user does there
// reaches that form; what the form changes on its own is shown again after the input.
#include "gui/qt_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "form_dialog.h"

namespace {

constexpr UINT kHost = 0x7B00, kChildA = 0x7B01, kChildB = 0x7B02;
constexpr UINT kTabs = 0x7B10, kFormA = 0x7B11, kFormB = 0x7B12, kName = 0x7B20, kOn = 0x7B21, kSaid = 0x7B22;

using K = TxFormKind;
constexpr TxFormItem kHostItems[] = {
    {kTabs, K::Tab, 0, 0, 0, 3, 2},
    {kFormA, K::ChildForm, 0, 1, 0, 2, 2, 0},
    {kFormB, K::ChildForm, 0, 1, 0, 2, 2, 1},
};
constexpr TxFormItem kChildAItems[] = {{kName, K::Edit, 0, 0, 0}};
constexpr TxFormItem kChildBItems[] = {{kOn, K::CheckBox, 0, 0, 0}, {kSaid, K::Label, 0, 1, 0}};
[[maybe_unused]] const bool g_added = (AfxAddFormLayout({kHost, 0, kHostItems}), AfxAddFormLayout({kChildA, 0, kChildAItems}),
                                       AfxAddFormLayout({kChildB, 0, kChildBItems}), true);

// The second page says on its label whether its box is on.
class SwitchPage : public CTxFormDialog {
public:
    SwitchPage() : CTxFormDialog(kChildB) {}
    void FormClicked(UINT id) override
    {
        CTxFormDialog::FormClicked(id);
        Control(kSaid).text = Control(kOn).checked ? L"on" : L"off";
    }
};

class Host : public CTxFormDialog {
public:
    Host() : CTxFormDialog(kHost) {}
    BOOL OnInitDialog() override
    {
        SetItems(kTabs, {L"Name", L"Switch"});
        made = CreateChild(kFormA, name) && CreateChild(kFormB, sw);
        return CTxFormDialog::OnInitDialog();
    }
    CTxFormDialog name{kChildA};
    SwitchPage sw;
    bool made = false;
};

template <class Widget>
Widget* control(QWidget* form, UINT id)
{
    return form->findChild<Widget*>(QString::number(id));
}

using ChildFormWindow = QtTest;

TEST_F(ChildFormWindow, EachChildPageShowsWithItsTabAndTakesTheUsersInput)
{
    Host host;
    qt_->AddResponder(kHost, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        EXPECT_NE(form, nullptr);
        if (!form)
            return INT_PTR(IDCANCEL);
        auto* tabs = control<QTabBar>(form, kTabs);
        auto* edit = control<QLineEdit>(form, kName);
        auto* box = control<QCheckBox>(form, kOn);
        auto* said = control<QLabel>(form, kSaid);
        EXPECT_TRUE(tabs && edit && box && said);
        if (!tabs || !edit || !box || !said)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_FALSE(box->isVisible());

        QTest::keyClicks(edit, QStringLiteral("T12"));
        EXPECT_EQ(host.name.Control(kName).text, L"T12");

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(host.Control(kTabs).selection, 1);
        EXPECT_FALSE(edit->isVisible());
        EXPECT_TRUE(box->isVisible());
        box->click();
        EXPECT_TRUE(host.sw.Control(kOn).checked);
        EXPECT_EQ(said->text(), QStringLiteral("on")) << "the page's own change is shown after the click";
        return INT_PTR(IDCANCEL);
    });
    host.DoModal();
    EXPECT_TRUE(host.made);
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
}

} // namespace
