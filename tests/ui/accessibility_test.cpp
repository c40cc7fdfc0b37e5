// Every window read through the accessibility interface and used by keyboard:
// the main window, the small windows, every editor of the registry (editors
// added later are walked too), the print selection and the progress window.
// Each is checked in English and Chinese and saved as a PNG at 150 % scale.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/language_text.h"
#include "link/serial_ports.h"
#include "main_window_support.h"
#include "ui/accessibility.h"
#include "ui/editors/FrmCHEdit.h"
#include "ui/editors/FrmComSet.h"
#include "ui/editors/FrmEMG.h"
#include "ui/editors/FrmLanguage.h"
#include "ui/editors/FrmModel.h"
#include "ui/editors/FrmPassWord.h"
#include "ui/editors/editor_window.h"
#include "ui/main/FrmPrintList.h"
#include "ui/main/FrmProgress.h"
#include "ui/main/editor_registry.h"
#include "ui/main/frmAbout.h"
#include "ui/main/print_dialogs.h"

using namespace krv;

namespace {

class NoPrintDialogs : public PrintDialogs {
 public:
  bool ChoosePrinter(QWidget*, QPrinter&) override { return false; }
  void PageSetup(QWidget*, QPrinter&) override {}
  void Preview(QWidget*, QPrinter&, const std::function<void(QPrinter*)>&) override {}
};

struct Language {
  int index;
  const char* name;
};
constexpr Language kLanguages[] = {{kEnglish, "English"}, {kChinese, "Chinese"}};

// A started program; windows are built on its state.
struct Program : uitest::MainHarness {
  NoPrintDialogs printDialogs;
  FrmPrintList::Selection selection{};
};

struct WindowCase {
  QString name;
  std::function<std::unique_ptr<QWidget>(Program&)> make;
};

std::vector<WindowCase> Windows() {
  std::vector<WindowCase> cases = {
      {"frmMain", [](Program& p) { return std::make_unique<frmMain>(p.state, p.dialogs); }},
      {"FrmLanguage",
       [](Program& p) { return std::make_unique<FrmLanguage>(p.state, p.dialogs, nullptr); }},
      {"FrmPassWord",
       [](Program& p) { return std::make_unique<FrmPassWord>(p.state, p.dialogs, nullptr); }},
      {"FrmModel",
       [](Program& p) { return std::make_unique<FrmModel>(p.state, p.dialogs, nullptr); }},
      {"FrmComSet",
       [](Program& p) {
         return std::make_unique<FrmComSet>(p.state, p.dialogs, nullptr, [] {
           return NamedSerialPorts({"ttyS0", "ttyUSB0"});
         });
       }},
      {"FrmEMG", [](Program& p) { return std::make_unique<FrmEMG>(p.state, p.dialogs, nullptr); }},
      {"frmAbout",
       [](Program& p) { return std::make_unique<frmAbout>(p.state, p.dialogs, nullptr); }},
      {"FrmPrintList",
       [](Program& p) {
         return std::make_unique<FrmPrintList>(p.state, p.dialogs, p.printDialogs, p.files,
                                               p.selection, FrmPrintList::Mode::Print, nullptr);
       }},
      {"FrmProgress",
       [](Program& p) {
         return std::make_unique<FrmProgress>(p.state, p.dialogs, nullptr,
                                              LinkOperation::ReadImage);
       }},
  };
  for (const EditorEntry& entry : EditorRegistry()) {
    cases.push_back(
        {QString::fromLatin1(entry.name), [&entry](Program& p) -> std::unique_ptr<QWidget> {
           const EditorContext context{p.state, p.dialogs, nullptr, 2, 2, 1, {2, 3}, &p.files};
           return entry.make(context);
         }});
  }
  return cases;
}

// Controls the user works with: what has a tab stop, and every button (tool-bar
// buttons take no focus); not the parts Qt builds inside compound controls.
bool IsControl(const QWidget* widget, const QWidget* window) {
  if (widget->window() != window || !widget->isVisible() ||
      widget->objectName().startsWith(QLatin1String("qt_")) ||
      qobject_cast<const QScrollBar*>(widget))
    return false;
  for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QComboBox*>(p))
      return false;
  return qobject_cast<const QAbstractButton*>(widget) || (widget->focusPolicy() & Qt::TabFocus);
}

bool HasTabStop(const QWidget* widget, const QWidget* window) {
  return IsControl(widget, window) && (widget->focusPolicy() & Qt::TabFocus) &&
         widget->isEnabled() && !qobject_cast<const QToolBar*>(widget->parentWidget());
}

QString Describe(const QWidget* widget) {
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(widget->metaObject()->className()),
                                      widget->objectName());
}

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// What a screen reader reads for a cell of a grid (model row and column).
QString CellName(QAbstractItemView* grid, int row, int column) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid);
  QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
  QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
  return cell ? cell->text(QAccessible::Name) : QString();
}

