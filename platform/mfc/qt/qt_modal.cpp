// Modal dialogs and message boxes of the Qt back-end. A scripted answer is given from
// inside the dialog's own loop, so the real dialog runs and the pump drains meanwhile.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "dialog_form.h"
#include "file_dialog.h"
#include "windows_manager.h"
#include "mfc/qt/qt_print.h"
#include "mfc/qt/qt_backend.h"
#include "mfc/qt/qt_form.h"
#include "mfc/qt/qt_sheet.h"
#include "mfc/qt/qt_text.h"
#include "tx_dialog.h"
#include "tx_progress.h"

namespace {

struct BoxButton {
    int id;
    QMessageBox::ButtonRole role;
    const char* text;
};

// The buttons of each MB_ button set, in order.
std::vector<BoxButton> boxButtons(UINT type)
{
    const BoxButton ok{IDOK, QMessageBox::AcceptRole, "OK"}, cancel{IDCANCEL, QMessageBox::RejectRole, "Cancel"},
        yes{IDYES, QMessageBox::YesRole, "Yes"}, no{IDNO, QMessageBox::NoRole, "No"},
        abort{IDABORT, QMessageBox::RejectRole, "Abort"}, retry{IDRETRY, QMessageBox::AcceptRole, "Retry"},
        ignore{IDIGNORE, QMessageBox::AcceptRole, "Ignore"};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon boxIcon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// "Projects (*.prjx *.prj)" as Qt reads a filter: the patterns in the last brackets,
// separated by spaces. The description's own bracketed list (written with ';' as the
// Windows form has it) is replaced by the patterns, else Qt takes "*.prjx;*.prj" for one
// pattern that matches no file.
QString qtFilter(const CFileDialog::Filter& filter)
{
    QString patterns = txToQt(filter.patterns);
    patterns.replace(';', ' ');
    QString description = txToQt(filter.description).trimmed();
    const qsizetype bracket = description.lastIndexOf('(');
    if (bracket >= 0 && description.endsWith(')'))
        description = description.left(bracket).trimmed();
    return description + " (" + patterns.simplified() + ")";
}

// The caller's check boxes below the dialog's own controls, across its width; each named by
// its id, as the form's controls are.
std::vector<QCheckBox*> addCheckBoxes(QFileDialog& qt, const CFileDialog& dialog)
{
    std::vector<QCheckBox*> boxes;
    auto* grid = qobject_cast<QGridLayout*>(qt.layout());
    if (!grid)
        return boxes;
    for (const CFileDialog::CheckBox& own : dialog.m_checkBoxes) {
        auto* box = new QCheckBox(txToQt(own.text), &qt);
        box->setObjectName(QString::number(own.id));
        box->setChecked(own.checked);
        grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        boxes.push_back(box);
    }
    return boxes;
}

// The caller's drop-down lists in rows of their own below the dialog's controls, each after
// its label and named by its id; the dialog learns each selection as the user makes it.
std::vector<QComboBox*> addComboBoxes(QFileDialog& qt, CFileDialog& dialog)
{
    std::vector<QComboBox*> combos;
    auto* grid = qobject_cast<QGridLayout*>(qt.layout());
    if (!grid)
        return combos;
    for (const CFileDialog::ComboBox& own : dialog.m_comboBoxes) {
        const int row = grid->rowCount();
        auto* label = new QLabel(txToQt(own.label), &qt);
        auto* combo = new QComboBox(&qt);
        combo->setObjectName(QString::number(own.id));
        for (const std::wstring& item : own.items)
            combo->addItem(txToQt(item));
        combo->setCurrentIndex(own.selected);
        label->setBuddy(combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        const UINT id = own.id;
        QObject::connect(combo, &QComboBox::currentIndexChanged, &qt,
                         [&dialog, id](int index) { dialog.SetComboSelection(id, index); });
        combos.push_back(combo);
    }
    return combos;
}

INT_PTR runFileDialog(CFileDialog& dialog, const TxDialogResponder* responder)
{
    QFileDialog qt;
    qt.setOption(QFileDialog::DontUseNativeDialog);
    qt.setAcceptMode(dialog.m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    qt.setFileMode(!dialog.m_bOpen ? QFileDialog::AnyFile
                   : dialog.m_bMultiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    QStringList filters;
    for (const CFileDialog::Filter& filter : dialog.GetFilters())
        filters << qtFilter(filter);
    qt.setNameFilters(filters);
    // The default extension belongs to the preselected filter: a name typed without one
    // under another filter stays as typed, for the caller to complete.
    const QString preselected = dialog.m_nFilterIndex >= 1 && dialog.m_nFilterIndex <= filters.size()
                                    ? filters[dialog.m_nFilterIndex - 1]
                                    : QString();
    const QString suffix = txToQt(dialog.m_strDefExt);
    const auto suffixFor = [&qt, preselected, suffix](const QString& chosen) {
        qt.setDefaultSuffix(chosen == preselected ? suffix : QString());
    };
    QObject::connect(&qt, &QFileDialog::filterSelected, &qt, suffixFor);
    // a filter selected here emits no filterSelected
    const auto selectFilter = [&] {
        if (dialog.m_nFilterIndex >= 1 && dialog.m_nFilterIndex <= filters.size()) {
            qt.selectNameFilter(filters[dialog.m_nFilterIndex - 1]);
            suffixFor(filters[dialog.m_nFilterIndex - 1]);
        }
    };
    selectFilter();
    if (!dialog.m_strInitialPath.empty())
        qt.selectFile(txToQt(dialog.m_strInitialPath));
    // the caller's buttons sit with the dialog's own and report the choice as it stands
    if (auto* box = qt.findChild<QDialogButtonBox*>()) {
        for (const CFileDialog::PushButton& own : dialog.m_buttons) {
            QPushButton* button = box->addButton(txToQt(own.text), QDialogButtonBox::ActionRole);
            const UINT id = own.id;
            QObject::connect(button, &QPushButton::clicked, &qt, [&dialog, &qt, &filters, id] {
                const QStringList chosen = qt.selectedFiles();
                dialog.ButtonClicked(id, chosen.isEmpty() ? std::wstring() : txFromQt(chosen.front()),
                                     static_cast<int>(filters.indexOf(qt.selectedNameFilter())) + 1,
                                     txFromQt(qt.directory().absolutePath()));
            });
        }
    }
    const std::vector<QCheckBox*> boxes = addCheckBoxes(qt, dialog);
    const std::vector<QComboBox*> combos = addComboBoxes(qt, dialog);
    // the keyboard as the X server holds it when the dialog is confirmed (a responder may
    // have said Shift already)
    QObject::connect(&qt, &QDialog::accepted, &qt, [&dialog] {
        dialog.m_bShiftAtOk = dialog.m_bShiftAtOk || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    });
    if (responder) {
        QTimer::singleShot(0, &qt, [&] {
            const INT_PTR result = (*responder)(dialog);
            if (result == IDOK && !dialog.m_paths.empty()) {
                // a box the responder set is ticked as the user would
                for (QCheckBox* box : boxes)
                    box->setChecked(dialog.IsChecked(box->objectName().toUInt()));
                for (QComboBox* combo : combos)
                    combo->setCurrentIndex(dialog.GetComboSelection(combo->objectName().toUInt()));
                selectFilter();
                qt.selectFile(txToQt(dialog.m_paths.front()));
                static_cast<QDialog&>(qt).accept(); // the file dialog's own check of the choice runs
            } else {
                qt.reject();
            }
        });
    }
    const int shown = qt.exec();
    dialog.m_paths.clear();
    if (shown != QDialog::Accepted)
        return IDCANCEL;
    for (const QString& path : qt.selectedFiles())
        dialog.m_paths.push_back(txFromQt(path));
    for (QCheckBox* box : boxes)
        dialog.SetCheck(box->objectName().toUInt(), box->isChecked());
    for (QComboBox* combo : combos)
        dialog.SetComboSelection(combo->objectName().toUInt(), combo->currentIndex());
    dialog.m_nFilterIndex = static_cast<int>(filters.indexOf(qt.selectedNameFilter())) + 1;
    return dialog.m_paths.empty() ? IDCANCEL : IDOK;
}

// The Qt window of one of our dialogs: Esc and the window's close button are the dialog's
// Cancel (the window closes once the dialog has ended: the progress dialog stays open until
// its job is done); a dialog with context help has the caption's help button. A window taken
// from its dialog (Detach) no longer reaches it: the dialog may be gone before the window is.
class TxQtDialogWindow : public QDialog {
public:
    explicit TxQtDialogWindow(CDialogEx& dialog) : m_dialog(&dialog)
    {
        setWindowFlag(Qt::WindowContextHelpButtonHint, DynamicDownCast<CTxDialog>(&dialog) != nullptr);
    }
    void reject() override
    {
        if (!m_dialog)
            return;
        if (auto* form = dynamic_cast<TxDialogForm*>(m_dialog))
            form->FormPlaced(pos().x(), pos().y());
        m_dialog->OnCancel();
        CloseIfEnded();
    }
    void CloseIfEnded()
    {
        if (m_dialog && m_dialog->IsEnded())
            done(static_cast<int>(m_dialog->m_nModalResult));
    }
    void Detach() { m_dialog = nullptr; }
    bool Detached() const { return m_dialog == nullptr; }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show && isModal())
            txUnblockNativeChildrenOnceShown(*this);
        if (event->type() != QEvent::EnterWhatsThisMode || !m_dialog)
            return QDialog::event(event);
        TxSendTo(m_dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        return true;
    }

private:
    CDialogEx* m_dialog;
};

// How often the form looks at the dialog: its title, its bar and whether it has ended.
constexpr int kProgressLookMs = 15;

void showBar(QProgressBar& bar, const TxProgressBar& shown)
{
    if (shown.marquee) {
        bar.setRange(0, 0); // Qt's running indicator
        return;
    }
    bar.setRange(shown.lower, shown.upper);
    bar.setValue(shown.position);
}

INT_PTR runProgressDialog(CTxProgress& dialog, const TxDialogResponder* responder)
{
    dialog.BeginModal();
    dialog.OnInitDialog();
    if (dialog.IsEnded())
        return dialog.m_nModalResult;
    TxQtDialogWindow qt(dialog);
    auto* layout = new QVBoxLayout(&qt);
    auto* bar = new QProgressBar(&qt);
    bar->setMinimumWidth(300);
    bar->setTextVisible(false);
    layout->addWidget(bar);
    auto* cancel = new QPushButton(txToQt(dialog.CancelText()), &qt);
    cancel->setVisible(dialog.CancelShown());
    layout->addWidget(cancel, 0, Qt::AlignRight);
    QObject::connect(cancel, &QPushButton::clicked, &qt, [&dialog] { dialog.OnCancel(); });
    const auto show = [&] {
        const QString title = txToQt(dialog.GetWindowText());
        if (qt.windowTitle() != title)
            qt.setWindowTitle(title);
        showBar(*bar, dialog.Bar());
    };
    show();
    // the job's end arrives through the pump inside the dialog's loop
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, &qt, [&] {
        show();
        qt.CloseIfEnded();
    });
    looking.start(kProgressLookMs);
    if (responder) // plays the user once while the job runs
        QTimer::singleShot(0, &qt, [&dialog, responder] { (*responder)(dialog); });
    qt.exec();
    return dialog.m_nModalResult;
}

// The window list as a list of titles (several may be selected) beside its buttons; the
// dialog object keeps the list and the selection, the buttons act on it.
INT_PTR runWindowsManager(CMFCWindowsManagerDialog& dialog, const TxDialogResponder* responder)
{
    dialog.OnInitDialog();
    QDialog qt;
    qt.setWindowTitle(QStringLiteral("Windows"));
    auto* list = new QListWidget(&qt);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto refill = [&dialog, list] {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const CMFCWindowsManagerDialog::Entry& entry : dialog.Windows())
            list->addItem(txToQt(entry.title));
        for (int row : dialog.Selection())
            list->item(row)->setSelected(true);
    };
    refill();
    QObject::connect(list, &QListWidget::itemSelectionChanged, &qt, [&dialog, list] {
        std::vector<int> rows;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        dialog.Select(rows);
    });
    const auto endIfEnded = [&dialog, &qt] {
        if (dialog.IsEnded())
            qt.done(static_cast<int>(dialog.m_nModalResult));
    };
    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const char* text, const char* name, const std::function<void()>& action) {
        auto* button = new QPushButton(QString::fromLatin1(text), &qt);
        button->setObjectName(QString::fromLatin1(name));
        QObject::connect(button, &QPushButton::clicked, &qt, action);
        buttons->addWidget(button);
        return button;
    };
    addButton("&Activate", "activate", [&] {
        dialog.ActivateSelected();
        endIfEnded();
    });
    addButton("OK", "ok", [&] {
        dialog.EndDialog(IDOK);
        endIfEnded();
    });
    addButton("&Close window(s)", "close", [&] {
        dialog.CloseSelected();
        refill();
    });
    addButton("&Help", "help", [] {})->setVisible(dialog.IsControlVisible(CMFCWindowsManagerDialog::kHelpButtonId));
    buttons->addStretch();
    auto* layout = new QHBoxLayout(&qt);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    if (responder) {
        QTimer::singleShot(0, &qt, [&] {
            const INT_PTR result = (*responder)(dialog);
            if (!dialog.IsEnded())
                dialog.EndDialog(result);
            endIfEnded();
        });
    }
    qt.exec();
    if (!dialog.IsEnded())
        dialog.EndDialog(IDCANCEL);
    return dialog.m_nModalResult;
}

// A dialog that lists its controls as records: its records in a grid above OK and Cancel.
// Every click and every change of an edit goes to the dialog, after which each widget shows
// its control's state again; OK is the dialog's OnOK, Cancel (and Esc) its OnCancel.
// The form's controls in a grid above OK and Cancel, in the dialog's window.
void layOutFormWindow(CDialogEx& dialog, TxDialogForm& form, TxQtDialogWindow& qt)
{
    qt.setWindowTitle(txToQt(dialog.GetWindowText()));
    auto widgets = std::make_shared<TxFormWidgets>();
    QGridLayout* grid = txLayOutForm(form, &qt, widgets.get());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &qt);
    const std::function<void()> showStates = [&form, widgets, buttons] {
        for (const auto& [id, widget] : *widgets)
            txShowFormControl(widget, form.FormState(id));
        buttons->button(QDialogButtonBox::Ok)->setEnabled(form.FormButtonEnabled(IDOK));
        buttons->button(QDialogButtonBox::Cancel)->setEnabled(form.FormButtonEnabled(IDCANCEL));
    };
    // a button of the form may end the dialog: the window closes then
    const std::function<void()> afterInput = [showStates, &qt] {
        showStates();
        qt.CloseIfEnded();
    };
    for (const auto& [id, widget] : *widgets)
        txConnectFormControl(widget, id, form, &qt, afterInput);
    showStates();
    form.SetStatesShown(afterInput);
    QObject::connect(&qt, &QDialog::finished, &qt, [&form] { form.SetStatesShown({}); });
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    if (const std::wstring text = form.FormOkText(); !text.empty())
        buttons->button(QDialogButtonBox::Ok)->setText(txToQt(text));
    if (const std::wstring text = form.FormCancelText(); !text.empty())
        buttons->button(QDialogButtonBox::Cancel)->setText(txToQt(text));
    buttons->button(QDialogButtonBox::Ok)->setVisible(form.FormButtonShown(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setVisible(form.FormButtonShown(IDCANCEL));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &qt, [&dialog, &qt, showStates] {
        dialog.OnOK();
        showStates();
        qt.CloseIfEnded();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &qt, &QDialog::reject);
    // Ctrl+Y, not the desktop's Ctrl+Shift+Z: the program's users know the first
    const std::pair<QKeyCombination, TxFormShortcut> keys[] = {{Qt::CTRL | Qt::Key_Z, TxFormShortcut::Undo},
                                                               {Qt::CTRL | Qt::Key_Y, TxFormShortcut::Redo}};
    for (const auto& [key, shortcut] : keys) {
        auto* keyShortcut = new QShortcut(QKeySequence(key), &qt);
        keyShortcut->setContext(Qt::WindowShortcut);
        QObject::connect(keyShortcut, &QShortcut::activated, &qt, [&form, afterInput, shortcut = shortcut] {
            if (form.FormShortcut(shortcut))
                afterInput();
        });
    }
    auto* layout = new QVBoxLayout(&qt);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    if (int width = 0, height = 0; form.FormSize(width, height))
        qt.resize(qt.sizeHint().expandedTo(QSize(width, height)));
}

// A responder plays the user once the window's loop runs.
void playLater(CDialogEx& dialog, TxQtDialogWindow& qt, const TxDialogResponder& responder)
{
    QTimer::singleShot(0, &qt, [&dialog, &qt, responder] {
        if (qt.Detached())
            return;
        const INT_PTR result = responder(dialog);
        if (!dialog.IsEnded())
            dialog.EndDialog(result);
        qt.CloseIfEnded();
    });
}

INT_PTR runFormDialog(CDialogEx& dialog, TxDialogForm& form, const TxDialogResponder* responder)
{
    dialog.OnInitDialog();
    if (dialog.IsEnded())
        return dialog.m_nModalResult;
    TxQtDialogWindow qt(dialog);
    layOutFormWindow(dialog, form, qt);
    if (responder)
        playLater(dialog, qt, *responder);
    qt.exec();
    if (!dialog.IsEnded())
        dialog.EndDialog(IDCANCEL);
    return dialog.m_nModalResult;
}

} // namespace

INT_PTR TxQtBackend::RunModal(CDialogEx& dialog)
{
    if (auto* progress = DynamicDownCast<CTxProgress>(&dialog)) {
        TxDialogResponder responder;
        const bool scripted = TakeResponder(dialog.GetTemplateId(), &responder);
        return runProgressDialog(*progress, scripted ? &responder : nullptr);
    }
    auto* file = DynamicDownCast<CFileDialog>(&dialog);
    auto* windows = DynamicDownCast<CMFCWindowsManagerDialog>(&dialog);
    auto* form = dynamic_cast<TxDialogForm*>(&dialog);
    auto* sheet = DynamicDownCast<CTxPropertySheet>(&dialog);
    auto* folder = DynamicDownCast<CTxFolderDialog>(&dialog);
    auto* print = DynamicDownCast<CTxPrintDialog>(&dialog);
    if (!file && !windows && !form && !sheet && !folder && !print) // our other dialogs have no Qt form yet: they are answered as headless
        return HeadlessBackend::RunModal(dialog);
    dialog.BeginModal();
    TxDialogResponder responder;
    const bool scripted = TakeResponder(dialog.GetTemplateId(), &responder);
    if (!scripted && Policy() == TxModalPolicy::Strict) {
        const INT_PTR result = form ? dialog.DefaultResult() : IDCANCEL;
        Unanswered(file      ? L"file dialog"
                   : folder  ? L"folder dialog"
                   : print   ? L"print dialog"
                   : windows ? L"window list"
                             : L"dialog " + std::to_wstring(dialog.GetTemplateId()),
                   static_cast<long>(result));
        dialog.EndDialog(result);
        return result;
    }
    const TxDialogResponder* answer = scripted ? &responder : nullptr;
    if (file)
        dialog.EndDialog(runFileDialog(*file, answer));
    else if (folder)
        dialog.EndDialog(txRunFolderDialog(*folder, answer));
    else if (print)
        dialog.EndDialog(txRunPrintDialog(*print, answer));
    else if (sheet)
        txRunPropertySheet(*sheet, answer);
    else if (windows)
        runWindowsManager(*windows, answer);
    else
        runFormDialog(dialog, *form, answer);
    return dialog.m_nModalResult;
}

void TxQtBackend::ShowModeless(CDialogEx& dialog)
{
    auto* form = dynamic_cast<TxDialogForm*>(&dialog);
    if (!form) {
        HeadlessBackend::ShowModeless(dialog);
        return;
    }
    Backend::ShowModeless(dialog);
    if (dialog.IsEnded())
        return;
    CloseModeless(dialog);
    auto* qt = new TxQtDialogWindow(dialog);
    layOutFormWindow(dialog, *form, *qt);
    qt->setModal(false);
    if (int left = 0, top = 0; form->FormPlace(left, top))
        qt->move(left, top);
    m_modeless[&dialog] = qt;
    QObject::connect(qt, &QDialog::finished, qt, [this, &dialog, qt] {
        m_modeless.erase(&dialog);
        qt->deleteLater();
    });
    TxDialogResponder responder;
    if (TakeResponder(dialog.GetTemplateId(), &responder))
        playLater(dialog, *qt, responder);
    qt->show();
}

void TxQtBackend::CloseModeless(CDialogEx& dialog)
{
    const auto shown = m_modeless.find(&dialog);
    if (shown == m_modeless.end())
        return;
    auto* qt = static_cast<TxQtDialogWindow*>(shown->second);
    m_modeless.erase(shown);
    QObject::disconnect(qt, &QDialog::finished, nullptr, nullptr);
    if (auto* form = dynamic_cast<TxDialogForm*>(&dialog))
        form->SetStatesShown({});
    // The call may come from one of the window's own handlers (its Cancel ending a pick that
    // closes it): the window goes once that handler has returned, and meanwhile no longer
    // reaches the dialog.
    qt->Detach();
    qt->hide();
    qt->deleteLater();
}

void TxQtBackend::RaiseModeless(CDialogEx& dialog)
{
    if (const auto shown = m_modeless.find(&dialog); shown != m_modeless.end()) {
        shown->second->raise();
        shown->second->activateWindow();
    }
}

void TxQtBackend::SetModelessHidden(CDialogEx& dialog, bool hidden)
{
    if (const auto shown = m_modeless.find(&dialog); shown != m_modeless.end())
        shown->second->setVisible(!hidden);
}

int TxQtBackend::MessageBox(const std::wstring& text, UINT type, UINT stringId)
{
    int answer = 0;
    const bool scripted = TakeBoxAnswer(stringId, &answer);
    if (!scripted && Policy() == TxModalPolicy::Strict) {
        answer = TxDefaultBoxAnswer(type);
        Unanswered(L"message box " + std::to_wstring(stringId) + L" \"" + text + L"\"", answer);
        return answer;
    }
    QMessageBox box(boxIcon(type), QStringLiteral("txshell"), txToQt(text));
    std::map<QAbstractButton*, int> ids;
    QPushButton* answerButton = nullptr;
    const std::vector<BoxButton> buttons = boxButtons(type);
    const int defaultId = TxDefaultBoxAnswer(type);
    for (const BoxButton& b : buttons) {
        QPushButton* button = box.addButton(QString::fromLatin1(b.text), b.role);
        ids[button] = b.id;
        if (b.id == defaultId)
            box.setDefaultButton(button);
        if (scripted && b.id == answer)
            answerButton = button;
    }
    if (scripted) {
        if (!answerButton) // an answer the box has no button for is given as it stands
            return answer;
        QTimer::singleShot(0, answerButton, &QPushButton::click);
    }
    box.exec();
    const auto clicked = ids.find(box.clickedButton());
    return clicked == ids.end() ? IDCANCEL : clicked->second;
}
