// A self-drawn view's widget: Qt paints the view's client area through QPainter (the view's
// OnDraw with a painter context), draws its caret and the input method's composition text
// at the caret, keeps two scroll bars in step with the view's scroll state, and sends keys,
// characters (also the input method's committed text), mouse, wheel and focus to the
// view as window messages on the GUI thread.
#pragma once
#include <QWidget>

class CView;

// The widget for view, a child of parent; the view's peer while the widget lives.
QWidget* TxQtCreateEditorWidget(CView& view, QWidget* parent);
