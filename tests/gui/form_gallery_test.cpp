// The form's control kinds as Qt widgets: each sample dialog opens with every control
// visible as its kind's widget, what the user does there reaches the dialog's member on OK,
// and the gallery of every kind is shown together (TX_GUI_FORMS_SCREENSHOT names the PNG
// its window is written to).
#include "gui/qt_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <functional>

#include "support/form_gallery.h"

namespace {

using namespace form_gallery;

template <class Widget>
Widget* control(QWidget* form, UINT id)
{
    return form->findChild<Widget*>(QString::number(id));
}

// The widget each kind is shown as.
bool shownAsItsKind(QWidget* form, const TxFormEntry& entry)
{
    const UINT id = entry.id;
    switch (entry.kind) {
    case TxFormKind::Edit: return control<QLineEdit>(form, id);
    case TxFormKind::CheckBox: return control<QCheckBox>(form, id);
    case TxFormKind::RadioButton: return control<QRadioButton>(form, id);
    case TxFormKind::PushButton: return control<QPushButton>(form, id);
    case TxFormKind::Label: return control<QLabel>(form, id);
    case TxFormKind::GroupBox: return control<QGroupBox>(form, id);
    case TxFormKind::ComboDropDown: return control<QComboBox>(form, id) && control<QComboBox>(form, id)->isEditable();
    case TxFormKind::ComboDropList: return control<QComboBox>(form, id) && !control<QComboBox>(form, id)->isEditable();
    case TxFormKind::Spin: return control<QSpinBox>(form, id);
    case TxFormKind::Slider: return control<QSlider>(form, id);
    case TxFormKind::BrowseEdit: {
        auto* edit = control<QLineEdit>(form, id);
        auto* browse = edit ? edit->parentWidget()->findChild<QToolButton*>(QStringLiteral("browse")) : nullptr;
        return browse && browse->isVisible();
    }
    }
    return false;
}

// Runs the sample with a responder that checks every control is visible as its kind's
// widget, plays the user on the widgets and presses OK (or Cancel); the members afterwards.
Values runShown(TxQtBackend* qt, UINT templateId, const std::function<void(QWidget*)>& play, const char* press)
{
    qt->AddResponder(templateId, [&](CDialogEx& dialog) {
        QWidget* form = QApplication::activeModalWidget();
        EXPECT_NE(form, nullptr);
        if (!form)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(form->windowTitle().toStdWString(), dialog.GetWindowText());
        for (const TxFormEntry& entry : dynamic_cast<CFormSample&>(dialog).FormEntries()) {
            auto* widget = control<QWidget>(form, entry.id);
            EXPECT_TRUE(widget && widget->isVisible()) << "control " << entry.id << " visible";
            EXPECT_TRUE(shownAsItsKind(form, entry)) << "control " << entry.id << " as its kind";
        }
        play(form);
        if (auto* button = form->findChild<QPushButton*>(QString::fromLatin1(press)))
            button->click();
        EXPECT_TRUE(dialog.IsEnded()) << press << " ended the dialog";
        return INT_PTR(IDCANCEL);
    });
    CFormSample sample(templateId);
    sample.DoModal();
    EXPECT_EQ(qt->UnusedScripts(), 0u);
    return sample.m;
}

using FormGallery = QtTest;

TEST_F(FormGallery, EachKindsWidgetIsShownAndItsInputReachesTheDialogOnOk)
{
    enter();
    const struct {
        const char* what;
        UINT templateId;
        std::function<void(QWidget*)> play;
        std::function<void(Values&)> expect;
    } cases[] = {
        {"label", kLabel,
         [](QWidget* form) {
             EXPECT_EQ(control<QLabel>(form, kCaption)->text(), QStringLiteral("Tools of the current program"));
         },
         [](Values&) {}},
        {"group box holds its check box", kGroupBox,
         [](QWidget* form) {
             auto* box = control<QGroupBox>(form, kStockBox);
             auto* keep = control<QCheckBox>(form, kKeepStock);
             EXPECT_EQ(box->title(), QStringLiteral("Stock"));
             EXPECT_EQ(keep->parentWidget(), box);
             EXPECT_TRUE(keep->isChecked());
             keep->click();
         },
         [](Values& v) { v.keepStock = false; }},
        {"drop-down typed", kDropDown,
         [](QWidget* form) {
             auto* combo = control<QComboBox>(form, kToolName);
             EXPECT_EQ(combo->count(), 3);
             EXPECT_EQ(combo->currentText(), QStringLiteral("T2 drill"));
             combo->lineEdit()->selectAll();
             QTest::keyClicks(combo->lineEdit(), QStringLiteral("T7 tap"));
         },
         [](Values& v) { v.toolName = L"T7 tap"; }},
        {"drop-list chosen", kDropList,
         [](QWidget* form) {
             auto* combo = control<QComboBox>(form, kUnit);
             EXPECT_EQ(combo->currentText(), QStringLiteral("inch"));
             combo->setCurrentIndex(2);
             emit combo->activated(2);
         },
         [](Values& v) { v.unit = 2; }},
        {"spin stepped up", kSpin,
         [](QWidget* form) {
             auto* spin = control<QSpinBox>(form, kCount);
             EXPECT_EQ(spin->maximum(), 20);
             EXPECT_EQ(spin->value(), 4);
             spin->stepUp();
         },
         [](Values& v) { v.count = 5; }},
        {"slider moved", kSlider,
         [](QWidget* form) {
             auto* slider = control<QSlider>(form, kSpeed);
             EXPECT_EQ(slider->maximum(), 10);
             slider->setValue(8);
         },
         [](Values& v) { v.speed = 8; }},
        {"browse edit typed", kBrowse,
         [](QWidget* form) {
             auto* edit = control<QLineEdit>(form, kFolder);
             EXPECT_EQ(edit->text(), QStringLiteral("/tmp"));
             edit->selectAll();
             QTest::keyClicks(edit, QStringLiteral("/srv/nc"));
         },
         [](Values& v) { v.folder = L"/srv/nc"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Values expected;
        c.expect(expected);
        EXPECT_TRUE(runShown(qt_, c.templateId, c.play, "ok") == expected) << "OK";
        EXPECT_TRUE(runShown(qt_, c.templateId, c.play, "cancel") == Values{}) << "Cancel";
    }
}

// Every kind together; the radio buttons are one group inside the stock's box.
TEST_F(FormGallery, TheGalleryShowsEveryKindTogether)
{
    enter();
    const Values v = runShown(qt_, kGallery,
                              [](QWidget* form) {
                                  auto* right = control<QRadioButton>(form, kSideRight);
                                  EXPECT_EQ(right->parentWidget(), control<QGroupBox>(form, kStockBox));
                                  right->click();
                                  EXPECT_FALSE(control<QRadioButton>(form, kSideLeft)->isChecked());
                                  control<QPushButton>(form, kReset)->click();
                                  if (const char* screenshot = std::getenv("TX_GUI_FORMS_SCREENSHOT")) {
                                      EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(screenshot)))
                                          << screenshot;
                                  }
                              },
                              "ok");
    Values expected;
    expected.side = 1;
    expected.resets = 1;
    EXPECT_TRUE(v == expected);
}

} // namespace
