/*
 * RenderReport draws the chosen report sections onto any PageTarget. It sets up a PageWriter with
 * the language's font family and installs TitleBlock as the page head, so the title block opens
 * every page. It then walks kReportSections in their fixed order, starting each selected section
 * after a page break. The book and the embedded information are drawn here; every other section
 * goes to PrintEditorSection. ReportContext turns text ids, bilingual pairs and record bytes into
 * shown strings for all of them. ParseReportSections turns a comma list into a ReportSelection,
 * and WriteReportPdf renders into an in-memory PDF that is saved only when rendering succeeds.
 */
#include "print/report.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QLocale>
#include <QPdfWriter>
#include <algorithm>
#include <sstream>

#include "app/bilingual_text.h"
#include "app/language_text.h"
#include "base/atomic_file.h"
#include "base/fixed_text.h"
#include "base/path_text.h"
#include "editors/embedded_info_view.h"
#include "print/page_writer.h"
#include "print/report_sections.h"

namespace krv {
namespace {

// English and Chinese texts of the report's own captions; ReportContext::Bilingual chooses between
// them with the state's language index.
constexpr BilingualText kTitle = {"KRV620 Radio Programming Information", "KRV620 对讲机编程信息"};
constexpr BilingualText kModelLabel = {"Model Type", "机型类型"};
constexpr BilingualText kBandLabel = {"Frequency", "频率"};
constexpr BilingualText kFileLabel = {"File Name", "文件名"};
constexpr BilingualText kBookCaption = {"Communication Book", "通讯簿"};
constexpr BilingualText kCallId = {"Call ID", "Call ID"};
constexpr BilingualText kName = {"Name", "Name"};
constexpr BilingualText kNotRead = {"not read from a radio", "未从对讲机读取"};

struct SectionName {
  ReportSection section;
  const char* word;
};
// The words ParseReportSections accepts, one per section; "all" is handled apart from this table.
constexpr SectionName kSectionWords[] = {
    {ReportSection::Channels, "channels"}, {ReportSection::Options, "options"},
    {ReportSection::Dtmf, "dtmf"},         {ReportSection::TwoTone, "2tone"},
    {ReportSection::FiveTone, "5tone"},    {ReportSection::CommBook, "book"},
    {ReportSection::Embedded, "embedded"}, {ReportSection::Alert, "alert"},
};

constexpr double kTitlePoints = 25;
constexpr double kTitleWidth = 0.98;  // of the printable width

void TitleBlock(PageWriter& w, const ReportContext& c) {
  // The title at 25 points, smaller when it would run past the margins.
  const QString title = c.Bilingual(kTitle);
  w.SetFont(kTitlePoints, true);
  const double width = w.TextWidthFraction(title);
  // Widths scale roughly with the size: a title measuring 1.2 of the width at 25 points is set at
  // 25 × 0.98 / 1.2 ≈ 20.4 points, about 0.98 of the width.
  if (width > kTitleWidth) w.SetFont(kTitlePoints * kTitleWidth / width, true);
  w.MoveTo(0.02);
  w.TextCentred(title);
  w.NewLine();
  w.EmptyLine();
  w.SetFont(10, true);
  // At 75%, or further left when a long date and time would pass the margin.
  const QString date = ReportDateText(c.now, c.state.LanguageIndex);
  // A date 0.3 of the width wide starts at min(0.75, 0.7) = 0.7, so it ends at the right margin
  // instead of running past it.
  w.TextAt(std::min(0.75, 1.0 - w.TextWidthFraction(date)), date);
  w.NewLine();
  w.EmptyLine();
  w.TextAt(0.08, c.Bilingual(kModelLabel));
  w.TextAt(0.25, c.Record(c.state.ModelName));
  w.NewLine();
  w.TextAt(0.08, c.Bilingual(kBandLabel));
  w.TextAt(0.25, QString::fromStdString(c.state.BandText));
  w.NewLine();
  w.TextAt(0.08, c.Bilingual(kFileLabel));
  w.TextAt(0.25, QString::fromStdString(c.state.CurrentFileName));
  w.NewLine();
  w.EmptyLine();
  // On the first page nothing restores the font after the head, so the head itself leaves the body
  // font of 10 points plain; on later pages StartPendingPage restores the font that was set before
  // the head.
  w.SetFont(10, false);
}

// Every entry of the book, empty ones included, in three column groups; a
// page that cannot hold all lines continues on the next with the headings.
void CommBookSection(PageWriter& w, const ReportContext& c) {
  w.TextAt(0.05, c.Bilingual(kBookCaption));
  w.NewLine();
  w.EmptyLine();
  const CommBook& book = c.state.Config().commBook;
  constexpr double kGroups[] = {0.10, 0.38, 0.66};
  auto headings = [&] {
    for (double x : kGroups) {
      w.TextAt(x, c.Text(3007));
      w.TextAt(x + 0.08, c.Bilingual(kCallId));
      w.TextAt(x + 0.18, c.Bilingual(kName));
    }
    w.NewLine();
  };
  headings();
  constexpr int kLines = 50;
  for (int i = 0; i < kLines; ++i) {
    // PageBreak only ends the page; the headings' first TextAt starts the next page, which draws
    // the title block before the headings repeat.
    if (!w.Fits(1)) {
      w.PageBreak();
      headings();
    }
    for (int g = 0; g < 3; ++g) {
      const int entry = i + 50 * g;
      if (entry >= kCommBookSize) continue;
      const CommBookEntry& e = book[static_cast<std::size_t>(entry)];
      const double x = kGroups[g];
      w.TextAt(x, QString::number(entry));
      w.TextAt(x + 0.08, c.Record(e.callId.Stripped()));
      w.TextAt(x + 0.18, c.Record(e.name.Stripped()));
    }
    w.NewLine();
  }
}

void EmbeddedSection(PageWriter& w, const ReportContext& c) {
  w.TextAt(0.05, c.Bilingual(kEmbeddedInfoCaption));
  w.NewLine();
  w.EmptyLine();
  if (!c.state.embeddedInfoFromRadio) {
    // The start-up defaults (today's date, a made-up serial number) are no
    // radio's data and are not printed as if they were.
    w.TextAt(0.10, c.Bilingual(kNotRead));
    w.NewLine();
    return;
  }
  for (const PrintedRow& row : EmbeddedInfoRows(c.state)) {
    w.TextAt(0.10, QString::fromStdString(row.label));
    w.TextAt(0.35, c.Value(row));
    w.NewLine();
  }
}

}  // namespace

// ---- context ----

QString ReportContext::Text(int id) const {
  return QString::fromStdString(LanguageText(state, id));
}
QString ReportContext::Bilingual(const BilingualText& text) const {
  return QString::fromUtf8(Pick(text, state.LanguageIndex));
}
QString ReportContext::Record(const std::string& bytes) const {
  return RecordTextToQt(bytes, state.LanguageIndex);
}
QString ReportContext::Value(const PrintedRow& row) const {
  // Rows flagged recordBytes hold code-page bytes and are decoded for the language; other values
  // are taken as UTF-8.
  return row.recordBytes ? Record(row.value) : QString::fromStdString(row.value);
}

// ---- selection ----

bool ReportSelection::Any() const {
  for (bool on : sections)
    if (on) return true;
  return false;
}

ReportSelection ReportSelection::All() {
  ReportSelection s;
  s.sections.fill(true);
  return s;
}

bool ParseReportSections(const std::string& list, ReportSelection& selection, std::string& error) {
  // The selection starts empty and words only add to it; empty words from ",," or a trailing comma
  // are skipped, so "" or "," ends with "no section given".
  selection = {};
  std::stringstream words(list);
  std::string word;
  while (std::getline(words, word, ',')) {
    if (word.empty()) continue;
    if (word == "all") {
      selection = ReportSelection::All();
      continue;
    }
    bool known = false;
    for (const SectionName& s : kSectionWords)
      if (word == s.word) {
        selection.Set(s.section, true);
        known = true;
      }
    if (!known) {
      error = "unknown section \"" + word + "\"";
      return false;
    }
  }
  if (!selection.Any()) {
    error = "no section given";
    return false;
  }
  return true;
}

std::string WriteReportPdf(const ProgramState& state, const ReportSelection& selection,
                           const QString& file, const QPageLayout& layout, const QDateTime& now) {
  // The PDF is built in memory. The inner scope destroys the target and the writer before the
  // buffer's bytes are read, and a failed render returns before anything reaches the file.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(layout);
    // Positions are fractions of the printable area, so the resolution changes only the precision
    // of the drawing, not the layout.
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("KRV620 programming software"));
    pdf.setTitle(QString::fromUtf8(Pick(kTitle, state.LanguageIndex)));
    const auto target = DeviceTarget(pdf);
    const ReportResult result = RenderReport(state, selection, *target, now);
    if (!result.ok) return result.error;
  }
  const QByteArray& bytes = buffer.data();
  const SaveResult saved =
      SaveFile(PathFromText(file.toStdString()),
               std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())));
  return saved.ok() ? std::string() : saved.error;
}

