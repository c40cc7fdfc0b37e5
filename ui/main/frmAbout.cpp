/*
 * Builds the modal About dialog in code: an icon, the model name in a larger bold font, labels for
 * the version, description and disclaimer, and an OK button that accepts the dialog. Captions are
 * applied from the language texts once the layout is built. The version, disclaimer and
 * description labels are filled after that from numbered language texts.
 */
#include "ui/main/frmAbout.h"
#include "ui/record_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/language_text.h"
#include "base/version.h"
#include "ui/language_texts_qt.h"
#include "ui/manual_help.h"
#include "ui/twips.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

QLabel* MakeLabel(const QString& name, QWidget* owner) {
  auto* label = new QLabel(owner);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Every window takes the question interface; this one asks nothing.
frmAbout::frmAbout(ProgramState& state, UserDialogs& dialogs, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  // Help for this window is keyed by the object name set just above, so that name must be set
  // before this call.
  InstallManualHelp(this, state, dialogs, objectName());
  setModal(true);
  setProperty("tag", 1052);  // the caption of the Help menu's About item

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picIcon"));
  const QIcon icon = QApplication::windowIcon();
  // Without an application icon the picture label stays empty. Otherwise the pixmap is 720 twips
  // in size, converted to pixels for this widget.
  if (!icon.isNull()) picture->setPixmap(icon.pixmap(TwipsToPixels(720, this)));

  auto* title = MakeLabel(QStringLiteral("lblTitle"), this);
  title->setText(RecordTextToQt(state.ModelDisplayName, state.LanguageIndex));
  QFont titleFont = title->font();
  titleFont.setBold(true);
  // The title font is 1.5 times the label's default point size.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  title->setFont(titleFont);
  auto* version = MakeLabel(QStringLiteral("lblVersion"), this);
  auto* description = MakeLabel(QStringLiteral("lblDescription"), this);
  auto* disclaimer = MakeLabel(QStringLiteral("lblDisclaimer"), this);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setProperty("tag", 101);
  ok->setDefault(true);
  ok->setMinimumWidth(TwipsToPixels(1200, this));

  auto* texts = new QVBoxLayout;
  texts->addWidget(title);
  texts->addWidget(version);
  texts->addSpacing(TwipsToPixels(120, this));
  texts->addWidget(description);
  texts->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addSpacing(TwipsToPixels(240, this));
  top->addLayout(texts, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(disclaimer, 1);
  bottom->addSpacing(TwipsToPixels(240, this));
  bottom->addWidget(ok, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addSpacing(TwipsToPixels(240, this));
  layout->addLayout(bottom);
  setMinimumWidth(TwipsToPixels(7200, this));

  // The three labels below are filled after this pass, so their texts are the last ones written.
  ApplyLanguageTexts(this, state);
  // The version label reads language text 2200, then a space, then the program version constant.
  version->setText(FromUtf8(LanguageText(state, 2200)) + QLatin1Char(' ') +
                   QLatin1String(kProgramVersion));
  disclaimer->setText(FromUtf8(LanguageText(state, 2100)));
  description->setText(FromUtf8(LanguageText(state, 2101)));

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace krv
