// The engine's adjustable messages as the message page edits them: each message's setting
// (0 an error, 1 a warning, 2 left out, the order the page offers them in), the rows a
// category shows, and the settings file's "MessAttr" keys that keep the settings that
// differ from the engine's defaults.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"

class CEnvGroupWriter;
class CTxGuiXML;

class TxMessageAttrList {
public:
    static constexpr int kError = 0, kWarning = 1, kLeftOut = 2;
    static constexpr int kSettings = 3;
    // No message stands for the row.
    static constexpr int kNoMessage = -1;

    // The setting an engine flag word stands for, and the engine's value of a setting.
    static int SettingOf(int32_t flags);
    static int32_t EngineValue(int setting);
    // "MessAttr" and the message's code.
    static std::wstring KeyOf(int32_t code);

    // The engine's messages as it holds them now.
    void Read();
    size_t Count() const { return attributes.size(); }
    const tagGUIMessAttr& Attr(size_t index) const { return attributes[index]; }
    int Current(size_t index) const { return currentIndex[index]; }
    int Default(size_t index) const { return defaultIndex[index]; }
    void SetCurrent(size_t index, int setting);
    void RestoreDefaults() { currentIndex = defaultIndex; }

    // Category 0 shows every message, 1 and 2 theirs: the row's message, or kNoMessage.
    int IndexOfRow(int category, int row) const;

    // The settings the user changed to the engine and the settings file: a message at its
    // default setting loses its key. Returns how many changed.
    int Apply(CEnvGroupWriter& writer) const;

private:
    std::vector<tagGUIMessAttr> attributes;
    // per message, the page's index of its current and of its default setting
    std::vector<int> currentIndex, defaultIndex;
    // the messages of category 1 and of category 2, in the engine's order
    std::vector<int> categoryList1, categoryList2;
};

// At start: the engine's message settings back to their defaults, then every "MessAttr" key
// of the document applied.
void TxApplyMessageAttrKeys(CTxGuiXML& xml);
