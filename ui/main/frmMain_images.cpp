// File > Open radio image and Save radio image: the 16384-byte image of a
// radio as a file, decoded and encoded by the image codecs.

#include <QFile>
#include <QInputDialog>

#include "app/band_state.h"
#include "app/bilingual_text.h"
#include "app/message_table.h"
#include "app/reason_text.h"
#include "base/atomic_file.h"
#include "files/new_configuration.h"
#include "formats/band_table.h"
#include "image/document_image.h"
#include "ui/main/file_dialogs.h"
#include "ui/main/frmMain.h"
#include "ui/ui_text.h"

namespace krv {
namespace {

constexpr BilingualText kImageFiles = {"Radio image", "对讲机映像"};
constexpr BilingualText kOpenImageStep = {"Open radio image", "打开对讲机映像"};
constexpr BilingualText kNotAnImage = {
    "%1 is not a radio image: it must be exactly 16384 bytes long.",
    "%1 不是对讲机映像：必须正好是 16384 字节。"};
constexpr BilingualText kBandQuestion = {"Band of the radio this image is from:",
                                         "此映像所属对讲机的频段："};
// The band byte of the embedded information.
constexpr std::size_t kBandByte = 0x0017;

QString Text(const BilingualText& text, int language) {
  return QString::fromUtf8(Pick(text, language));
}

}  // namespace

void frmMain::FileOpenImage() {
  const int language = state_.LanguageIndex;
  const QString path = fileDialogs_->OpenFileName(
      this, FileFilter(Text(kImageFiles, language), QStringLiteral("img")));
  if (path.isEmpty()) return;
  const auto bytes = ReadWholeFile(ToPath(path), kRadioImageSize + 1);
  if (!bytes || bytes->size() != kRadioImageSize) {
    dialogs_.ShowMessage(Text(kNotAnImage, language).arg(path).toStdString(),
                         MessageIcon::Exclamation);
    return;
  }
  // The band: the one the image names, else the band in force, offered first.
  const auto& bands = BandList();
  QStringList items;
  for (const auto& band : bands) items << QString::fromUtf8(band.text);
  const int named = (*bytes)[kBandByte];
  int index = BandListIndexForCode(named != 0 ? named : state_.BandCode);
  if (index < 0) index = BandListIndexForCode(state_.BandCode);
  QInputDialog ask(this);
  ask.setObjectName(QStringLiteral("BandChoice"));
  ask.setWindowTitle(Text(kOpenImageStep, language));
  ask.setLabelText(Text(kBandQuestion, language));
  ask.setComboBoxItems(items);
  ask.setComboBoxEditable(false);
  ask.setTextValue(items.value(std::max(index, 0)));
  if (ask.exec() != QDialog::Accepted) return;
  const int chosen = static_cast<int>(items.indexOf(ask.textValue()));
  if (chosen < 0) return;

  // As a read from a radio of that band, as one undo step; the configuration
  // is untitled and counts as changed until it is saved.
  const ConfigSnapshot before = TakeConfigSnapshot(state_);
  NewConfiguration(state_, dialogs_);
  std::copy(bytes->begin(), bytes->end(), state_.radioImage.begin());
  SetBand(state_, NormalizeBandCode(bands[static_cast<std::size_t>(chosen)].code));
  DecodeIntoDocument(state_.radioImage, state_);
  state_.CurrentFileName = "new.dat";
  state_.IsUntitled = true;
  history_.Record(state_, BilingualStepLabel(kOpenImageStep), before);
  UpdateUndoActions();
  SetWindowCaption();
  RefreshAll();
}

void frmMain::FileSaveImage() {
  const int language = state_.LanguageIndex;
  // Encoded on a copy: the encoders' corrections stay out of the window's configuration.
  ProgramState copy = state_;
  copy.blockReport = nullptr;
  copy.radioImage.fill(0x00);
  std::string failure;
  if (!EncodeDocument(copy, copy, &failure)) {
    dialogs_.ShowMessage(failure, MessageIcon::None);
    return;
  }
  // The image names its band, as a radio's does.
  copy.radioImage[kBandByte] = static_cast<std::uint8_t>(state_.BandCode);
  QString initial = QString::fromStdString(state_.CurrentFileName);
  if (initial.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) initial.chop(4);
  const QString path = fileDialogs_->SaveFileName(
      this, initial + QStringLiteral(".img"),
      FileFilter(Text(kImageFiles, language), QStringLiteral("img")), QStringLiteral("img"));
  if (path.isEmpty()) return;
  if (const SaveResult saved = SaveFile(ToPath(path), copy.radioImage); !saved.ok())
    dialogs_.ShowMessage(
        MessageText(Msg::FileError, language) + "\r\n" + ReasonText(saved.Describe(), language),
        MessageIcon::Exclamation);
}

}  // namespace krv
