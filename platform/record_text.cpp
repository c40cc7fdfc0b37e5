/*
 * Converts record text bytes to and from QString, in GBK for language index 2 and Windows-1252 for
 * every other index. Qt's converter for the code page is used when it is valid. Otherwise the
 * program's own code pages do the work, with GBK taken from the system code page 936 on Windows
 * and from Qt's GBK decoder elsewhere. The own GBK page converts one character at a time and keeps
 * each byte it cannot round-trip as the private-use character U+F700 plus the byte, so FromUtf8
 * gives that byte back. RecordTextValue keeps the original bytes, so a text that was not edited
 * returns them exactly.
 */
#include "platform/record_text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <string>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "formats/record_code_page.h"

namespace krv {
namespace {

#ifdef Q_OS_WIN
// Qt converts GBK only with ICU, which the Windows build has not; Windows
// itself has it as code page 936.
constexpr UINT kGbkCodePage = 936;

bool GbkAvailable() {
  return ::IsValidCodePage(kGbkCodePage) != 0;
}

std::optional<QString> DecodeGbk(const std::string& bytes) {
  // Four wide characters are enough for the byte pairs ToUtf8 passes. Input that does not fit
  // gives 0 and therefore nullopt.
  wchar_t wide[4] = {};
  const int n = ::MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), wide, 4);
  if (n <= 0) return std::nullopt;
  return QString::fromWCharArray(wide, n);
}

std::optional<std::string> EncodeGbk(const QString& text) {
  const std::wstring wide = text.toStdWString();
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS together with usedDefault makes a character without an exact GBK form
  // fail, instead of being replaced.
  const int n = ::WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                      static_cast<int>(wide.size()), bytes, sizeof bytes, nullptr,
                                      &usedDefault);
  if (n <= 0 || usedDefault) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(n));
}
#else
bool GbkAvailable() {
  return QStringDecoder("GBK").isValid();
}

std::optional<QString> DecodeGbk(const std::string& bytes) {
  QStringDecoder decoder("GBK");
  const QString text = decoder(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // An invalid decoder or any decoding error gives nullopt rather than text containing replacement
  // characters.
  if (!decoder.isValid() || decoder.hasError()) return std::nullopt;
  return text;
}

std::optional<std::string> EncodeGbk(const QString& text) {
  QStringEncoder encoder("GBK");
  const QByteArray bytes = encoder(text);
  if (!encoder.isValid() || encoder.hasError()) return std::nullopt;
  return bytes.toStdString();
}
#endif

const char* CodePage(int languageIndex) {
  // Only index 2 maps to GBK; every other index maps to Windows-1252.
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
      // A pair is accepted only when it decodes to something other than the replacement character
      // and encodes back to the same two bytes. Otherwise only its first byte is kept, and the
      // next byte is examined on its own.
      if (i + 1 < bytes.size()) {
        const std::string pair(bytes.substr(i, 2));
        const std::optional<QString> text = DecodeGbk(pair);
        if (text && !text->isEmpty() && *text != QString(QChar::ReplacementCharacter) &&
            Encode(*text) == pair) {
          out += text->toStdString();
          ++i;
          continue;
        }
      }
      // For example, a byte 0x81 that is kept this way becomes U+F781. A lone last byte at or
      // above 0x80 also lands here.
      AppendUtf8(out, kOwnByte + b);
    }
    return out;
  }
  std::optional<std::string> FromUtf8(std::string_view text) const override {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      const auto c = NextCodePoint(text, at);
      // A single malformed UTF-8 sequence fails the whole conversion.
      if (!c) return std::nullopt;
      if (*c < 0x80) {
        out += static_cast<char>(*c);
      } else if (*c >= kOwnByte + 0x80 && *c <= kOwnByte + 0xFF) {
        // The private-use range U+F780..U+F7FF turns back into the byte it stands for.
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
    const std::optional<std::string> bytes = EncodeGbk(text);
    // A "?" produced for anything other than "?" is treated as a substitution and counts as
    // failure.
    if (!bytes || bytes->empty() || (*bytes == "?" && text != QStringLiteral("?")))
      return std::nullopt;
    return bytes;
  }
};

const GbkCodePage& Gbk() {
  static const GbkCodePage gbk;
  return gbk;
}

// The program's own code page of a language, for a system whose Qt has none.
const RecordCodePage& OwnCodePage(int languageIndex) {
  // When GBK is unavailable, index 2 falls back to Windows-1252.
  if (languageIndex == 2 && GbkAvailable()) return Gbk();
  return Windows1252CodePage();
}

}  // namespace

void RegisterRecordCodePages() {
  // The GBK page is registered only when the system can convert GBK.
  if (GbkAvailable()) RegisterInterfaceCodePage(2, &Gbk());
}

QString RecordTextToQt(const std::string& bytes, int languageIndex) {
  QStringDecoder decoder(CodePage(languageIndex));
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Without a converter of Qt's for the code page (Windows: no ICU), the
  // program's own code pages read the bytes.
  if (!decoder.isValid()) return QString::fromStdString(OwnCodePage(languageIndex).ToUtf8(bytes));
  return decoder(raw);
}

std::string RecordTextFromQt(const QString& text, int languageIndex) {
  QStringEncoder encoder(CodePage(languageIndex), QStringConverter::Flag::Default);
  if (!encoder.isValid()) {
    const auto bytes = OwnCodePage(languageIndex).FromUtf8(text.toStdString());
    // If the own code page cannot encode the text, its Latin-1 bytes are used instead.
    return bytes ? *bytes : text.toLatin1().toStdString();
  }
  const QByteArray bytes = encoder(text);
  return bytes.toStdString();
}

RecordTextValue::RecordTextValue(std::string bytes, int languageIndex)
    : bytes_(std::move(bytes)),
      shown_(RecordTextToQt(bytes_, languageIndex)),
      languageIndex_(languageIndex) {}

std::string RecordTextValue::BytesFor(const QString& text) const {
  // An unchanged text returns its original bytes, even where decoding and encoding again would not
  // reproduce them.
  if (text == shown_) return bytes_;
  return RecordTextFromQt(text, languageIndex_);
}

}  // namespace krv