void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// Tab from the focus the window starts with, as often as there are stops and
// once more; every stop must come round.
QStringList Unreached(QWidget* window) {
  std::vector<QWidget*> stops;
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (HasTabStop(widget, window)) stops.push_back(widget);
  QSet<QWidget*> reached;
  for (std::size_t i = 0; i <= stops.size() + 1; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) break;
    reached.insert(focus);
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QStringList missing;
  for (QWidget* stop : stops)
    if (!reached.contains(stop) && !(stop->focusProxy() && reached.contains(stop->focusProxy())))
      missing << Describe(stop);
  return missing;
}

// Text that does not fit its label or button.
QStringList Clipped(QWidget* window) {
  QStringList clipped;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible() || widget->window() != window) continue;
    if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QPushButton*>(widget)) continue;
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && (label->wordWrap() || label->text().isEmpty()))
      continue;
    const QSize need = widget->minimumSizeHint();
    if (widget->width() < need.width() || widget->height() < need.height())
      clipped << QStringLiteral("%1 %2x%3 < %4x%5")
                     .arg(Describe(widget))
                     .arg(widget->width())
                     .arg(widget->height())
                     .arg(need.width())
                     .arg(need.height());
  }
  return clipped;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void everyControlNamedAndReachableByTab() {
    for (const Language& language : kLanguages) {
      for (const WindowCase& c : Windows()) {
        Program program;
        SetLanguage(program.state, language.index);
        std::unique_ptr<QWidget> window = c.make(program);
        if (!window) continue;  // nothing to open in this configuration
        const QString where = c.name + QLatin1Char(' ') + QLatin1String(language.name);
        ShowActive(window.get());

        QStringList unnamed;
        for (QWidget* widget : window->findChildren<QWidget*>())
          if (IsControl(widget, window.get()) && AccessibleName(widget).isEmpty())
            unnamed << Describe(widget);
        QVERIFY2(unnamed.isEmpty(), qPrintable(where + ": no name: " + unnamed.join(", ")));

        // A grid's cell reads with its row and column headings.
        for (auto* grid : window->findChildren<QTableWidget*>()) {
          QString heading = grid->model()->headerData(0, Qt::Vertical).toString() + ", " +
                            grid->model()->headerData(0, Qt::Horizontal).toString();
          QVERIFY2(
              CellName(grid, 0, 0).startsWith(heading.replace(QLatin1Char('\n'), QLatin1Char(' '))),
              qPrintable(where + ": " + grid->objectName() + " reads " + CellName(grid, 0, 0)));
        }

        // The focus starts on the first field, not on OK or Cancel below it.
        QWidget* first = QApplication::focusWidget();
        QVERIFY2(first && first->window() == window.get(), qPrintable(where + ": no focus"));
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        const bool fieldsBeforeButtons = std::any_of(all.cbegin(), all.cend(), [&](QWidget* w) {
          return HasTabStop(w, window.get()) && !qobject_cast<QPushButton*>(w);
        });
        QVERIFY2(!fieldsBeforeButtons || !qobject_cast<QPushButton*>(first),
                 qPrintable(where + ": the focus starts on " + Describe(first)));
        const QStringList unreached = Unreached(window.get());
        QVERIFY2(unreached.isEmpty(), qPrintable(where + ": Tab misses " + unreached.join(", ")));

        // Enter presses OK; Esc closes the window without it.
        if (auto* ok = window->findChild<QPushButton*>(QStringLiteral("CommandOK")))
          QVERIFY2(ok->isDefault(), qPrintable(where + ": OK is not the default button"));
        if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          QVERIFY2(!dialog->isVisible() && dialog->result() == QDialog::Rejected,
                   qPrintable(where + ": Esc does not close it"));
        }
      }
    }
  }

  // A label before a field names it and gives its access key; the field comes
  // before OK and Cancel in the tab order.
  void labelNamesItsFieldAndTabsEndOnOkCancel() {
    Program program;
    FrmPassWord window(program.state, program.dialogs, nullptr);
    ShowActive(&window);
    auto* field = window.findChild<QWidget*>(QStringLiteral("Text1"));
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(AccessibleName(field), label->text().remove(QLatin1Char('&')));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->nextInFocusChain()->objectName(), QStringLiteral("CommandOK"));
    QCOMPARE(field->nextInFocusChain()->nextInFocusChain()->objectName(),
             QStringLiteral("CommandCancel"));
  }

  // A list reads as its label, then as its value (not as its value alone).
  void listReadsItsLabelThenItsValue() {
    for (const Language& language : kLanguages) {
      Program program;
      SetLanguage(program.state, language.index);
      FrmCHEdit window(program.state, program.dialogs, nullptr, 30);
      ShowActive(&window);
      auto* box = window.findChild<QComboBox*>(QStringLiteral("Combo1_0"));
      auto* label = window.findChild<QLabel*>(QStringLiteral("Label1_3"));
      QVERIFY(box && label);
      QString spoken = label->text();
      spoken.remove(QRegularExpression(QStringLiteral("\\(&.\\)"))).remove(QLatin1Char('&'));
      spoken.remove(QRegularExpression(QStringLiteral("[:\uff1a]\\s*$")));
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
      QCOMPARE(face->text(QAccessible::Name), spoken.trimmed());
      QCOMPARE(face->text(QAccessible::Value), box->currentText());
      QCOMPARE(face->role(), QAccessible::ComboBox);
    }
  }

  // A grid cell reads with its channel and its column; the tool-bar buttons
  // read their tips, the port button its menu item; names follow the language.
  void mainWindowGridCellsAndToolBar() {
    for (const Language& language : kLanguages) {
      Program program;
      SetLanguage(program.state, language.index);
      program.Open();
      ChannelGrid* grid = program.grid();
      const QModelIndex cell = grid->model()->index(5, 0);  // channel "5", first column
      const QString text = CellName(grid, cell.row(), cell.column());
      const QString header = grid->TextMatrix(0, 1).replace(QStringLiteral("\r\n"), " ").trimmed();
      QVERIFY2(text.startsWith((language.index == kEnglish ? QStringLiteral("channel 5, ")
                                                           : QStringLiteral("信道 5, ")) +
                               header),
               qPrintable(text));
      QVERIFY(text.endsWith(grid->TextMatrix(6, 1)));

      auto* bar = program.window->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
      QWidget* open = bar->widgetForAction(program.action("TOpenFile"));
      QCOMPARE(AccessibleName(open), program.action("TOpenFile")->toolTip());
      QWidget* port = bar->widgetForAction(program.action("TCommPort"));
      QVERIFY(!AccessibleName(port).isEmpty());
      QVERIFY(!AccessibleName(port).contains(QLatin1Char('&')));
    }
  }

  // In a dark palette the grid's even rows and its blue headings stay readable;
  // in a light one they keep the design's colours.
  void gridColoursReadableInDarkPalette() {
    ChannelGrid grid;
    const QColor designHeading(0, 0, 155);
    QCOMPARE(grid.CellForeground(0, 1), designHeading);
    QPalette dark = grid.palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    grid.setPalette(dark);
    QVERIFY(grid.CellBackground(2, 1).lightness() < 100);  // white text on it
    QVERIFY(grid.CellForeground(0, 1).lightness() > 150);  // on the dark heading row
    QVERIFY(grid.CellForeground(5, 0).lightness() > 150);
  }

  // No two buttons of a window answer the same access key (Alt+letter).
  void buttonAccessKeysDifferInEachWindow() {
    for (const Language& language : kLanguages) {
      for (const WindowCase& c : Windows()) {
        Program program;
        SetLanguage(program.state, language.index);
        std::unique_ptr<QWidget> window = c.make(program);
        if (!window) continue;
        QMap<QChar, QString> owners;
        for (auto* button : window->findChildren<QAbstractButton*>()) {
          if (button->isHidden()) continue;
          const QString text = button->text();
          const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
          if (at < 0) continue;
          const QChar key = text.at(at + 1).toLower();
          QVERIFY2(!owners.contains(key),
                   qPrintable(c.name + QLatin1Char(' ') + QLatin1String(language.name) + ": " +
                              owners.value(key) + " and " + text + " share " + key));
          owners.insert(key, text);
        }
      }
    }
  }

  // After a language change the names the program gave are in the new language.
  void namesFollowTheLanguage() {
    Program program;
    auto* bar = program.window->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    QWidget* open = bar->widgetForAction(program.action("TOpenFile"));
    const QString english = AccessibleName(open);
    SetLanguage(program.state, kChinese);
    program.window->Form_ReLoad();
    QVERIFY(AccessibleName(open) != english);
    QCOMPARE(AccessibleName(open), program.action("TOpenFile")->toolTip());
    QCOMPARE(AccessibleName(program.window->findChild<QWidget*>(QStringLiteral("tvTreeView"))),
             QStringLiteral("设置"));
  }

  // Every window at 150 % scale, and with the platform's font half as large
  // again, shows its texts whole.
  void renderedLarge() {
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    for (const Language& language : kLanguages) {
      for (const WindowCase& c : Windows()) {
        for (const bool largeFont : {false, true}) {
          QApplication::setFont(largeFont ? large : normal);
          Program program;
          SetLanguage(program.state, language.index);
          std::unique_ptr<QWidget> window = c.make(program);
          if (!window) break;
          window->show();
          QVERIFY(QTest::qWaitForWindowExposed(window.get()));
          QCoreApplication::processEvents();
          const QString name =
              QStringLiteral("%1_%2_%3")
                  .arg(largeFont ? "largeFont" : "scaled150", c.name, language.name);
          uitest::SaveScreenshot(window.get(), name);
          if (largeFont)
            QVERIFY2(window->font().pointSizeF() >= large.pointSizeF(), qPrintable(name));
          const QStringList clipped = Clipped(window.get());
          QVERIFY2(clipped.isEmpty(), qPrintable(name + ": clipped " + clipped.join(", ")));
        }
      }
    }
    QApplication::setFont(normal);
  }
};

int main(int argc, char** argv) {
  qputenv("QT_SCALE_FACTOR", "1.5");
  QApplication app(argc, argv);
  AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
