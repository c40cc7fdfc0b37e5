// The report's sections drawn from the editors' rules: each section prints
// the rows its editor's rules list, laid out at the positions of the report.
#include "print/report_sections.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "app/language_text.h"
#include "base/user_dialogs.h"
#include "editors/alert_rules.h"
#include "editors/channel_editor_rules.h"
#include "editors/dtmf_rules.h"
#include "editors/five_tone_rules.h"
#include "editors/option_rules.h"
#include "editors/two_tone_rules.h"
#include "model/channel_table.h"
#include "print/page_writer.h"

namespace krv {
namespace {

// A row whose value holds cells separated by tabs is a table row; a row with
// a label and no value is a heading.
bool IsTableRow(const PrintedRow& row) {
  return row.value.find('\t') != std::string::npos;
}
bool IsHeading(const PrintedRow& row) {
  return !row.label.empty() && row.value.empty();
}

QStringList Cells(const ReportContext& c, const PrintedRow& row) {
  QStringList cells;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = row.value.find('\t', from);
    const std::string cell = row.value.substr(from, tab == std::string::npos ? tab : tab - from);
    cells << (row.recordBytes ? c.Record(cell) : QString::fromStdString(cell));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return cells;
}

QString Label(const PrintedRow& row) {
  return QString::fromStdString(row.label);
}

void Caption(PageWriter& w, const QString& caption) {
  w.TextAt(0.05, caption);
  w.NewLine();
  w.EmptyLine();
}

// A label and its value; a label longer than the room before the value's
// place moves the value after it, so no label prints over its value.
void Pair(PageWriter& w, const ReportContext& c, const PrintedRow& row, double at, double valueAt) {
  const QString label = Label(row);
  w.TextAt(at, label);
  const double labelEnd =
      at + w.TextWidthFraction(label) + w.TextWidthFraction(QStringLiteral("  "));
  w.TextAt(std::max(valueAt, labelEnd), c.Value(row));
}

// Label/value pairs two to a line (10/35 and 55/75).
class TwoPerLine {
 public:
  TwoPerLine(PageWriter& w, const ReportContext& c) : w_(w), c_(c) {}
  ~TwoPerLine() { Flush(); }
  void Add(const PrintedRow& row) {
    if (right_) {
      Pair(w_, c_, row, 0.55, 0.75);
      w_.NewLine();
    } else {
      Pair(w_, c_, row, 0.10, 0.35);
    }
    right_ = !right_;
  }
  void Flush() {
    if (right_) w_.NewLine();
    right_ = false;
  }

