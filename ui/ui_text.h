#pragma once
// Texts between the core and Qt. Language texts and messages are UTF-8; the
// fixed texts of the records are bytes, one character each (U+0000..U+00FF),
// so any byte survives a trip through a window.

#include <QString>
#include <string>

namespace krv {

inline QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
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
