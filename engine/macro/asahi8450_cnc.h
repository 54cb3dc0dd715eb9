// The ASAHI8450 controller: the FANUC dialect plus a custom program that the control runs by
// itself when a machining sub-program returns to the main program while #9000 asks for it.
#pragma once
#include <cstdint>

#include "macro/fanuc_cnc.h"

constexpr long kControllerAsahi8450 = 26;
// The program run after the returns, and the text shown as its block with messages.
constexpr double kAsahiCustomProgram = 8450.1;
inline constexpr wchar_t kAsahiCustomBlockText[] = L"M98P8450.1-ASAHI_CUSTOM-\n";

class CNCAsahi8450cnc : public CNCFanucBase {
public:
    CNCAsahi8450cnc() : CNCFanucBase(kControllerAsahi8450, L"", 9000, 9299) {}

    void FullReset() override;
    void EndOfCallLevel(void* word, void* definition) override;
    bool ncCustomCallActive() const { return ncCustomCallActive_; }

private:
    // What follows a return from a called program (the return has been made).
    void AfterReturn(double returnedProgram, double calledAs);

    bool ncCustomCallActive_ = false;
    int64_t savedPosition_ = -1; // where the main program went on when the custom call began
};