 private:
  PageWriter& w_;
  const ReportContext& c_;
  bool right_ = false;
};

// The smallest size a cell shrinks to.
constexpr double kCellMinPoints = 5;

// A table row: its label at the first column, its cells at the others; a
// cell too long for its column prints smaller to fit it when shrink is set,
// and what still does not fit pushes the cells after it on, so none prints
// over another.
void TableRow(PageWriter& w, const ReportContext& c, const PrintedRow& row,
              const std::vector<double>& columns, bool shrink = false) {
  const double gap = w.TextWidthFraction(QStringLiteral("  "));
  double end = 0;  // where the text printed so far ends
  auto put = [&](std::size_t column, const QString& text) {
    const double x = std::max(columns[column], end);
    if (shrink && column + 1 < columns.size()) {
      end = x + w.TextWithin(x, text, columns[column + 1] - gap - x, kCellMinPoints) + gap;
    } else {
      w.TextAt(x, text);
      end = x + w.TextWidthFraction(text) + gap;
    }
  };
  if (!row.label.empty()) put(0, Label(row));
  const QStringList cells = Cells(c, row);
  // Headings that name every column, the first included, start at the first.
  const std::size_t first = row.label.empty() && cells.size() == static_cast<int>(columns.size());
  for (int i = 0; i < cells.size(); ++i) {
    const std::size_t column = static_cast<std::size_t>(i) + (first ? 0 : 1);
    if (column < columns.size()) put(column, cells[i]);
  }
}

// A channel's heading: its grid name and text 1751.
QString ChannelHeading(const ReportContext& c, int number) {
  return QString::fromStdString(ChannelRowName(number)) + QLatin1Char(' ') + c.Text(1751);
}

// The channels in ascending channel number, each with the channel editor's
// rows two to a line, five to a page. The blocks print smaller than the body,
// and their lines step down by no more than five blocks a page leave them, so
// that five channels with every row fit an A4 or a Letter page in either
// language (the Chinese family's lines are far taller than its glyphs need);
// a block that still does not fit starts the next page.
constexpr double kChannelPoints = 8;
constexpr double kChannelMinPoints = 6;
constexpr int kChannelsPerPage = 5;

void ChannelSection(PageWriter& w, const ReportContext& c) {
  const Configuration& config = c.state.live;
  std::vector<int> numbers;
  for (int i = 0; i < config.record.channelCount && i < kChannelCapacity; ++i)
    numbers.push_back(config.channels[static_cast<std::size_t>(i)].number);
  std::sort(numbers.begin(), numbers.end());
  SilentDialogs dialogs;  // a stored value out of range is shown, never corrected here
  const ChannelLists lists = ChannelEditorRules::BaseLists(c.state);
  std::vector<PrintedRows> blocks;
  int mostLines = 0;
  for (int number : numbers) {
    blocks.push_back(ChannelEditorRules(c.state, number, dialogs, &lists).Rows());
    mostLines = std::max(mostLines, 1 + static_cast<int>(blocks.back().size() + 1) / 2);
  }
  // The room of a page below its head: the section starts at the top of one.
  const double pitch = mostLines > 0 ? w.RoomLeft() / (kChannelsPerPage * mostLines) * 0.999 : 1.0;
  double points = kChannelPoints;
  while (points > kChannelMinPoints && w.MetricsAt(points).height > pitch) points -= 0.25;
  w.SetMaxLineHeight(pitch);
  w.SetFont(points);
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const PrintedRows& rows = blocks[k];
    const int lines = 1 + static_cast<int>(rows.size() + 1) / 2;
    if (k > 0 && (k % kChannelsPerPage == 0 || !w.Fits(lines))) w.PageBreak();
    w.SetFont(points, true);
    w.TextAt(0.05, ChannelHeading(c, numbers[k]));
    w.NewLine();
    w.SetFont(points);
    bool right = false;
    for (const PrintedRow& row : rows) {
      Pair(w, c, row, right ? 0.55 : 0.10, right ? 0.75 : 0.30);
      if (right) w.NewLine();
      right = !right;
    }
    if (right) w.NewLine();
  }
  w.SetMaxLineHeight(0);
  w.SetFont(10);
}

// The power-on message at 10/35, the lists at 10/50, the three check boxes
// at 10/55.
void OptionSection(PageWriter& w, const ReportContext& c) {
  Caption(w, c.Text(1701));
  const PrintedRows rows = OptionRules(c.state).Rows();
  constexpr std::size_t kChecks = 3;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double valueAt = i == 0 ? 0.35 : i + kChecks >= rows.size() ? 0.55 : 0.50;
    Pair(w, c, rows[i], 0.10, valueAt);
    w.NewLine();
  }
}

// The alarm lists at 10/45, then the lone-worker frame's caption at 10% and
// its settings at 15/50. Laid out by position: a list with nothing chosen
// prints an empty value.
void AlertSection(PageWriter& w, const ReportContext& c) {
  Caption(w, c.Text(2600));
  const PrintedRows rows = AlertRules(c.state).Rows();
  constexpr std::size_t kLists = 9;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i < kLists) {
      Pair(w, c, rows[i], 0.10, 0.45);
    } else if (i == kLists) {
      w.TextAt(0.10, Label(rows[i]));
    } else {
      Pair(w, c, rows[i], 0.15, 0.50);
    }
    w.NewLine();
  }
}

