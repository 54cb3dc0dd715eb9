// The kind pages of the tool setting dialog: grids of kind buttons, each drawing its kind
// and starting a new milling tool, holder, insert or attachment of that kind on the page's
// channel, and the tool library's browser on the page's kinds. Both pages are pages of the
// dialog's tab control, so their controls live in the dialog's form.
#pragma once
#include <cstdint>
#include <vector>

#include "form_dialog.h"
#include "toolparts/tool_buttons.h"

struct TxEditorTarget;

// A kind button and the kind it starts.
struct TxKindButton {
    UINT id;
    int32_t kind;
};

// Milling tools, holders and milling attachments.
class CToolSettingTabMill {
public:
    static constexpr UINT kFirstMillKind = 1706, kLibraryMenu = 2594, kAttachmentLabel = 2314;
    // The entries of the library menu.
    enum LibraryItem { kLibraryMillTools, kLibraryHolders, kLibraryAttachments };

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    // The buttons' kinds and pictures; the milling-only edition has no attachments.
    void Bind(CTxFormDialog& form, DWORD edition);
    // Whether the id was one of the page's buttons (its editor then ran).
    bool OnButton(UINT id, const TxEditorTarget& target);
    bool OnMenu(UINT id, int item, const TxEditorTarget& target);
    // The kind keys of the milling tool buttons, in order.
    static const std::vector<int32_t>& MillKindButtons();

    long m_nChannel = 0;

private:
    std::vector<CTxToolButtonMill> m_millButtons;
    std::vector<CTxToolButtonHolder> m_holderButtons;
    std::vector<CTxToolButtonAtt> m_attachmentButtons;
    CTxToolMenuButtonLib m_libraryMenu;
};

// Turning inserts and turning attachments.
class CToolSettingTabBite {
public:
    static constexpr UINT kInsertLibrary = 2398, kAttachmentLibraryButton = 2400, kAttachmentLabel = 2313;

    static void AddItems(std::vector<TxFormItem>& items, int page, int row);
    void Bind(CTxFormDialog& form);
    bool OnButton(UINT id, const TxEditorTarget& target);

    long m_nChannel = 0;

private:
    std::vector<CTxToolButtonBite> m_insertButtons;
    std::vector<CTxToolButtonAtt> m_attachmentButtons;
    CTxToolButtonLib m_libraryButton;
    CTxToolButtonLib m_attachmentLibraryButton;
};
