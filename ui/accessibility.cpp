/*
 * Walks a window's layouts so that its controls can be read by assistive tools and reached with
 * Tab. MakeAccessible first pairs each label with the control that follows it in a grid, form or
 * horizontal box row. It then flattens the layout tree into one reading order: grid cells by row
 * and column, form rows label first, other layouts in item order. That single order is used both
 * to name controls and to chain their tab order. Names set here are also stored in a dynamic
 * property, so a later pass can tell them from names the window chose and replace them;
 * KeepAccessible reruns the pass on Show and LanguageChange.
 */
#include "ui/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <tuple>
#include <vector>

namespace krv {
namespace {

// The name this pass gave a control; a different name was set by its window.
const char* const kAutoName = "autoAccessibleName";

// True for a widget the user works with; Qt's own parts of a compound control
// (a combo box's line edit, a view's headers and corner button, scroll bars)
// and widgets of other windows parented to this one are not.
bool IsControl(const QWidget* widget, const QWidget* window) {
  // The window itself and Qt's internal widgets, whose object names start with "qt_", are never
  // controls.
  if (widget == window || widget->objectName().startsWith(QLatin1String("qt_"))) return false;
  if (qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QHeaderView*>(widget))
    return false;
  // Walks the ancestors up to the window. An ancestor that is a top-level window means the widget
  // belongs to another window. An item view, spin box or combo box ancestor means the widget is an
  // internal part of that compound control.
  for (const QWidget* p = widget->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (p->isWindow()) return false;
    if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QComboBox*>(p))
      return false;
  }
  // A button counts whatever its focus policy is; any other widget counts only if it accepts Tab
  // focus.
  if (qobject_cast<const QAbstractButton*>(widget)) return true;  // tool-bar buttons take no focus
  return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// Narrower than IsControl: it drops buttons without Tab focus, widgets that hand focus to a proxy,
// and direct children of a tool bar. Tab order, buddy targets and the first focus all use this
// test.
bool TakesTab(const QWidget* widget, const QWidget* window) {
  if (!IsControl(widget, window) || !(widget->focusPolicy() & Qt::TabFocus)) return false;
  if (widget->focusProxy()) return false;  // its proxy (a tab widget's tab bar) stands in
  return !qobject_cast<const QToolBar*>(widget->parentWidget());
}

// "&Frequency:" reads "Frequency"; "频率(&F)" reads "频率".
QString Spoken(QString text) {
  // The order of steps matters. The bracketed access key is removed first. A literal "&&" is then
  // parked as \x01 so that removing single '&' leaves it, and is restored as one '&'. Example:
  // "Save && &Exit..." becomes "Save \x01 Exit...", then "Save & Exit...", then "Save & Exit".
  static const QRegularExpression accessKey(QStringLiteral("\\(&[^&]\\)"));
  text.remove(accessKey);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text.trimmed();
}

QString LabelText(const QLabel* label) {
  // A rich-text label gives an empty text, so it names nothing and does not become the context for
  // the controls after it.
  return label->textFormat() == Qt::RichText ? QString() : Spoken(label->text());
}

// ---- layout order ----

void AddInOrder(QLayout* layout, const QWidget* window, std::vector<QWidget*>& order);

// Pushes labels and controls in visit order. Compound controls stop the descent so their parts are
// not listed. A tab widget gives its tab bar and then every page, hidden or not. A scroll area
// gives its content widget, and any other widget gives its own layout. Child top-level windows are
// skipped entirely.
void AddWidgetInOrder(QWidget* widget, const QWidget* window, std::vector<QWidget*>& order) {
  if (!widget || widget->isWindow()) return;
  if (IsControl(widget, window) || qobject_cast<QLabel*>(widget)) order.push_back(widget);
  if (qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
      qobject_cast<QComboBox*>(widget))
    return;
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    // The tab bar goes before the pages, so it comes ahead of the page fields in tab order.
    order.push_back(tabs->tabBar());
    for (int i = 0; i < tabs->count(); ++i) AddWidgetInOrder(tabs->widget(i), window, order);
    return;
  }
  if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
    for (int i = 0; i < stack->count(); ++i) AddWidgetInOrder(stack->widget(i), window, order);
    return;
  }
  if (auto* scroll = qobject_cast<QScrollArea*>(widget)) {
    AddWidgetInOrder(scroll->widget(), window, order);
    return;
  }
  AddInOrder(widget->layout(), window, order);
}

