#include "platform/record_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "formats/record_code_page.h"

namespace krv {
namespace {

const char* CodePage(int languageIndex) {
  return languageIndex == 2 ? "GBK" : "Windows-1252";
}

// Bytes the code page cannot show stand for themselves as private-use
// characters U+F780..U+F7FF.
constexpr char32_t kOwnByte = 0xF700;

// GBK a character at a time, so that a byte pair that does not come back the
// same is kept as its bytes.
class GbkCodePage : public RecordCodePage {
 public:
  std::string ToUtf8(std::string_view bytes) const override {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x80) {
        out += static_cast<char>(b);
        continue;
      }
      if (i + 1 < bytes.size()) {
        const std::string pair(bytes.substr(i, 2));
        QStringDecoder decoder("GBK");
        const QString text = decoder(QByteArray(pair.data(), 2));
        if (decoder.isValid() && !decoder.hasError() && !text.isEmpty() &&
            text != QString(QChar::ReplacementCharacter) && Encode(text) == pair) {
          out += text.toStdString();
          ++i;
          continue;
        }
      }
      AppendUtf8(out, kOwnByte + b);
    }
    return out;
  }
  std::optional<std::string> FromUtf8(std::string_view text) const override {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      const auto c = NextCodePoint(text, at);
      if (!c) return std::nullopt;
      if (*c < 0x80) {
        out += static_cast<char>(*c);
      } else if (*c >= kOwnByte + 0x80 && *c <= kOwnByte + 0xFF) {
        out += static_cast<char>(*c - kOwnByte);
      } else {
        const std::optional<std::string> bytes = Encode(QString::fromUcs4(&*c, 1));
        if (!bytes) return std::nullopt;
        out += *bytes;
      }
    }
    return out;
  }

 private:
  static std::optional<std::string> Encode(const QString& text) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder(text);
    if (!encoder.isValid() || encoder.hasError() || bytes.isEmpty() ||
        (bytes == "?" && text != QStringLiteral("?")))
      return std::nullopt;
    return bytes.toStdString();
  }
};

}  // namespace

void RegisterRecordCodePages() {
  static const GbkCodePage gbk;
  if (QStringDecoder("GBK").isValid()) RegisterInterfaceCodePage(2, &gbk);
}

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
