#include "platform/record_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace krv {
namespace {

const char* CodePage(int languageIndex) {
  return languageIndex == 2 ? "GBK" : "Windows-1252";
}

}  // namespace

QString RecordTextToQt(const std::string& bytes, int languageIndex) {
  QStringDecoder decoder(CodePage(languageIndex));
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (!decoder.isValid()) return QString::fromLatin1(raw);
  return decoder(raw);
}

std::string RecordTextFromQt(const QString& text, int languageIndex) {
  QStringEncoder encoder(CodePage(languageIndex), QStringConverter::Flag::Default);
  if (!encoder.isValid()) return text.toLatin1().toStdString();
  const QByteArray bytes = encoder(text);
  return bytes.toStdString();
}

RecordTextValue::RecordTextValue(std::string bytes, int languageIndex)
    : bytes_(std::move(bytes)),
      shown_(RecordTextToQt(bytes_, languageIndex)),
      languageIndex_(languageIndex) {}

std::string RecordTextValue::BytesFor(const QString& text) const {
  if (text == shown_) return bytes_;
  return RecordTextFromQt(text, languageIndex_);
}

}  // namespace krv
