#pragma once
// The texts of the records (channel names, messages, book names, the embedded
// information) are bytes of the system's 8-bit code page: GBK (code page 936)
// in the Chinese interface, Windows-1252 otherwise. Showing a text never
// changes its bytes; a text the user did not touch is written back as it was
// (RecordTextField keeps the bytes).

#include <QString>
#include <string>

namespace krv {

// Bytes (as stored) to the text shown.
QString RecordTextToQt(const std::string& bytes, int languageIndex);
// The text typed to bytes; a character the code page lacks becomes "?".
std::string RecordTextFromQt(const QString& text, int languageIndex);

// A record text shown in a field: remembers the bytes it came from, so that
// unchanged text gives back exactly those bytes (GBK cannot show every byte
// sequence, and a round trip through it would change them).
// Registers the code pages above for the core's exchange of record texts
// (CSV names as UTF-8); the windows that write or read CSV call it first.
void RegisterRecordCodePages();

class RecordTextValue {
 public:
  RecordTextValue() = default;
  RecordTextValue(std::string bytes, int languageIndex);
  const QString& Shown() const { return shown_; }
  // The bytes for text: the original ones while text is what was shown.
  std::string BytesFor(const QString& text) const;

 private:
  std::string bytes_;
  QString shown_;
  int languageIndex_ = 1;
};

}  // namespace krv