QString ReportDateText(const QDateTime& now, int languageIndex) {
  if (languageIndex == kChinese)
    return now.toString(QStringLiteral("yyyy/MM/dd    HH:mm"));  // as the Chinese window shows it
  const QLocale locale = QLocale::system();
  return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("    ") +
         locale.toString(now.time(), QLocale::ShortFormat);
}

QString ReportFontFamily(int languageIndex) {
  // Language index 2 tries the listed families with Chinese glyphs first; every language then
  // falls back to the Latin families and finally to the system's general font.
  if (languageIndex == 2) {
    for (const char* family : {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "AR PL UMing CN"})
      if (QFontDatabase::hasFamily(QString::fromLatin1(family))) return QString::fromLatin1(family);
  }
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Noto Sans"})
    if (QFontDatabase::hasFamily(QString::fromLatin1(family))) return QString::fromLatin1(family);
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

ReportResult RenderReport(const ProgramState& state, const ReportSelection& selection,
                          PageTarget& target, const QDateTime& now) {
  ReportResult result;
  const ReportContext context{state, now};
  QFont font(ReportFontFamily(state.LanguageIndex));
  font.setPointSizeF(10);
  PageWriter writer(target, font);
  writer.SetPageHead([&context](PageWriter& w) { TitleBlock(w, context); });
  if (!writer.Begin()) {
    result.error = "the printer cannot be drawn on";
    return result;
  }
  bool first = true;
  for (ReportSection section : kReportSections) {
    if (!selection.Has(section)) continue;
    // PageBreak only ends the page, so the first selected section shares the first page with the
    // title block and no blank page follows the last one.
    if (!first) writer.PageBreak();  // the next page starts only when it has content
    first = false;
    switch (section) {
      case ReportSection::CommBook:
        CommBookSection(writer, context);
        break;
      case ReportSection::Embedded:
        EmbeddedSection(writer, context);
        break;
      default:
        PrintEditorSection(writer, context, section);
        break;
    }
  }
  // End reports a target that fails to close, and Failed catches a NextPage failure part-way
  // through, after which every further draw was skipped.
  if (!writer.End() || writer.Failed()) {
    result.error = "the printer stopped";
    return result;
  }
  result.ok = true;
  // The number of the last page drawn; three sections that each fit on one page give 3.
  result.pages = writer.PageNumber();
  return result;
}

}  // namespace krv