void AddItemInOrder(QLayoutItem* item, const QWidget* window, std::vector<QWidget*>& order) {
  if (!item) return;
  if (QWidget* widget = item->widget())
    AddWidgetInOrder(widget, window, order);
  else if (QLayout* inner = item->layout())
    AddInOrder(inner, window, order);
}

// Rows top to bottom, each row left to right.
void AddInOrder(QLayout* layout, const QWidget* window, std::vector<QWidget*>& order) {
  if (!layout) return;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    // Items are sorted by their top-left cell, with the item index breaking ties. A spanning item
    // is therefore placed where its span begins.
    std::vector<std::tuple<int, int, int>> cells;  // row, column, index
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      cells.emplace_back(row, column, i);
    }
    std::sort(cells.begin(), cells.end());
    for (const auto& cell : cells) AddItemInOrder(grid->itemAt(std::get<2>(cell)), window, order);
    return;
  }
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    // Each row yields its label, then its field, then a spanning item; a role a row does not fill
    // gives a null item, which is ignored.
    for (int row = 0; row < form->rowCount(); ++row)
      for (auto role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
        AddItemInOrder(form->itemAt(row, role), window, order);
    return;
  }
  for (int i = 0; i < layout->count(); ++i) AddItemInOrder(layout->itemAt(i), window, order);
}

// The window itself is not in the list. A window without a layout yields an empty order.
std::vector<QWidget*> LayoutOrder(QWidget* window) {
  std::vector<QWidget*> order;
  AddInOrder(window->layout(), window, order);
  return order;
}

// ---- buddies by position ----

// The first control of a layout item: the control itself, or the first one
// inside the widget or layout it holds.
QWidget* FirstControl(QLayoutItem* item, const QWidget* window) {
  if (!item) return nullptr;
  // Reuses the layout walk, so a field cell holding a nested layout (for example a box and a
  // button) gives its first Tab-taking control.
  std::vector<QWidget*> inside;
  AddItemInOrder(item, window, inside);
  for (QWidget* widget : inside)
    if (TakesTab(widget, window)) return widget;
  return nullptr;
}

void SetBuddy(QLayoutItem* labelItem, QLayoutItem* fieldItem, const QWidget* window) {
  auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
  // Only labels without a buddy are paired. A buddy set by the window or by an earlier pass is
  // kept, so repeated passes change nothing.
  if (!label || label->buddy()) return;
  if (QWidget* field = FirstControl(fieldItem, window)) label->setBuddy(field);
}

void SetBuddies(QLayout* layout, const QWidget* window) {
  if (!layout) return;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
      grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
      // The field is the item just past the label's column span on the same row. Example: a label
      // at (1,0) spanning one column pairs with (1,1); one spanning two columns from (0,0) pairs
      // with (0,2). An empty cell gives null and no buddy.
      SetBuddy(grid->itemAt(i), grid->itemAtPosition(row, column + columnSpan), window);
    }
  } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    for (int row = 0; row < form->rowCount(); ++row)
      SetBuddy(form->itemAt(row, QFormLayout::LabelRole), form->itemAt(row, QFormLayout::FieldRole),
               window);
  } else if (auto* box = qobject_cast<QBoxLayout*>(layout);
             box && (box->direction() == QBoxLayout::LeftToRight ||
                     box->direction() == QBoxLayout::RightToLeft)) {
    // Each item is paired with the next one, so in a row [label, edit, label, edit] each label
    // gets the edit after it. Vertical boxes get no pairing.
    for (int i = 0; i + 1 < box->count(); ++i) SetBuddy(box->itemAt(i), box->itemAt(i + 1), window);
  }
  // Layouts nested directly inside this one are paired the same way.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QLayout* inner = item->layout()) SetBuddies(inner, window);
  }
}

// ---- names ----

