// Type-checked printf-style formatting of message texts. Registered texts are used as
// formats, so every placeholder is checked against the argument actually passed: a
// placeholder without a fitting argument prints "?" instead of reading random memory.
#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

class MsgArg {
public:
    enum class Kind { Integer, Real, Text };

    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    MsgArg(T value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
    MsgArg(double value) : kind_(Kind::Real), real_(value) {}
    MsgArg(float value) : kind_(Kind::Real), real_(value) {}
    MsgArg(const wchar_t* text) : kind_(Kind::Text), text_(text) {}
    MsgArg(wchar_t* text) : kind_(Kind::Text), text_(text) {}
    MsgArg(const std::wstring& text) : kind_(Kind::Text), text_(text.c_str()) {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    const wchar_t* text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    const wchar_t* text_ = nullptr;
};

// Formats with the system's conventions ("%s" and "%c" are wide). Length modifiers in the
// format are ignored: the argument's own type decides. "%n", "%p" and "*" widths are
// never honoured.
std::wstring msgFormat(const wchar_t* format, const MsgArg* args, std::size_t count);

// A message text reported without its values, or named as another message's cause: the
// sentence before the values, which the texts put after ": " ("The file cannot be
// written: %s" reads "The file cannot be written.").
std::wstring msgTextWithoutValues(const wchar_t* format);
