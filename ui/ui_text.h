#pragma once
// Texts between the core and Qt. Language texts and messages are UTF-8; the
// fixed texts of the records are bytes, one character each (U+0000..U+00FF),
// so any byte survives a trip through a window.

#include <QString>
#include <filesystem>
#include <string>

#include "base/path_text.h"

namespace krv {

inline QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// A file name the user chose, in the system's own characters.
inline std::filesystem::path ToPath(const QString& text) {
  return PathFromText(ToUtf8(text));
}

inline QString FromBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string ToBytes(const QString& text) {
  return text.toLatin1().toStdString();
}

// Messages carry CR LF between lines.
inline QString MessageBoxText(const std::string& utf8) {
  return FromUtf8(utf8).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace krv