QString OwnName(QWidget* control, const std::vector<QLabel*>& labels) {
  // Checked in turn: a label whose buddy is the control, or whose buddy proxies focus to it; a
  // button's text; a tool button's action tool tip, then the action text; a group box title; tab
  // texts; the tool tip; and last the status tip.
  for (QLabel* label : labels)
    if (label->buddy() == control || (label->buddy() && label->buddy()->focusProxy() == control))
      if (const QString text = LabelText(label); !text.isEmpty()) return text;
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (const QString text = Spoken(button->text()); !text.isEmpty()) return text;
    if (auto* tool = qobject_cast<QToolButton*>(control); tool && tool->defaultAction()) {
      if (const QString tip = Spoken(tool->defaultAction()->toolTip()); !tip.isEmpty()) return tip;
      if (const QString text = Spoken(tool->defaultAction()->text()); !text.isEmpty()) return text;
    }
  }
  if (auto* group = qobject_cast<QGroupBox*>(control))
    if (const QString title = Spoken(group->title()); !title.isEmpty()) return title;
  // A tab widget is named by its tab bar's texts joined, for example "Basic, Sequence".
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) control = tabs->tabBar();
  if (auto* bar = qobject_cast<QTabBar*>(control)) {
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i) tabs << Spoken(bar->tabText(i));
    return tabs.join(QStringLiteral(", "));
  }
  if (const QString tip = Spoken(control->toolTip()); !tip.isEmpty()) return tip;
  return Spoken(control->statusTip());
}

// A grid or list without a label is named by its tab page, else its window.
QString ViewName(const QWidget* view, const QWidget* window) {
  // The nearest ancestor that is a tab page wins. A page is recognised as a child of the stacked
  // widget inside a QTabWidget.
  for (const QWidget* page = view; page && page != window; page = page->parentWidget()) {
    auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) return Spoken(tabs->tabText(tabs->indexOf(page)));
  }
  return Spoken(window->windowTitle());
}

bool NamedByWindow(const QWidget* control) {
  const QString name = control->accessibleName();
  // The property is empty until SetAutoName runs, so any name present before the first pass counts
  // as the window's. A name this pass set matches the property and can be replaced after a
  // language change.
  return !name.isEmpty() && name != control->property(kAutoName).toString();
}

void SetAutoName(QWidget* control, const QString& name) {
  control->setAccessibleName(name);
  // The property records the name, even when it is empty, so the next pass recognises it.
  control->setProperty(kAutoName, name);
}

void NameControls(QWidget* window, const std::vector<QWidget*>& order) {
  // All labels of the window, including nested ones, are searched for buddies in OwnName.
  std::vector<QLabel*> labels;
  for (QLabel* label : window->findChildren<QLabel*>()) labels.push_back(label);

  // Controls in layouts: their own name, else the label before them and their
  // place after it ("Name 2" for the second box of a split name).
  QString context;
  // place counts the controls since the last label with text. Example: label "Name" followed by
  // two unnamed edits gives "Name" and "Name 2". A blank label does not reset the count.
  int place = 0;
  QSet<QWidget*> done;
  for (QWidget* widget : order) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (const QString text = LabelText(label); !text.isEmpty()) {
        context = text;
        place = 0;
      }
      continue;
    }
    // The control is marked done before the NamedByWindow check, so controls named by the window
    // are not revisited by the second loop. They still advance place.
    done.insert(widget);
    ++place;
    if (NamedByWindow(widget)) continue;
    QString name = OwnName(widget, labels);
    if (name.isEmpty() && qobject_cast<QAbstractItemView*>(widget)) name = ViewName(widget, window);
    if (name.isEmpty() && !context.isEmpty())
      name = place > 1 ? context + QLatin1Char(' ') + QString::number(place) : context;
    // An empty name is set too, which clears a stale name from an earlier pass.
    SetAutoName(widget, name);
  }
  // Controls placed by hand (tool bars, status bar, fixed geometry).
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Controls not reached through the layouts get their own name or a view name, but never a
    // context name.
    if (done.contains(widget) || !IsControl(widget, window) || NamedByWindow(widget)) continue;
    QString name = OwnName(widget, labels);
    if (name.isEmpty() && qobject_cast<QAbstractItemView*>(widget)) name = ViewName(widget, window);
    SetAutoName(widget, name);
  }
}

// ---- keyboard ----

