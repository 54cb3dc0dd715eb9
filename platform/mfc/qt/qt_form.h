// The widgets of a form's controls: one widget per record, named by the control's id, laid
// out in the form's grid (a group box holds the controls within its cells in a grid of its
// own); each shows its control's state and hands what the user does to the form.
#pragma once
#include <QGridLayout>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "dialog_form.h"

// The widget of each record, in the records' order.
using TxFormWidgets = std::vector<std::pair<UINT, QWidget*>>;

// The records' widgets in a grid of parent's; an edit's text is a label left of it. The
// form gives the list and tree controls their widgets show, and the preview's surface.
QGridLayout* txLayOutForm(TxDialogForm& form, QWidget* parent, TxFormWidgets* widgets);
// The control's state on its widget, without the widget reporting it back.
void txShowFormControl(QWidget* widget, const TxFormControl& state);
// Called when a modal window is shown: once it stands, its native child windows (a preview's,
// and the controls beside it) are shown again. Qt decides at a native child's showing whether
// a modal window blocks it and does not look again when its own window turns modal, so a
// dialog opened from another modal dialog would otherwise drop every click on them.
void txUnblockNativeChildrenOnceShown(QWidget& window);
// The widget's user actions go to the form; shown runs after each.
void txConnectFormControl(QWidget* widget, UINT id, TxDialogForm& form, QObject* context,
                          const std::function<void()>& shown);
