// The printed report: written as PDF and read back with Poppler's tools
// (sections and their order, page breaks, footers, the whole book on the
// page, Chinese texts with an embedded font), the print selection window's
// cancel and failure paths, and a PNG of each section's first page.

#include <QCheckBox>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

#include "app/language_text.h"
#include "main_window_support.h"
#include "model/channel_table.h"
#include "print/page_writer.h"
#include "print/report.h"
#include "tests/core/test_support.h"
#include "ui/main/FrmPrintList.h"
#include "ui/main/print_dialogs.h"

using namespace krv;
using namespace krv::uitest;

namespace {

// A fixed instant passed to every report write and render, so each run prints the same date in the
// title block and the Chinese rows can expect one set date string.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30));

// Looks the tool up on PATH; an empty result means it is not installed, which initTestCase checks
// before any test runs.
QString Tool(const char* name) {
  return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Runs the tool to completion and returns its standard output decoded as UTF-8. A 30 s timeout or
// a non-zero exit aborts the whole test binary through qFatal with the tool's standard error, so
// callers never get a partial result.
QString Run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    qFatal("%s failed: %s", qPrintable(tool), p.readAllStandardError().constData());
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Names a written PDF file; each query runs a Poppler tool on it anew, so nothing is cached
// between calls.
struct Pdf {
  QString file;
  int Pages() const {
    const QString info = Run(Tool("pdfinfo"), {file});
    // Reads the "Pages:" line that pdfinfo prints; if the line is absent the result is -1, which
    // fails every page-count check below.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // Page 0, the default, extracts the whole document; a positive page limits pdftotext to that
  // single page through -f and -l. -layout keeps a line's words together, so the line-anchored
  // patterns below see a heading alone on its line.
  QString Text(int page = 0) const {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
      args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
           << QString::number(page);
    // The trailing "-" sends the text to standard output, which Run returns.
    return Run(Tool("pdftotext"), args << file << QStringLiteral("-"));
  }
};

// Gives each test a fresh folder, scripted dialogs and started state. The members are declared in
// this order so folder and dialogs exist before the default initializer of state passes them to
// StartedState.
struct Started {
  ProgramFolder folder;
  ScriptedDialogs dialogs;
  ProgramState state = StartedState(folder, dialogs);

  // Writes the chosen sections to a file in the test folder on portrait paper of the given size,
  // with 15 mm margins and the fixed instant. A non-empty error string from WriteReportPdf aborts
  // the run.
  Pdf Write(const ReportSelection& sections, const QString& name,
            QPageSize::PageSizeId page = QPageSize::A4) {
    const QString file = folder.file(name);
    const QPageLayout layout(QPageSize(page), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    const std::string error = WriteReportPdf(state, sections, file, layout, kNow);
    if (!error.empty()) qFatal("report not written: %s", error.c_str());
    return {file};
  }
};

// The footer "- n -" on a line of its own (the text tool may drop its blanks).
bool HasFooter(const QString& pageText, int page) {
  // The page number is put in by arg: for page 3 the pattern matches "  - 3 -  " as well as "-3-".
  return QRegularExpression(QStringLiteral("^\\s*-\\s*%1\\s*-\\s*$").arg(page),
                            QRegularExpression::MultilineOption)
      .match(pageText)
      .hasMatch();
}

// A block's heading stands alone on its line: "<channel> <caption>".
int ChannelBlocks(const ProgramState& state, const QString& pageText) {
  // The caption is text 1751 in the state's current language, so the count follows whichever
  // language was set; the channel part may be digits or the literal PA, PB or VFO.
  const QRegularExpression heading(QStringLiteral("^\\s*(\\d+|PA|PB|VFO) %1\\s*$")
                                       .arg(QString::fromStdString(LanguageText(state, 1751))),
                                   QRegularExpression::MultilineOption);
  int count = 0;
  // Counts each line that matches in full, so the caption inside other text on a line is not
  // counted.
  for (auto it = heading.globalMatch(pageText); it.hasNext(); it.next()) ++count;
  return count;
}

// Builds a selection with only the listed sections set; listing a section twice just sets it
// again.
ReportSelection Only(std::initializer_list<ReportSection> sections) {
  ReportSelection s;
  for (ReportSection section : sections) s.Set(section, true);
  return s;
}

// Gives every book slot a distinct id, "9" and the zero-padded index, and a name, "N" and the
// index; slot 7 gets "9007" and "N007". The book test later looks up each slot by that id.
void FillBook(ProgramState& state) {
  for (int i = 0; i < kCommBookSize; ++i) {
    CommBookEntry& e = state.Config().commBook[static_cast<std::size_t>(i)];
    e.callId = QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
    e.name = QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
  }
}

// Answers the printer dialogs: no printer chosen, unless told.
class FakePrintDialogs : public PrintDialogs {
 public:
  // What ChoosePrinter returns; false stands for a printer dialog the user cancelled.
  bool choose = false;
  // Counts how often the printer dialog was asked for, so the selection test can tell whether the
  // window got as far as choosing a printer.
  int chooseCalls = 0;
  bool ChoosePrinter(QWidget*, QPrinter&) override {
    ++chooseCalls;
    return choose;
  }
  // Page setup and preview do nothing, so no print job ever starts from these dialogs.
  void PageSetup(QWidget*, QPrinter&) override {}
  void Preview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

}  // namespace

// Qt Test runs these private slots in declaration order; each test builds its own Started state,
// so no test depends on another.
class ReportTest : public QObject {
  Q_OBJECT

 private slots:
  // Fails at once with the missing tool's name, because Run would otherwise abort the binary in
  // the middle of a test.
  void initTestCase() {
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts", "pdftoppm"})
      QVERIFY2(!Tool(tool).isEmpty(), tool);  // poppler-utils
  }

  void sectionsPrintInOrderOnPagesNumberedThroughTheJob() {
    Started s;
    krv::test::FillFullConfiguration(s.state);
    // Set so the embedded section prints as after a radio read, not the "not read" text the
    // Chinese font test expects.
    s.state.embeddedInfoFromRadio = true;
    const Pdf pdf = s.Write(ReportSelection::All(), QStringLiteral("all.pdf"));
    const QString text = pdf.Text();
    const QStringList captions = {
        QString::fromStdString(LanguageText(s.state, 1751)),
        QString::fromStdString(LanguageText(s.state, 1701)),
        QStringLiteral("DTMF"),
        QString::fromStdString(SectionText(s.state, "OPTION", "60051")),
        QString::fromStdString(SectionText(s.state, "OPTION", "60052")),
        QStringLiteral("Communication Book"),
        QStringLiteral("Embedded Message"),
        QString::fromStdString(LanguageText(s.state, 2600)),
    };
    // Each search starts just past the previous caption, so a caption that appears only before the
    // one found last fails as missing or out of order.
    qsizetype at = 0;
    for (const QString& caption : captions) {
      const qsizetype found = text.indexOf(caption, at);
      QVERIFY2(found >= 0, qPrintable(caption + QStringLiteral(" missing or out of order")));
      at = found + caption.size();
    }
    const int pages = pdf.Pages();
    // More pages than there are captions, since every section takes at least one page.
    QVERIFY(pages > 8);
    for (int page = 1; page <= pages; ++page) {
      const QString onPage = pdf.Text(page);
      QVERIFY2(HasFooter(onPage, page), qPrintable(onPage));
      // Every page carries content below its title block: no blank page.
      QVERIFY(onPage.contains(QStringLiteral("KRV620 Radio Programming Information")));
      // More than eight non-empty lines counts as content; a page holding only the title block and
      // the footer falls short of that.
      QVERIFY2(onPage.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > 8,
               qPrintable(QStringLiteral("page %1 is blank").arg(page)));
    }
    // The last section ends the job on its page.
    QVERIFY(pdf.Text(pages).contains(captions.last()) ||
            !pdf.Text(pages - 1).contains(captions.last()));
  }

  void twelveChannelsPrintFiveToAPage_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("A4") << int{QPageSize::A4};
    QTest::newRow("Letter") << int{QPageSize::Letter};
  }
  // Twelve channels at five blocks a page fill pages of 5, 5 and 2 blocks, so three pages on
  // either paper.
  void twelveChannelsPrintFiveToAPage() {
    QFETCH(int, page);
    Started s;
    krv::test::FillFullConfiguration(s.state);
    s.state.Config().channelCount = 12;  // the first twelve slots stay in use
    const Pdf pdf = s.Write(Only({ReportSection::Channels}), QStringLiteral("channels.pdf"),
                            static_cast<QPageSize::PageSizeId>(page));
    QCOMPARE(pdf.Pages(), 3);
    const QString heading = QString::fromStdString(LanguageText(s.state, 1751));
    const int perPage[] = {5, 5, 2};
    // This loop's page hides the fetched paper size, which is not needed after Write.
    for (int page = 1; page <= 3; ++page) {
      const QString text = pdf.Text(page);
      // count finds every occurrence of the caption on the page, not only the headings standing
      // alone.
      QCOMPARE(text.count(heading), perPage[page - 1]);
      QVERIFY2(HasFooter(text, page), qPrintable(text.right(300)));
    }
  }

  // The Chinese blocks (a taller family) print five to a page as the English
  // ones do.
  void twelveChineseChannelsFillThreePages() {
    Started s;
    SetLanguage(s.state, kChinese);
    krv::test::FillFullConfiguration(s.state);
    s.state.Config().channelCount = 12;
    const Pdf pdf = s.Write(Only({ReportSection::Channels}), QStringLiteral("channels_zh.pdf"),
                            QPageSize::Letter);
    QCOMPARE(pdf.Pages(), 3);
    QList<int> perPage;
    // ChannelBlocks counts only headings that stand alone on their line, so the caption turning up
    // in other Chinese text does not raise the count.
    for (int page = 1; page <= 3; ++page) perPage << ChannelBlocks(s.state, pdf.Text(page));
    QCOMPARE(perPage, (QList<int>{5, 5, 2}));
  }

  // All 203 channels: five blocks on every page but the last, in both
  // languages on both papers, and the Chinese title block dated in the
  // Chinese form.
  void everyChannelPrintsFiveToAPage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("date");
    QTest::newRow("English A4") << int{kEnglish} << int{QPageSize::A4} << QString();
    QTest::newRow("English Letter") << int{kEnglish} << int{QPageSize::Letter} << QString();
    QTest::newRow("Chinese A4") << int{kChinese} << int{QPageSize::A4}
                                << QStringLiteral("2026/12/13");
    QTest::newRow("Chinese Letter")
        << int{kChinese} << int{QPageSize::Letter} << QStringLiteral("2026/12/13");
  }
  void everyChannelPrintsFiveToAPage() {
    QFETCH(int, language);
    QFETCH(int, page);
    QFETCH(QString, date);
    Started s;
    SetLanguage(s.state, static_cast<std::int16_t>(language));
    krv::test::FillFullConfiguration(s.state);
    const Pdf pdf = s.Write(Only({ReportSection::Channels}), QStringLiteral("all_channels.pdf"),
                            static_cast<QPageSize::PageSizeId>(page));
    const int pages = pdf.Pages();
    // Ceiling division by five blocks a page: 203 channels give (203 + 4) / 5 = 41 pages, 40 of
    // them full and the last holding 3.
    QCOMPARE(pages, (kChannelCapacity + 4) / 5);
    int blocks = 0;
    for (int p = 1; p <= pages; ++p) {
      const QString text = pdf.Text(p);
      const int onPage = ChannelBlocks(s.state, text);
      // Only the last page may hold fewer than five blocks; the total check below catches a short
      // last page.
      if (p < pages)
        QVERIFY2(onPage == 5, qPrintable(QStringLiteral("page %1: %2").arg(p).arg(onPage)));
      blocks += onPage;
      // English rows give an empty date and skip this. Chinese rows need the numeric date on every
      // page and no English month abbreviation.
      if (!date.isEmpty()) {
        QVERIFY2(text.contains(date), qPrintable(text.left(300)));
        QVERIFY(!text.contains(QStringLiteral("Dec")));
      }
    }
    QCOMPARE(blocks, kChannelCapacity);
  }

  // No word prints over another: a label too long for its place pushes its
  // value on (the 2-Tone section's tone labels in English were the longest),
  // a long table cell the cells after it (the 5-Tone codes).
  void labelsNeverPrintOverTheirValues() {
    for (const std::int16_t language : {kEnglish, kChinese}) {
      Started s;
      SetLanguage(s.state, language);
      krv::test::FillFullConfiguration(s.state);
      const Pdf pdf =
          s.Write(Only({ReportSection::TwoTone, ReportSection::FiveTone, ReportSection::Options,
                        ReportSection::Dtmf, ReportSection::Alert}),
                  QStringLiteral("settings.pdf"));
      // With -bbox, pdftotext emits one element per word with its box in points, in reading order.
      const QString boxes =
          Run(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf.file, QStringLiteral("-")});
      // Captures xMin, yMin, xMax and the word's text; yMax is matched but not kept.
      QRegularExpression word(QStringLiteral(
          "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)<"));
      double lastY = -1, lastXMax = 0;
      QString lastWord;
      int words = 0;
      for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
        const auto m = it.next();
        const double xMin = m.captured(1).toDouble(), y = m.captured(2).toDouble();
        // Words whose tops lie within half a point share a line, and each must start no more than
        // half a point before the previous word ends. The first word of a new line is not compared
        // with anything.
        if (std::abs(y - lastY) < 0.5)
          QVERIFY2(xMin >= lastXMax - 0.5,
                   qPrintable(m.captured(4) + QStringLiteral(" over ") + lastWord));
        lastY = y;
        lastXMax = m.captured(3).toDouble();
        lastWord = m.captured(4);
      }
      // More than a hundred words shows the pattern really matched pdftotext's output, so the loop
      // above checked something.
      QVERIFY(words > 100);
    }
  }

