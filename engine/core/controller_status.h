// Controller status formatters: the texts of the NC status items in the notation of the
// selected controller. One object lives from a controller's selection to its replacement.
#pragma once
#include <memory>
#include <string>

class CStatus {
public:
    virtual ~CStatus() = default;
    // The caller's format applied to the address text and a value.
    virtual std::wstring FormatAddressValue(const wchar_t* format, const wchar_t* address, double value);
    virtual std::wstring FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value);
    virtual std::wstring FormatWord(wchar_t letter, long value, int width);
    virtual std::wstring FormatWord4(wchar_t letter, long value, int width);
    virtual std::wstring FormatWord5(wchar_t letter, long value, int width);
    virtual std::wstring FormatValueItem(wchar_t letter, double value, bool keepZeros);
};

class CHidenhainStatus : public CStatus {
public:
    std::wstring FormatAddressValue(const wchar_t* format, const wchar_t* address, double value) override;
    std::wstring FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value) override;
    std::wstring FormatWord(wchar_t letter, long value, int width) override;
    std::wstring FormatValueItem(wchar_t letter, double value, bool keepZeros) override;
};

class CSiemensStatus : public CStatus {
public:
    std::wstring FormatAddressValue2(const wchar_t* format, const wchar_t* address, double value) override;
    std::wstring FormatWord(wchar_t letter, long value, int width) override;
    std::wstring FormatValueItem(wchar_t letter, double value, bool keepZeros) override;
};

constexpr long kControllerTypeHeidenhain = 25;
constexpr long kControllerTypeSiemens = 28;

// The formatter of a controller type.
std::unique_ptr<CStatus> statCreateControllerStatus(long controllerType);

// The formatter of the selected controller, made when a machine definition selects it.
CStatus* statControllerStatus();
void statSelectControllerStatus(long controllerType);
void statFreeControllerStatus();
