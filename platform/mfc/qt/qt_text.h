// Wide text to and from Qt's strings.
#pragma once
#include <QString>

#include <string>

inline QString txToQt(const std::wstring& text) { return QString::fromStdWString(text); }
inline std::wstring txFromQt(const QString& text) { return text.toStdWString(); }
