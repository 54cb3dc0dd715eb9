// The tool dialogs' shared helpers.
#include "toolparts/tool_services.h"

#include <cstring>
#include <cwchar>

#include "foundation/shell_status.h"
#include "gui_view.h"
#include "form_dialog.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/setup_format.h"

namespace {

#include "toolparts/tool_services.txres.inc"

} // namespace

// Holds the conversions between values and field texts that the tool dialogs share, their message
// helpers and a set of services that work without a frame. Field numbers pass through one pair of
// functions, so showing and reading use the same format. Values kept as float bits and text
// numbers with their prefix likewise have a function for each direction.
void TxExchangeNumbers(TxFormExchange& dx, UINT firstId, double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        std::wstring text = TxToolNumberText(values[i]);
        dx.Text(firstId + static_cast<UINT>(i), text);
        // Written back only when saving, so that showing 1.23456 with four decimals does not round
        // the stored value.
        if (dx.Saving())
            values[i] = TxToolNumber(text);
    }
}

const TxToolServices& TxNoToolServices()
{
    // The initialisers are positional and must follow the member order of TxToolServices. Each
    // member gets a callable, because calling an empty std::function throws. The object is static,
    // so dialogs may keep the reference.
    static const TxToolServices none{
        [] {}, [] {}, [] { return true; }, [](bool) {}, [](long, bool) { return static_cast<long>(kShellNoIndex); }, [](long) { return static_cast<long>(kShellNoIndex); },
        [](long) { return std::wstring(); }, [](long) { return std::wstring(); }, [] { return std::wstring(); },
        [] { return DWORD{0}; },
        [] { return false; }, [] { return false; }, [](long, long) {}, [](long) { return std::wstring(); },
        // without a frame there is no progress dialog: the rebuild runs at once
        [](CWnd*, const tagGUIPackParams& block) {
            // The engine call takes a pointer it may write through, so it gets a copy of the const
            // block.
            tagGUIPackParams copy = block;
            return guiSetPreviewIdxhead(&copy, 1);
        },
        [] {},
        [](CWnd*, long, const std::wstring&) { return TxShapeFileChosen{}; }};
    return none;
}

int TxToolBox(UINT textId, UINT type, const std::wstring& before, const std::wstring& after)
{
    std::wstring text;
    AfxLoadString(textId, text);
    return AfxMessageBox((before + text + after).c_str(), type, textId);
}

std::wstring TxToolNumberText(double value) { return TxSetupNumberText(value); }

double TxToolNumber(const std::wstring& text) { return TxSetupNumber(text); }

float TxToolFloat(int32_t bits)
{
    float value;
    // Copies the bits, where a cast would convert the number: 0x3F800000 becomes 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t TxToolFloatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

long TxToolInteger(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    // Leading digits are enough: "12abc" gives 12, while "abc" and an empty text give 0.
    return end == text.c_str() ? 0 : value;
}

void TxTellItemStored(CWnd* owner, long number, uint32_t kind)
{
    if (!owner)
        return;
    const auto wParam = static_cast<WPARAM>(number);
    const auto lParam = static_cast<LPARAM>(kind);
    if (owner->GetSafeHwnd()) {
        owner->SendMessage(UM_ITEM_STORED, wParam, lParam);
        return;
    }
    LRESULT result = 0;
    owner->OnWndMsg(UM_ITEM_STORED, wParam, lParam, &result);
}

namespace {
const std::wstring kTextNumberPrefix = L"T$";
constexpr size_t kTextNumberChars = 127;
} // namespace

std::wstring TxToolStoredTextNumber(const std::wstring& shown)
{
    // The limit counts the prefix, so at most 125 characters of the shown text are kept.
    return (kTextNumberPrefix + shown).substr(0, kTextNumberChars);
}

std::wstring TxToolShownTextNumber(const std::wstring& stored)
{
    // The prefix is removed by length without being compared. The size test also keeps substr from
    // throwing on a text shorter than two characters.
    return stored.size() > kTextNumberPrefix.size() ? stored.substr(kTextNumberPrefix.size(), kTextNumberChars)
                                                    : std::wstring();
}
