// Text cut or copied in the program reaches other programs, and text they copy can be pasted
// here: the process's own clipboard is only for runs without a window.
#include "mfc/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "view.h"

namespace {

class QtTextClipboard : public TxClipboard {
public:
    bool HasText() const override
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        return data && data->hasText();
    }
    bool GetText(std::wstring& out) const override
    {
        if (!HasText())
            return false;
        out = QGuiApplication::clipboard()->text().toStdWString();
        return true;
    }
    bool SetText(const std::wstring& text) override
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        clipboard->setText(QString::fromStdWString(text));
        return true;
    }
};

QtTextClipboard g_qtClipboard;

} // namespace

void txInstallQtClipboard()
{
    TxSetClipboard(&g_qtClipboard);
}

void txRemoveQtClipboard()
{
    TxSetClipboard(nullptr);
}
