// The shape file dialog and its Tessellation button.
#include "filedlg/shape_file_dialog.h"

#include <algorithm>
#include <filesystem>

#include "gui_engine.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/shape_file_option.h"

namespace {

constexpr UINT kTextOptions = 31204, kTextNotStep = 40110, kTextNoName = 31202, kTextMissing = 31203;

#include "filedlg/shape_file_dialog.txres.inc"

std::wstring text(UINT id)
{
    std::wstring loaded;
    AfxLoadString(id, loaded);
    return loaded;
}

} // namespace

void CTxShapeFileOpenHandler::OnButtonClicked(CFileDialog& dialog, UINT id)
{
    if (id != CTxShapeFileDialog::kOptions)
        return;
    if (m_nStepFilter <= 0 || dialog.m_nCurrentFilter != m_nStepFilter) {
        AfxMessageBox(kTextNotStep, MB_ICONERROR);
        return;
    }
    const std::wstring path = dialog.m_strCurrentPath;
    if (path.empty()) {
        AfxMessageBox(kTextNoName, MB_ICONWARNING);
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        AfxMessageBox((text(kTextMissing) + L"\n" + path).c_str(), MB_ICONWARNING, kTextMissing);
        return;
    }
    CShapeFileOption options(path, nullptr);
    if (options.DoModal() == IDOK)
        guiSetOCCSTEPParam(options.m_dDeflection, options.m_dAngle, path.c_str());
}

CTxShapeFileDialog::CTxShapeFileDialog(CWnd* parent, int kind, int selection, int defaultSlot)
    : TxDynamic(TRUE, parent, kind, selection, FALSE, defaultSlot)
{
    const auto step = std::find(m_slots.begin(), m_slots.end(), kStepSlot);
    if (step == m_slots.end())
        return;
    m_handler.m_nStepFilter = static_cast<int>(step - m_slots.begin()) + 1;
    AddPushButton(kOptions, text(kTextOptions));
    SetEvents(&m_handler);
}

CTxShapeFileDialog::~CTxShapeFileDialog() { SetEvents(nullptr); }

namespace {

// The dialog run from the path given (the kind's last folder when empty): the chosen path,
// recorded in the engine, or empty when the user cancelled.
std::wstring choosePath(CTxShapeFileDialog& dialog, const std::wstring& path)
{
    if (path.empty())
        dialog.LoadInitialFolder();
    else
        dialog.SetInitialPath(path.c_str());
    if (dialog.DoModal() != IDOK)
        return std::wstring();
    dialog.StorePathToEngine();
    return dialog.GetPathName();
}

// The engine keeps a tessellation only for the file finally chosen: one set for another file
// (or with nothing chosen) would be taken for the next STEP file read.
void keepTessellationOnlyFor(const std::wstring& chosen)
{
    double deflection = 0, angle = 0;
    wchar_t setFor[kGuiPathChars] = {};
    guiGetOCCSTEPParam(&deflection, &angle, setFor);
    if (chosen.empty() || chosen != setFor)
        guiSetOCCSTEPParam(0, 0, L"");
}

} // namespace

CSetWrkJigShape::ShapeFileChoice TxChooseShapeFile(CWnd* parent, int kind, const std::wstring& path)
{
    CTxShapeFileDialog dialog(parent, kind);
    CSetWrkJigShape::ShapeFileChoice choice;
    choice.path = choosePath(dialog, path);
    if (!dialog.OffersStep())
        return choice;
    double deflection = 0, angle = 0;
    wchar_t setFor[kGuiPathChars] = {};
    guiGetOCCSTEPParam(&deflection, &angle, setFor);
    // a tessellation set for another file than the one finally chosen is not this file's
    if (!choice.path.empty() && choice.path == setFor) {
        choice.deflection = deflection;
        choice.angle = angle;
    }
    guiSetOCCSTEPParam(0, 0, L"");
    return choice;
}

std::wstring TxChooseShapeFileToLoad(CWnd* parent, int kind, const std::wstring& path)
{
    CTxShapeFileDialog dialog(parent, kind);
    const std::wstring chosen = choosePath(dialog, path);
    keepTessellationOnlyFor(chosen);
    return chosen;
}

TxShapeFileChosen TxChooseAttachmentShapeFile(CWnd* parent, int kind, const std::wstring& path)
{
    // the attachments' shape files keep their own last path in the engine (selection 1)
    CTxShapeFileDialog dialog(parent, kind, 1);
    TxShapeFileChosen chosen;
    chosen.path = choosePath(dialog, path);
    chosen.step = !chosen.path.empty() && dialog.StepChosen();
    keepTessellationOnlyFor(chosen.path);
    return chosen;
}