void OrderTabs(QWidget* window, const std::vector<QWidget*>& order) {
  // Only consecutive pairs from the layout order are chained. Controls outside the order keep the
  // place Qt gives them.
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    if (!TakesTab(widget, window)) continue;
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

// Tab and Shift+Tab leave a grid or a text box for the next control; the
// arrow keys move inside it.
void LetTabLeave(QWidget* window) {
  // With Tab navigation off, Tab leaves the view and the arrow keys still move between cells.
  for (auto* view : window->findChildren<QAbstractItemView*>()) view->setTabKeyNavigation(false);
  for (auto* text : window->findChildren<QPlainTextEdit*>()) text->setTabChangesFocus(true);
  for (auto* text : window->findChildren<QTextEdit*>()) text->setTabChangesFocus(true);
}

// The focus starts on the first field unless the window put it elsewhere.
void FocusFirstField(QWidget* window, const std::vector<QWidget*>& order) {
  // Focus that already exists is left alone.
  if (window->focusWidget()) return;
  for (QWidget* widget : order)
    if (TakesTab(widget, window) && widget->isEnabled() && widget->isVisibleTo(window)) {
      widget->setFocus(Qt::OtherFocusReason);
      return;
    }
}

// A list reads as its label and then its value. Qt's own interface for a
// combo box on Linux gives its current item as its name ("Off"), so a screen
// reader announced the value without saying which list it is.
class NamedList : public QAccessibleWidget {
 public:
  explicit NamedList(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    // The value is the current item, and that item stands in for the name when neither the list
    // nor a buddy gives one, so an unlabelled list still reads something.
    if (t == QAccessible::Value) return Box()->currentText();
    if (t == QAccessible::Name) {
      const QString name = QAccessibleWidget::text(t);  // its own name, else its buddy label
      return name.isEmpty() ? Box()->currentText() : name;
    }
    return QAccessibleWidget::text(t);
  }
  // The item list, as Qt's own interface gives it.
  int childCount() const override { return Box()->view() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && Box()->view() ? QAccessible::queryAccessibleInterface(Box()->view())
                                       : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == Box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    // showMenu is listed first, then the widget's own actions.
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Press opens the popup as well as showMenu; any other action goes to the base class.
    if (action == showMenuAction() || action == pressAction())
      Box()->showPopup();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  // The factory builds this class only for a QComboBox, so the cast matches.
  QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedListFactory(const QString& className, QObject* object) {
  // Matched on the class name. Editable combo boxes and all other classes get nullptr, so Qt's own
  // interface serves them.
  if (className == QLatin1String("QComboBox"))
    if (auto* box = qobject_cast<QComboBox*>(object); box && !box->isEditable())
      return new NamedList(box);
  return nullptr;
}

class AccessibilityKeeper : public QObject {
 public:
  // Parented to the window, so it is deleted with it. The object name lets KeepAccessible find an
  // existing keeper.
  explicit AccessibilityKeeper(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("accessibilityKeeper"));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A page built apart and put into a window later is the window's business.
    if (watched == window_ && window_->isWindow() &&
        (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange)) {
      MakeAccessible(window_);
      // The first field gets focus only on Show, not after a language change.
      if (event->type() == QEvent::Show) FocusFirstField(window_, LayoutOrder(window_));
    }
    // Returning false lets the window handle the event as usual.
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void MakeAccessible(QWidget* window) {
  if (!window) return;
  // The static initialiser installs the factory once per process, on the first pass.
  static const bool listsNamed = [] {
    QAccessible::installFactory(NamedListFactory);
    return true;
  }();
  (void)listsNamed;
  // Buddies come first because OwnName names controls by their buddy labels. The layout order is
  // computed once and shared by naming and tab order.
  SetBuddies(window->layout(), window);
  const std::vector<QWidget*> order = LayoutOrder(window);
  NameControls(window, order);
  OrderTabs(window, order);
  LetTabLeave(window);
}

void KeepAccessible(QWidget* window) {
  if (!window) return;
  MakeAccessible(window);
  // At most one keeper is installed per window, but every call still runs the pass now.
  if (window->findChild<QObject*>(QStringLiteral("accessibilityKeeper"),
                                  Qt::FindDirectChildrenOnly))
    return;
  window->installEventFilter(new AccessibilityKeeper(window));
}

// Empty parts are dropped, so ("3", "&Tone 1:", "") gives "3, Tone 1". Headings are cleaned by
// Spoken, but the cell text is only trimmed, so an '&' in it is kept.
QString GridCellAccessibleText(const QString& rowHeading, const QString& columnHeading,
                               const QString& text) {
  QStringList parts;
  for (const QString& part : {Spoken(rowHeading), Spoken(columnHeading), text.trimmed()})
    if (!part.isEmpty()) parts << part;
  return parts.join(QStringLiteral(", "));
}

}  // namespace krv
