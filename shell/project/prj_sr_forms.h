// Registration of the value forms that sections name directly but the serializer base has
// no short form for: flag-word bits, plain 16-bit and 8-bit numbers, 8-bit switches,
// texts and points. A section that uses them derives from this class.
#pragma once
#include "gui_engine.h"
#include "project/prj_serializer.h"

#include <cstddef>
#include <memory>
#include <string>

// The engine's settings of one exchange type, or null while the engine refuses the type;
// a section then keeps the values it holds.
inline std::unique_ptr<tagGUIPackParams> PrjGetEngineSetting(long type)
{
    auto params = std::make_unique<tagGUIPackParams>();
    if (guiGetSimSetting(type, params.get()) != 0)
        return nullptr;
    return params;
}

// A key that is one bit of a section's flag word.
struct TxPrjFlagKey {
    const wchar_t* key;
    int32_t id;
    uint32_t mask;
};

class CTxPrjSrForms : public CTxPrjSerializer {
protected:
    template <size_t N>
    void RegisterFlagBits(const TxPrjFlagKey (&keys)[N], uint32_t* word)
    {
        for (const TxPrjFlagKey& bit : keys)
            RegisterFlagBit(bit.key, bit.id, word, bit.mask);
    }
    // One bit of a flag word, written "ON" or "OFF" on every save.
    int RegisterFlagBit(const wchar_t* key, int32_t id, uint32_t* word, uint32_t mask)
    {
        return RegisterTarget(key, id, {word, kPrjTargetLong, kPrjFormatFlag, kPrjSaveAlways, 0, mask});
    }
    int RegisterWord(const wchar_t* key, int32_t id, uint16_t* member, int32_t saveRule)
    {
        return RegisterTarget(key, id, {member, kPrjTargetWord, kPrjFormatPlain, saveRule, 0, 0});
    }
    int RegisterByte(const wchar_t* key, int32_t id, uint8_t* member)
    {
        return RegisterTarget(key, id, {member, kPrjTargetByte, kPrjFormatPlain, kPrjSaveAlways, 0, 0});
    }
    int RegisterByteSwitch(const wchar_t* key, int32_t id, uint8_t* member)
    {
        return RegisterTarget(key, id, {member, kPrjTargetByte, kPrjFormatOnOff, kPrjSaveAlways, 0, 0});
    }
    int RegisterText(const wchar_t* key, int32_t id, std::wstring* member)
    {
        return RegisterTarget(key, id, {member, kPrjTargetString, kPrjFormatPlain, kPrjSaveUnlessDefault, 0, 0});
    }
    int RegisterPoint(const wchar_t* key, int32_t id, double (*point)[3])
    {
        return RegisterTarget(key, id, {point, kPrjTargetPoint, kPrjFormatPlain, kPrjSaveUnlessDefault, 0, 0});
    }
private:
    int RegisterTarget(const wchar_t* key, int32_t id, const TargetInfo& target)
    {
        Target(id) = target;
        return AddCommand(key, id);
    }
};
