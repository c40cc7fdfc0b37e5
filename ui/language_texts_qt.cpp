#include "ui/language_texts_qt.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

#include "app/language_text.h"
#include "app/message_table.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

const char* const kTag = "tag";
const char* const kToolTipId = "toolTipId";
const char* const kTagSection = "tagSection";

// A text id is a whole number above 0; anything else holds no id.
int TextId(const QString& text) {
  bool ok = false;
  const int id = text.trimmed().toInt(&ok);
  return ok && id > 0 ? id : 0;
}
int TextId(const QVariant& value) {
  return value.isValid() ? TextId(value.toString()) : 0;
}

QString Text(const ProgramState& state, int id) {
  return FromUtf8(LanguageText(state, id));
}

// Window titles and tool tips show no accelerators: "&New" gives "New",
// "关于(&A)..." gives "关于".
QString PlainText(QString text) {
  text = text.trimmed();
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  if (text.endsWith(QChar(0x2026))) text.chop(1);
  static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)\\s*$"));
  text.remove(accelerator);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text.trimmed();
}

// True when object lies on window itself, not on another of the program's
// windows parented to it (a dialog open at the time). Menus, popups and
// floating tool bars are windows too but belong to the window.
bool BelongsTo(const QObject* object, const QWidget* window) {
  for (const QObject* p = object; p && p != window; p = p->parent()) {
    const auto* widget = qobject_cast<const QWidget*>(p);
    if (widget && widget->isWindow() &&
        (qobject_cast<const QDialog*>(widget) || qobject_cast<const QMainWindow*>(widget)))
      return false;
  }
  return true;
}

// Tool tip id: the "toolTipId" property, or a numeric tip put there in the
// design, which is then remembered so later runs find it again.
int ToolTipId(QObject* object, const QString& currentTip) {
  if (const int id = TextId(object->property(kToolTipId))) return id;
  const int id = TextId(currentTip);
  if (id) object->setProperty(kToolTipId, id);
  return id;
}

void ApplyToAction(QAction* action, const ProgramState& state) {
  // A menu's title is its menu action's text; the id may sit on the menu.
  QObject* holder = action;
  if (auto* menu = action->menu<QMenu*>(); menu && !action->property(kTag).isValid()) holder = menu;
  int id = TextId(holder->property(kTag));
  if (!id && (id = TextId(action->text()))) holder->setProperty(kTag, id);
  if (id) action->setText(Text(state, id));

  // Only an explicit tip is read as an id; the default tip is the text itself.
  const QString explicitTip =
      action->toolTip() != PlainText(action->text()) ? action->toolTip() : QString();
  if (const int tipId = ToolTipId(action, explicitTip))
    action->setToolTip(PlainText(Text(state, tipId)));
}

// The text of a control's tag: section "OTHER" by default, or the section its
// "tagSection" property names ("OPTION", "MSG").
QString TaggedText(const QObject* object, const ProgramState& state, int id) {
  const QString section = object->property(kTagSection).toString();
  if (section.isEmpty()) return Text(state, id);
  return FromUtf8(SectionText(state, section.toStdString(), std::to_string(id)));
}

void ApplyToTabs(QTabWidget* tabs, const ProgramState& state) {
  for (int i = 0; i < tabs->count(); ++i) {
    QWidget* page = tabs->widget(i);
    if (const int id = TextId(page->property(kTag)))
      tabs->setTabText(i, TaggedText(page, state, id));
    if (const int tipId = ToolTipId(page, tabs->tabToolTip(i)))
      tabs->setTabToolTip(i, PlainText(Text(state, tipId)));
  }
}

void ApplyToWidget(QWidget* widget, const ProgramState& state) {
  if (const int id = TextId(widget->property(kTag))) {
    const QString text = TaggedText(widget, state, id);
    if (auto* label = qobject_cast<QLabel*>(widget))
      label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      group->setTitle(text);
  }
  if (const int tipId = ToolTipId(widget, widget->toolTip()))
    widget->setToolTip(PlainText(Text(state, tipId)));
}

void ApplyFont(QWidget* window, const ProgramState& state) {
  QFont font = window->font();
  const QString family = Text(state, 20);
  if (!family.isEmpty()) font.setFamily(family);
  bool ok = false;
  const int points = Text(state, 21).toInt(&ok);
  // The language's size, or the platform's when the user has chosen a larger one.
  if (ok && points > 0)
    font.setPointSizeF(std::max<qreal>(points, QGuiApplication::font().pointSizeF()));
  window->setFont(font);  // controls take it unless they set their own
}

QAbstractButton* Button(QWidget* window, const char* name) {
  for (auto* button : window->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
    if (BelongsTo(button, window)) return button;
  return nullptr;
}

}  // namespace

QString CaptionText(const ProgramState& state, const QString& section, int id) {
  if (id <= 0) return {};
  return PlainText(section.isEmpty()
                       ? Text(state, id)
                       : FromUtf8(SectionText(state, section.toStdString(), std::to_string(id))));
}

void ApplyLanguageTexts(QWidget* window, const ProgramState& state) {
  if (!window) return;
  if (const int id = TextId(window->property(kTag)))
    window->setWindowTitle(PlainText(TaggedText(window, state, id)));
  ApplyFont(window, state);

  QSet<QObject*> tabPages;
  for (auto* tabs : window->findChildren<QTabWidget*>()) {
    if (!BelongsTo(tabs, window)) continue;
    ApplyToTabs(tabs, state);
    for (int i = 0; i < tabs->count(); ++i) tabPages.insert(tabs->widget(i));
  }
  for (auto* widget : window->findChildren<QWidget*>())
    if (!tabPages.contains(widget) && BelongsTo(widget, window)) ApplyToWidget(widget, state);
  for (auto* action : window->findChildren<QAction*>())
    if (BelongsTo(action, window)) ApplyToAction(action, state);
}

void SetOkCancelCaptions(QWidget* window, const ProgramState& state) {
  if (!window) return;
  if (auto* ok = Button(window, "CommandOK")) ok->setText(Text(state, 101));
  if (auto* cancel = Button(window, "CommandCancel")) cancel->setText(Text(state, 102));
}

void SetCloseHelpCaptions(QWidget* window, const ProgramState& state) {
  if (!window) return;
  if (auto* close = Button(window, "CommandClose"))
    close->setText(FromUtf8(ButtonCaptionText(ButtonCaption::CommandClose, state.LanguageIndex)));
  if (auto* help = Button(window, "CommandHelp"))
    help->setText(FromUtf8(ButtonCaptionText(ButtonCaption::CommandHelp, state.LanguageIndex)));
}

}  // namespace krv
