// The widgets of the form's control kinds.
#include "mfc/qt/qt_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

#include "mfc/qt/qt_text.h"

namespace {

// The name of a browse edit's button.
const QString kBrowseButton = QStringLiteral("browse");

// An edit with its browse button; the edit carries the control's id.
QWidget* browseEdit(const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(box);
    edit->setObjectName(name);
    edit->setMinimumWidth(200);
    row->addWidget(edit, 1);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    button->setObjectName(kBrowseButton);
    row->addWidget(button);
    return box;
}

QWidget* kindWidget(const TxFormEntry& entry, QWidget* parent)
{
    const QString text = txToQt(entry.text);
    switch (entry.kind) {
    case TxFormKind::Edit: return new QLineEdit(parent);
    case TxFormKind::CheckBox: return new QCheckBox(text, parent);
    case TxFormKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        radio->setAutoExclusive(false); // the dialog's click decides
        return radio;
    }
    case TxFormKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false); // Enter stays OK's
        return button;
    }
    case TxFormKind::Label: return new QLabel(text, parent);
    case TxFormKind::GroupBox: {
        auto* box = new QGroupBox(text, parent);
        new QGridLayout(box);
        return box;
    }
    case TxFormKind::ComboDropDown:
    case TxFormKind::ComboDropList: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(entry.kind == TxFormKind::ComboDropDown);
        combo->setInsertPolicy(QComboBox::NoInsert); // the list is the dialog's
        combo->setMinimumContentsLength(12);
        return combo;
    }
    case TxFormKind::Spin: return new QSpinBox(parent);
    case TxFormKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setMinimumWidth(150);
        return slider;
    }
    case TxFormKind::BrowseEdit: return browseEdit(QString::number(entry.id), parent);
    }
    return new QWidget(parent);
}

bool holds(const TxFormEntry& box, const TxFormEntry& entry)
{
    return &box != &entry && entry.row >= box.row && entry.row < box.row + box.rowSpan && entry.column >= box.column &&
           entry.column < box.column + box.columnSpan;
}

// The innermost group box whose cells hold the entry's cell; null for none.
const TxFormEntry* holderOf(const std::vector<TxFormEntry>& entries, const TxFormEntry& entry)
{
    const TxFormEntry* holder = nullptr;
    for (const TxFormEntry& box : entries) {
        if (box.kind != TxFormKind::GroupBox || !holds(box, entry))
            continue;
        if (!holder || holds(*holder, box))
            holder = &box;
    }
    return holder;
}

} // namespace

QGridLayout* txLayOutForm(const std::vector<TxFormEntry>& entries, QWidget* parent, TxFormWidgets* widgets)
{
    auto* grid = new QGridLayout;
    std::vector<QWidget*> made;
    for (const TxFormEntry& entry : entries) {
        QWidget* widget = kindWidget(entry, parent);
        if (entry.kind != TxFormKind::BrowseEdit)
            widget->setObjectName(QString::number(entry.id));
        made.push_back(widget);
        widgets->emplace_back(entry.id, widget);
    }
    // group boxes first, so that what they hold finds their grids
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return entries[i].kind == TxFormKind::GroupBox; });
    for (size_t i : order) {
        const TxFormEntry& entry = entries[i];
        const TxFormEntry* holder = holderOf(entries, entry);
        QGridLayout* into = grid;
        int row = entry.row, column = entry.column;
        if (holder) {
            into = static_cast<QGridLayout*>(made[holder - entries.data()]->layout());
            row -= holder->row;
            column -= holder->column;
        }
        if (TxFormHasLabel(entry)) {
            auto* label = new QLabel(txToQt(entry.text), parent);
            label->setBuddy(made[i]);
            into->addWidget(label, row, column++);
        }
        into->addWidget(made[i], row, column, entry.rowSpan, entry.columnSpan);
    }
    return grid;
}

void txShowFormControl(QWidget* widget, const TxFormControl& state)
{
    const QSignalBlocker quiet(widget);
    widget->setEnabled(state.enabled);
    const QString text = txToQt(state.text);
    QToolButton* browse = widget->findChild<QToolButton*>(kBrowseButton, Qt::FindDirectChildrenOnly);
    QLineEdit* edit = browse ? widget->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(widget);
    if (edit) {
        const QSignalBlocker quietEdit(edit);
        edit->setReadOnly(state.readOnly);
        if (edit->text() != text)
            edit->setText(text);
        if (browse)
            browse->setEnabled(!state.readOnly);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
        button->setChecked(state.checked);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (const std::wstring& item : state.items)
            items << txToQt(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(state.selection);
        if (combo->isEditable() && combo->currentText() != text)
            combo->setEditText(text);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setRange(state.lower, state.upper);
        spin->setValue(state.position);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setRange(state.lower, state.upper);
        slider->setValue(state.position);
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && !text.isEmpty()) {
        label->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !text.isEmpty()) {
        box->setTitle(text);
    }
}

void txConnectFormControl(QWidget* widget, UINT id, TxDialogForm& form, QObject* context,
                          const std::function<void()>& shown)
{
    const auto typed = [&form, shown, id](const QString& text) {
        form.FormTyped(id, txFromQt(text));
        shown();
    };
    const auto moved = [&form, shown, id](int position) {
        form.FormMoved(id, position);
        shown();
    };
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, context, [&form, shown, id](int index) {
            form.FormSelected(id, index);
            shown();
        });
        if (combo->lineEdit())
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, context, typed);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        QObject::connect(spin, &QSpinBox::valueChanged, context, moved);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QObject::connect(slider, &QSlider::valueChanged, context, moved);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textEdited, context, typed);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, context, [&form, shown, id] {
            form.FormClicked(id);
            shown();
        });
    } else if (auto* browse = widget->findChild<QToolButton*>(kBrowseButton, Qt::FindDirectChildrenOnly)) {
        QObject::connect(widget->findChild<QLineEdit*>(), &QLineEdit::textEdited, context, typed);
        QObject::connect(browse, &QToolButton::clicked, context, [&form, shown, id] {
            form.FormClicked(id);
            shown();
        });
    }
}
