#pragma once
// The printed report of the configuration: a title block at the top of every
// page, then the sections chosen, in a fixed order, with the captions and
// value texts the editor windows show (taken from the editors' rules, never
// from hidden windows and never changing the live configuration). The same
// code draws on a printer, a preview, a PDF file and, in tests, on images.

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <array>
#include <string>

#include "state/program_state.h"

namespace krv {

class PageTarget;

// The sections in printed order.
enum class ReportSection { Channels, Options, Dtmf, TwoTone, FiveTone, CommBook, Embedded, Alert };
inline constexpr std::array kReportSections = {ReportSection::Channels, ReportSection::Options,
                                               ReportSection::Dtmf,     ReportSection::TwoTone,
                                               ReportSection::FiveTone, ReportSection::CommBook,
                                               ReportSection::Embedded, ReportSection::Alert};

struct ReportSelection {
  std::array<bool, kReportSections.size()> sections{};
  bool Has(ReportSection s) const { return sections[static_cast<std::size_t>(s)]; }
  void Set(ReportSection s, bool on) { sections[static_cast<std::size_t>(s)] = on; }
  bool Any() const;
  static ReportSelection All();
};

// "channels,options,dtmf,2tone,5tone,book,embedded,alert" (any order, "all");
// false with the offending word in error.
bool ParseReportSections(const std::string& list, ReportSelection& selection, std::string& error);

struct ReportResult {
  bool ok = false;
  int pages = 0;
  std::string error;
};

// Draws the report of state's configuration. now is the date and time of the
// title block.
ReportResult RenderReport(const ProgramState& state, const ReportSelection& selection,
                          PageTarget& target, const QDateTime& now = QDateTime::currentDateTime());

// Writes the report as a PDF file, whole or not at all (through a temporary
// and a rename); returns "" or the reason it could not.
std::string WriteReportPdf(const ProgramState& state, const ReportSelection& selection,
                           const QString& file, const QPageLayout& layout,
                           const QDateTime& now = QDateTime::currentDateTime());

// The date and time of the title block: the system's short forms, on a
// Chinese report the Chinese forms (2026/12/13 09:30).
QString ReportDateText(const QDateTime& now, int languageIndex);

// The family the report prints with in a language: one that has Chinese
// characters for the Chinese interface (embedded in a PDF).
QString ReportFontFamily(int languageIndex);

}  // namespace krv
