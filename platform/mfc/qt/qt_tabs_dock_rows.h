// The list of a tabs dock as its pane gives it: each row's texts and colours, the selected
// row in the colours the pane chose; and files dropped on the dock handed to the pane.
#pragma once
#include <QMimeData>
#include <QObject>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

#include "window_peer.h"

// Draws a selected cell in the selection colours its item holds (the style's own without).
class TxQtRowLookDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The row of the list shown as the pane gives it: name left, value right, each in its look.
void txShowDockRow(QTableWidget& list, int row, const TxDockRow& shown);

// Takes drags of local files onto the widget and everything inside it, and hands the
// dropped files' paths on.
class TxQtFileDrop : public QObject {
public:
    TxQtFileDrop(QWidget& widget, std::function<void(const std::vector<std::wstring>&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_widget;
    std::function<void(const std::vector<std::wstring>&)> m_dropped;
};

// The local files a drag carries: none when it carries anything else as well.
std::vector<std::wstring> txDraggedFiles(const QMimeData* data);
