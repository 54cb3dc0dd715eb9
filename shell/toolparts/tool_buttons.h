// The kind buttons of the tool dialogs: a push button of a form with its kind's name as
// caption and, in the image control above it, its kind's picture. A press reaches the
// owning dialog as the button's own command; the button only looks.
#pragma once
#include <cstdint>
#include <string>

#include "form_dialog.h"

class CTxToolButton {
public:
    virtual ~CTxToolButton() = default;
    // The form's button and the image control that shows its picture.
    void Bind(CTxFormDialog& dialog, UINT buttonId, UINT imageId);
    // The caption and picture of the kind, replacing what the button showed; nothing here.
    virtual void SetToolKind(int32_t) {}

protected:
    // Caption and picture from the bitmap of count images; a kind the button does not
    // know (image -1) gets an empty caption and no picture.
    void Show(unsigned bitmap, int count, const std::wstring& caption, int image);

private:
    CTxFormDialog* m_pDialog = nullptr;
    UINT m_nButton = 0, m_nImage = 0;
};

class CTxToolButtonMill : public CTxToolButton {
public:
    void SetToolKind(int32_t kind) override;
};

class CTxToolButtonBite : public CTxToolButton {
public:
    void SetToolKind(int32_t kind) override;
};

// A holder kind's button.
class CTxToolButtonHolder : public CTxToolButton {
public:
    void SetToolKind(int32_t kind) override;
};

// The caption text of an attachment kind's button; 0 for another kind.
unsigned TxAttachmentCaptionId(int32_t kind);

// An attachment kind's button.
class CTxToolButtonAtt : public CTxToolButton {
public:
    void SetToolKind(int32_t kind) override;
};

// The button of the tool library's browser: the library's look whatever the kind.
class CTxToolButtonLib : public CTxToolButton {
public:
    void SetToolKind(int32_t kind) override;
};

// A kind button that also drops down a menu; its picture and caption come from
// InitToolImage, which shows nothing here.
class CTxToolMenuButton : public CTxToolButton {
public:
    virtual void InitToolImage() {}
};

// The menu button of the tool library's browser, in the library's look.
class CTxToolMenuButtonLib : public CTxToolMenuButton {
public:
    void InitToolImage() override;
};