void DtmfSection(PageWriter& w, const ReportContext& c) {
  Caption(w, QStringLiteral("DTMF"));
  const PrintedRows rows = DtmfRules(c.state).Rows();
  // The settings first (values at 50%), then the codes (at 35%).
  constexpr std::size_t kSettings = 12;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Pair(w, c, rows[i], 0.10, i < kSettings ? 0.50 : 0.35);
    w.NewLine();
  }
}

void TwoToneSection(PageWriter& w, const ReportContext& c) {
  Caption(w, QString::fromStdString(SectionText(c.state, "OPTION", "60051")));
  const PrintedRows rows = TwoToneRules(c.state).Rows();
  TwoPerLine pairs(w, c);
  bool right = false;  // the code entries print two to a line as well
  bool first = true;
  for (const PrintedRow& row : rows) {
    if (IsTableRow(row)) {
      pairs.Flush();
      const double shift = right ? 0.45 : 0.0;
      TableRow(w, c, row, {0.10 + shift, 0.13 + shift, 0.20 + shift, 0.27 + shift});
      if (right) w.NewLine();
      right = !right;
    } else if (IsHeading(row)) {
      pairs.Flush();
      if (!first) w.EmptyLine();
      w.TextAt(0.05, Label(row));
      w.NewLine();
    } else {
      pairs.Add(row);
    }
    first = false;
  }
  pairs.Flush();
  if (right) w.NewLine();
}

void FiveToneSection(PageWriter& w, const ReportContext& c) {
  Caption(w, QString::fromStdString(SectionText(c.state, "OPTION", "60052")));
  const PrintedRows rows = FiveToneRules(c.state).Rows();
  TwoPerLine pairs(w, c);
  std::size_t i = 0;
  // The settings: pairs two to a line, the side-tone check box alone.
  for (; i < rows.size() && !IsHeading(rows[i]) && !IsTableRow(rows[i]); ++i) {
    const bool last = i + 1 < rows.size() && IsHeading(rows[i + 1]);
    if (last) {
      pairs.Flush();
      Pair(w, c, rows[i], 0.10, 0.35);
      w.NewLine();
    } else {
      pairs.Add(rows[i]);
    }
  }
  pairs.Flush();
  // The information codes and the PTT-ID codes.
  const std::vector<double> infoColumns = {0.10, 0.25, 0.40, 0.60, 0.80};
  const std::vector<double> pttIdColumns = {0.10, 0.35, 0.65, 0.80};
  const std::vector<double> callColumns = {0.10, 0.15, 0.55, 0.70, 0.92};
  int tablesSeen = 0;
  PrintedRow callHeading;
  for (; i < rows.size(); ++i) {
    const PrintedRow& row = rows[i];
    if (IsHeading(row)) {
      w.TextAt(0.10, Label(row));
      w.NewLine();
      continue;
    }
    const bool heading = row.label.empty();  // a table's column headings
    if (heading) ++tablesSeen;
    if (tablesSeen <= 1) {
      const bool pttId = !heading && !row.label.empty() && Cells(c, row).size() == 3;
      TableRow(w, c, row, pttId ? pttIdColumns : infoColumns);
      w.NewLine();
      continue;
    }
    // The special calls run on over as many pages as they need, their
    // headings again at the top of each; a code of up to 40 digits prints
    // smaller to keep within its column.
    if (heading) {
      callHeading = row;
    } else if (!w.Fits(1)) {
      w.PageBreak();
      TableRow(w, c, callHeading, callColumns);
      w.NewLine();
    }
    TableRow(w, c, row, callColumns, true);
    w.NewLine();
  }
}

}  // namespace

void PrintEditorSection(PageWriter& writer, const ReportContext& context, ReportSection section) {
  switch (section) {
    case ReportSection::Channels:
      ChannelSection(writer, context);
      break;
    case ReportSection::Options:
      OptionSection(writer, context);
      break;
    case ReportSection::Alert:
      AlertSection(writer, context);
      break;
    case ReportSection::Dtmf:
      DtmfSection(writer, context);
      break;
    case ReportSection::TwoTone:
      TwoToneSection(writer, context);
      break;
    case ReportSection::FiveTone:
      FiveToneSection(writer, context);
      break;
    default:
      break;
  }
}

}  // namespace krv
