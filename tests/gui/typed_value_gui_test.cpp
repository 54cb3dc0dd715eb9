// A number field under Qt while it is typed into: the form may keep its value formatted and
// recompute a linked field after each key, but the typed text stays as typed.
#include "gui/qt_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cwchar>
#include <string>

#include "form_dialog.h"
#include "tx_format.h"

namespace {

// A point angle and the cutting length that follows it, both kept with three decimals, as
// the drill editor keeps them.
class LinkedValues : public TxDynamic<LinkedValues, CTxFormDialog, "LinkedValues"> {
public:
    static constexpr UINT IDD = 64901, kAngle = 1001, kLength = 1002;
    LinkedValues() : TxDynamic(IDD) {}
    void FormTyped(UINT id, const std::wstring& text) override
    {
        CTxFormDialog::FormTyped(id, text);
        const double angle = std::wcstod(Control(kAngle).text.c_str(), nullptr);
        Control(kAngle).text = TxFormatString(L"%.3f", angle);
        Control(kLength).text = TxFormatString(L"%.3f", angle / 100.0);
    }
};

constexpr TxFormItem kItems[] = {{LinkedValues::kAngle, TxFormKind::Edit, 0, 0, 0},
                                 {LinkedValues::kLength, TxFormKind::Edit, 0, 1, 0}};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({LinkedValues::IDD, 0, kItems}), true);

using TypedValueWindow = QtTest;

TEST_F(TypedValueWindow, ATypedValueStaysAsTypedWhileTheLinkedFieldFollowsIt)
{
    LinkedValues dialog;
    QString angle, length;
    qt_->AddResponder(LinkedValues::IDD, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        auto* field = window ? window->findChild<QLineEdit*>(QString::number(LinkedValues::kAngle)) : nullptr;
        auto* linked = window ? window->findChild<QLineEdit*>(QString::number(LinkedValues::kLength)) : nullptr;
        EXPECT_TRUE(field && linked);
        if (!field || !linked)
            return INT_PTR(IDCANCEL);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("118"));
        angle = field->text();
        length = linked->text();
        return INT_PTR(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(angle, QStringLiteral("118")) << "not 1.018: the typed field is not rewritten after each key";
    EXPECT_EQ(length, QStringLiteral("1.180"));
    EXPECT_EQ(dialog.Control(LinkedValues::kAngle).text, L"118.000") << "the form keeps its value formatted";
}

} // namespace
