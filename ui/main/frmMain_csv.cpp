// File > Import channels and Export channels: the memory channels as CSV in
// this program's columns or CHIRP's.

#include <algorithm>
#include <set>

#include "app/bilingual_text.h"
#include "app/message_table.h"
#include "app/reason_text.h"
#include "base/atomic_file.h"
#include "exchange/channel_csv.h"
#include "platform/record_text.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/frmMain.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

// The filter label for both the import and the export file dialog.
constexpr BilingualText kCsvFiles = {"Channel list", "信道列表"};
constexpr BilingualText kImportStep = {"Import channels", "导入信道"};
// Asked before the file dialog: Yes picks CsvFormat::Chirp, No picks CsvFormat::Krv620, and Cancel
// stops before any file is chosen.
constexpr BilingualText kChirpQuestion = {
    "Write the columns CHIRP reads (Location, Name, Frequency, ...)?\r\n"
    "Yes: CHIRP's columns. No: every field of this program's channels.",
    "写入 CHIRP 读取的列（Location、Name、Frequency……）？\r\n"
    "是：CHIRP 的列。否：本程序信道的全部字段。"};
constexpr BilingualText kRefusedRows = {"%1 row(s) of the file are refused:",
                                        "文件中有 %1 行被拒绝："};
constexpr BilingualText kApplyGoodRows = {"Import the other %1 row(s)?", "导入其余 %1 行？"};
constexpr BilingualText kNothingImported = {"No channel was imported.", "没有导入任何信道。"};
constexpr BilingualText kChangedRows = {"%1 row(s) of the file were changed on the way in:",
                                        "文件中有 %1 行在导入时被修改："};
// The most refusals or changes listed in one message; with 25, the first 20 are listed and then a
// line holding only "…".
constexpr int kRefusalsShown = 20;

// Pick gives UTF-8 text; as a QString it can take .arg, which fills in %1 with a count.
QString Text(const BilingualText& text, int language) {
  return QString::fromUtf8(Pick(text, language));
}

}  // namespace

void frmMain::FileExportChannels() {
  const int language = state_.LanguageIndex;
  RegisterRecordCodePages();  // names as UTF-8 through GBK in the Chinese interface
  const MessageAnswer chirp = dialogs_.Ask(Pick(kChirpQuestion, language),
                                           MessageButtons::YesNoCancel, MessageIcon::Question);
  if (chirp == MessageAnswer::Cancel) return;
  QString initial = QString::fromStdString(state_.CurrentFileName);
  // The suggested name is the configuration's file name with a trailing ".dat" in any case swapped
  // for ".csv": "radio.DAT" becomes "radio.csv", while "radio.bin" becomes "radio.bin.csv".
  if (initial.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) initial.chop(4);
  const QString path = fileDialogs_->SaveFileName(
      this, initial + QStringLiteral(".csv"),
      FileFilter(Text(kCsvFiles, language), QStringLiteral("csv")), QStringLiteral("csv"));
  // An empty path means the save dialog was cancelled.
  if (path.isEmpty()) return;
  const std::string text =
      ChannelsCsv(state_, chirp == MessageAnswer::Yes ? CsvFormat::Chirp : CsvFormat::Krv620);
  // On failure the generic file error is shown with the reason SaveFile describes, in the
  // interface language.
  if (const SaveResult saved =
          SaveFile(ToPath(path), std::vector<std::uint8_t>(text.begin(), text.end()));
      !saved.ok())
    dialogs_.ShowMessage(
        MessageText(Msg::FileError, language) + "\r\n" + ReasonText(saved.Describe(), language),
        MessageIcon::Exclamation);
}

void frmMain::FileImportChannels() {
  const int language = state_.LanguageIndex;
  RegisterRecordCodePages();
  const QString path = fileDialogs_->OpenFileName(
      this, FileFilter(Text(kCsvFiles, language), QStringLiteral("csv")));
  if (path.isEmpty()) return;
  // The read is capped at 16 * 1024 * 1024 bytes (16 MiB); when ReadWholeFile gives nothing back,
  // only the generic file error is shown.
  const auto bytes = ReadWholeFile(ToPath(path), 16 * 1024 * 1024);
  if (!bytes) {
    dialogs_.ShowMessage(MessageText(Msg::FileError, language), MessageIcon::Exclamation);
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The columns tell the format: CHIRP's start with Location.
  const std::string head(text.substr(0, text.find('\n')));
  const CsvFormat format =
      head.find("Location") != std::string::npos ? CsvFormat::Chirp : CsvFormat::Krv620;
  const CsvChannels rows = ReadChannelsCsv(state_, text, format);
  // Refused rows are listed by file line with their reasons. If no row was accepted the import
  // ends there; otherwise the user decides whether the accepted rows go in.
  if (!rows.refused.empty()) {
    std::string list = Text(kRefusedRows, language).arg(rows.refused.size()).toStdString();
    for (std::size_t i = 0; i < rows.refused.size() && i < kRefusalsShown; ++i)
      list += "\r\n" + std::to_string(rows.refused[i].line) + ": " + rows.refused[i].reason;
    if (rows.refused.size() > kRefusalsShown) list += "\r\n…";
    if (rows.accepted.empty()) {
      dialogs_.ShowMessage(list + "\r\n" + Pick(kNothingImported, language),
                           MessageIcon::Exclamation);
      return;
    }
    list += "\r\n\r\n" + Text(kApplyGoodRows, language).arg(rows.accepted.size()).toStdString();
    if (dialogs_.Ask(list, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
      return;
  }
  // Covers a file with neither refused nor accepted rows, for example one holding only its
  // heading: nothing is applied and no undo step is recorded.
  if (rows.accepted.empty()) return;
  // One undo step.
  const ConfigSnapshot before = TakeConfigSnapshot(state_);
  ApplyChannels(state_.live, rows.accepted);
  history_.Record(state_, BilingualStepLabel(kImportStep), before);
  UpdateUndoActions();
  RefreshAll();
  // A power rounded to a level, a name upper-cased or cut, and what the
  // channel editor's rules corrected, by line.
  std::vector<CsvRefusal> changed = rows.notes;
  // Notes come first and corrections after; the stable sort by line keeps that order within each
  // line, so a line's notes stay ahead of its corrections.
  changed.insert(changed.end(), rows.corrected.begin(), rows.corrected.end());
  std::stable_sort(changed.begin(), changed.end(),
                   [](const CsvRefusal& a, const CsvRefusal& b) { return a.line < b.line; });
  if (!changed.empty()) {
    std::set<int> lines;
    for (const CsvRefusal& c : changed) lines.insert(c.line);
    std::string list = Text(kChangedRows, language).arg(lines.size()).toStdString();
    for (std::size_t i = 0; i < changed.size() && i < kRefusalsShown; ++i)
      list += "\r\n" + std::to_string(changed[i].line) + ": " + changed[i].reason;
    if (changed.size() > kRefusalsShown) list += "\r\n…";
    // Shown only after the import is applied, as information; there is nothing left to confirm.
    dialogs_.ShowMessage(list, MessageIcon::Information);
  }
}

}  // namespace krv