  // Special calls of 25-40 digits keep Standard in its column: the code
  // prints smaller instead of pushing the cells after it on.
  void longSpecialCallCodesKeepTheColumns() {
    for (const std::int16_t language : {kEnglish, kChinese}) {
      Started s;
      SetLanguage(s.state, language);
      krv::test::FillFullConfiguration(s.state);  // codes of 1 to 40 digits
      const Pdf pdf = s.Write(Only({ReportSection::FiveTone}), QStringLiteral("calls.pdf"));
      const QString boxes =
          Run(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf.file, QStringLiteral("-")});
      const QRegularExpression word(QStringLiteral(
          "xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)<"));
      // A code cell is recognised as a prefix of this sequence at least two characters long. Only
      // a word right after such a prefix, and that is itself a standard name, is checked.
      const QString allDigits = QStringLiteral("1234567890ABCDEF1E3E5E7E9E0123456789ABCD");
      const QStringList standards = {
          QStringLiteral("ZVEI1"), QStringLiteral("ZVEI2"), QStringLiteral("ZVEI3"),
          QStringLiteral("PZVEI"), QStringLiteral("DZVEI"), QStringLiteral("PDZVEI"),
          QStringLiteral("CCIR1"), QStringLiteral("CCIR2"), QStringLiteral("PCCIR"),
          QStringLiteral("EEA"),   QStringLiteral("EURO"),  QStringLiteral("NATEL"),
          QStringLiteral("MODAT"), QStringLiteral("CCITT")};
      // The least and greatest left edge of the standard cells; they must end up within one point
      // of each other.
      double least = 1e9, most = 0;
      int longCodes = 0;
      QString previous;
      double previousEnd = 0;
      for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        const double xMin = m.captured(1).toDouble();
        const QString text = m.captured(3);
        if (standards.contains(text) && previous.size() >= 2 && allDigits.startsWith(previous)) {
          least = std::min(least, xMin);
          most = std::max(most, xMin);
          QVERIFY2(previousEnd <= xMin, qPrintable(previous + QStringLiteral(" over ") + text));
          // Codes of 25 characters or more are counted so the test fails if no long codes were
          // printed at all.
          if (previous.size() >= 25) ++longCodes;
        }
        previous = text;
        previousEnd = m.captured(2).toDouble();
      }
      QVERIFY2(longCodes >= 10, qPrintable(QString::number(longCodes)));
      // Every standard cell starts within one point of the others, so the column stayed put.
      QVERIFY2(most - least < 1.0, qPrintable(QStringLiteral("%1 to %2").arg(least).arg(most)));
    }
  }

  // The title stays inside the 15 mm margins on both papers in both languages.
  void theTitleKeepsInsideTheMargins() {
    for (const std::int16_t language : {kEnglish, kChinese})
      for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        Started s;
        SetLanguage(s.state, language);
        const Pdf pdf =
            s.Write(Only({ReportSection::Embedded}), QStringLiteral("title.pdf"), paper);
        const QString boxes =
            Run(Tool("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), pdf.file, QStringLiteral("-")});
        const auto size =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(boxes);
        QVERIFY(size.hasMatch());
        const double width = size.captured(1).toDouble();
        // 15 mm in points: 15 / 25.4 * 72 ≈ 42.52.
        const double margin = 15 / 25.4 * 72;
        const QRegularExpression word(
            QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\""));
        int words = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
          const auto m = it.next();
          // Each word must lie between the left and right margins, allowing half a point either
          // way.
          QVERIFY2(
              m.captured(1).toDouble() >= margin - 0.5 &&
                  m.captured(2).toDouble() <= width - margin + 0.5,
              qPrintable(
                  QStringLiteral("%1 to %2 of %3").arg(m.captured(1), m.captured(2)).arg(width)));
        }
        // More than five words, so an empty page cannot pass.
        QVERIFY(words > 5);
      }
  }

  void theWholeBookPrintsInsideThePrintableArea_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("page");
    QTest::newRow("English A4") << int{kEnglish} << int{QPageSize::A4};
    QTest::newRow("Chinese A4") << int{kChinese} << int{QPageSize::A4};
    QTest::newRow("Chinese Letter") << int{kChinese} << int{QPageSize::Letter};
  }
  void theWholeBookPrintsInsideThePrintableArea() {
    QFETCH(int, language);
    QFETCH(int, page);
    Started s;
    SetLanguage(s.state, static_cast<std::int16_t>(language));
    FillBook(s.state);
    const Pdf pdf = s.Write(Only({ReportSection::CommBook}), QStringLiteral("book.pdf"),
                            static_cast<QPageSize::PageSizeId>(page));
    const QString text = pdf.Text();
    // Each slot's id as FillBook wrote it, for example "9042" for slot 42.
    for (int i = 0; i < kCommBookSize; ++i)
      QVERIFY2(text.contains(QStringLiteral("9%1").arg(i, 3, 10, QLatin1Char('0'))),
               qPrintable(QStringLiteral("book entry %1 missing").arg(i)));
    // Every word lies above the footer line: nothing runs off a page.
    const QString boxes =
        Run(Tool("pdftotext"), {QStringLiteral("-bbox"), pdf.file, QStringLiteral("-")});
    const auto pageSize =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""))
            .match(boxes);
    QVERIFY(pageSize.hasMatch());
    const double height = pageSize.captured(2).toDouble();
    QRegularExpression word(QStringLiteral("yMax=\"([\\d.]+)\">([^<]*)<"));
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(2) == QStringLiteral("-")) continue;  // the footer's dashes
      // A bare number in the bottom 5 % is the page number. Any other word there fails; on A4
      // (about 842 pt high) the limit is about 800 pt.
      if (QRegularExpression(QStringLiteral("^\\d+$")).match(m.captured(2)).hasMatch() &&
          m.captured(1).toDouble() > height * 0.95)
        continue;  // the page number
      QVERIFY2(m.captured(1).toDouble() < height * 0.95,
               qPrintable(m.captured(2) + QStringLiteral(" below the printable area")));
    }
  }

  void chineseReportEmbedsItsFont() {
    Started s;
    SetLanguage(s.state, kChinese);
    const Pdf pdf =
        s.Write(Only({ReportSection::CommBook, ReportSection::Embedded}), QStringLiteral("zh.pdf"));
    const QString text = pdf.Text();
    QVERIFY2(text.contains(QStringLiteral("KRV620 对讲机编程信息")), qPrintable(text.left(400)));
    QVERIFY(text.contains(QStringLiteral("通讯簿")));
    QVERIFY(text.contains(QStringLiteral("未从对讲机读取")));  // no radio read in this run
    // pdffonts prints two header lines before one line per font, hence mid(2).
    const QStringList fonts =
        Run(Tool("pdffonts"), {pdf.file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& line : fonts)
      QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(line));  // emb column
  }

  // Bold prints bold in a PDF file also in a family without a bold face (the
  // Chinese title): the same line bold carries clearly more ink than plain.
  void boldTextIsBoldInAPdfInBothLanguages() {
    Started s;
    for (const std::int16_t language : {kEnglish, kChinese}) {
      // Index 0 holds the plain run and index 1 the bold run, indexed by the bool.
      int ink[2] = {};
      int right[2] = {};  // the rightmost inked column: the outline sits on the text
      for (const bool bold : {false, true}) {
        const QString file = s.folder.file(QStringLiteral("bold%1%2.pdf").arg(language).arg(bold));
        {
          // Scoped so the writer is destroyed, and the file finished, before pdftoppm reads it.
          QPdfWriter pdf(file);
          pdf.setResolution(300);
          const auto target = DeviceTarget(pdf);
          QFont font(ReportFontFamily(language));
          PageWriter w(*target, font);
          QVERIFY(w.Begin());
          w.SetFont(25, bold);
          w.TextAt(0.05, QStringLiteral("KRV620 \u5bf9\u8bb2\u673a\u7f16\u7a0b\u4fe1\u606f"));
          QVERIFY(w.End());
        }
        const QString image = file + QStringLiteral(".img");
        // Renders at 100 dpi in gray; -singlefile writes the image name plus ".pgm" with no page
        // suffix, which is the file loaded next.
        Run(Tool("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("100"),
                               QStringLiteral("-singlefile"), file, image});
        QImage page(image + QStringLiteral(".pgm"));
        QVERIFY(!page.isNull());
        // Only the top fifth of the page, where the line sits, is scanned; any pixel darker than
        // mid-gray counts as ink.
        for (int y = 0; y < page.height() / 5; ++y)
          for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
              ++ink[bold];
              right[bold] = std::max(right[bold], x);
            }
      }
      // Plain must carry more than 500 inked pixels, so a blank render fails. Bold must carry over
      // 6/5 of that: plain 1000 needs bold above 1200.
      QVERIFY2(ink[0] > 500 && ink[1] > ink[0] * 6 / 5,
               qPrintable(QStringLiteral("plain %1, bold %2").arg(ink[0]).arg(ink[1])));
      // The right edges must differ by less than a twentieth of plain's, so bold thickens the
      // strokes rather than widening the line.
      QVERIFY2(
          std::abs(right[1] - right[0]) < right[0] / 20,
          qPrintable(QStringLiteral("plain ends at %1, bold at %2").arg(right[0]).arg(right[1])));
    }
  }

  void selectionWindowKeepsOpenWhenNothingIsPrinted() {
    Started s;
    FakePrintDialogs printDialogs;
    ScriptedFileDialogs fileDialogs;
    FrmPrintList::Selection selection{};
    {
      FrmPrintList window(s.state, s.dialogs, printDialogs, fileDialogs, selection,
                          FrmPrintList::Mode::Print, nullptr);
      window.show();
      // OK with nothing selected shows the message and never asks for a printer.
      window.findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
      QCOMPARE(s.dialogs.Texts().back(), std::string("Please select printing items."));
      QCOMPARE(printDialogs.chooseCalls, 0);
      window.findChild<QPushButton*>(QStringLiteral("CommandSelectAll"))->click();
      window.findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
      // After Select All the printer dialog is asked for once, and the fake answers it as
      // cancelled.
      QCOMPARE(printDialogs.chooseCalls, 1);  // the printer dialog, cancelled
      QVERIFY(window.isVisible());
      // A cancelled print leaves the window open with no accepted result.
      QCOMPARE(window.result(), int{QDialog::Rejected});
    }
    // Export PDF: a cancelled save dialog writes nothing, a failed write says so.
    FrmPrintList pdfWindow(s.state, s.dialogs, printDialogs, fileDialogs, selection,
                           FrmPrintList::Mode::Pdf, nullptr);
    pdfWindow.show();
    // Messages shown so far; the export clicks below are measured against this count.
    const std::size_t shown = s.dialogs.shown.size();
    // With no save answer queued, this click stands for a cancelled save dialog: the window stays
    // and no message appears.
    pdfWindow.findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    QVERIFY(pdfWindow.isVisible());
    QCOMPARE(s.dialogs.shown.size(), shown);
    // A path inside a missing folder makes the write fail: one message, the window stays, and no
    // file appears.
    fileDialogs.saveAnswers.push_back(s.folder.file(QStringLiteral("no/such/folder/r.pdf")));
    pdfWindow.findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    QVERIFY(pdfWindow.isVisible());
    QCOMPARE(s.dialogs.shown.size(), shown + 1);
    QVERIFY(!QFile::exists(s.folder.file(QStringLiteral("no/such/folder/r.pdf"))));
    const QString good = s.folder.file(QStringLiteral("r.pdf"));
    fileDialogs.saveAnswers.push_back(good);
    // A copy kept to show that a successful export leaves the configuration unchanged; that export
    // also closes the window.
    const ConfigRecord before = s.state.Config();
    pdfWindow.findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    QVERIFY(QFile::exists(good));
    QVERIFY(!pdfWindow.isVisible());
    QVERIFY(s.state.Config() == before);  // printing changes nothing
  }

  // The report shows what the radio holds: channels 1-8 stored at High are
  // not printed Low, and channels 9-15 that transmit on their receive
  // frequency print that, not a frequency of the fixed list.
  void channelsPrintWhatIsStored() {
    Started s;
    Configuration& c = s.state.live;
    // Starts from an empty channel table, so only the two channels added below print.
    c.record.channelCount = 0;
    for (int number : {2, 10}) {
      ChannelRecord ch = MakeEmptyChannel(number);
      ch.inUse = 1;
      // The stored receive frequency, which the report shows as 446.10000 MHz.
      ch.rxFrequency = "044610000";
      ch.txPower = 0;  // High
      // Fills slots 0 and 1 in turn; channelCount ends at 2.
      c.channels[static_cast<std::size_t>(c.record.channelCount++)] = ch;
    }
    const QString text =
        s.Write(Only({ReportSection::Channels}), QStringLiteral("stored.pdf")).Text();
    // Text 1204 is the High label and must appear once per channel; text 1205 must not appear at
    // all.
    QCOMPARE(text.count(QString::fromStdString(LanguageText(s.state, 1204))), 2);  // High
    QVERIFY2(!text.contains(QString::fromStdString(LanguageText(s.state, 1205))), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("462.55")), qPrintable(text));
    // Four matches, since each of the two channels shows the frequency for both receive and
    // transmit.
    QCOMPARE(text.count(QStringLiteral("446.10000 MHz")), 4);  // receive and transmit, twice
  }

  void firstPageOfEverySectionAsImage() {
    for (const std::int16_t language : {kEnglish, kChinese}) {
      Started s;
      SetLanguage(s.state, language);
      krv::test::FillFullConfiguration(s.state);
      s.state.embeddedInfoFromRadio = true;
      for (ReportSection section : kReportSections) {
        ImagePages pages(60);
        const ReportResult result = RenderReport(s.state, Only({section}), pages, kNow);
        QVERIFY(result.ok);
        QVERIFY(!pages.Pages().empty());
        // The page count that RenderReport reports must equal the pages it actually produced.
        QCOMPARE(static_cast<int>(pages.Pages().size()), result.pages);
        // One file per section and language, named by the section's numeric value and a language
        // tag, e.g. report_3_zh.png for section 3 in Chinese.
        const QString name =
            QStringLiteral("%1/report_%2_%3.png")
                .arg(QStringLiteral(KRV620_SCREENSHOT_DIR))
                .arg(static_cast<int>(section))
                .arg(language == kEnglish ? QStringLiteral("en") : QStringLiteral("zh"));
        QVERIFY(pages.Pages().front().save(name));
      }
    }
  }
};

// Creates the application object the widget tests need and runs every slot of ReportTest.
QTEST_MAIN(ReportTest)
#include "report_test.moc"
