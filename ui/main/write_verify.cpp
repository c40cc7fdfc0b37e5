#include "ui/main/write_verify.h"

#include <QSettings>

#include "app/bilingual_text.h"
#include "exchange/write_check.h"
#include "link/link_commands.h"
#include "link/qt/qt_serial_link.h"
#include "ui/main/FrmProgress.h"

namespace krv {
namespace {

constexpr BilingualText kVerifyTitle = {"Verify: reading back", "校验：回读"};
constexpr BilingualText kReadBackFailed = {"Verify failed: the radio could not be read back.",
                                           "校验失败：无法回读对讲机。"};
constexpr const char* kVerifyKey = "Settings/VerifyAfterWrite";

// The progress window of the read back, under its own title.
class VerifyView : public LinkView {
 public:
  VerifyView(ProgramState& state, UserDialogs& dialogs, QWidget* parent)
      : state_(state), dialogs_(dialogs), parent_(parent) {}
  LinkEngine* engine = nullptr;
  bool success = false;
  RadioImage received{};

  void RunProgressWindow(LinkOperation operation) override {
    FrmProgress progress(
        state_, dialogs_, parent_, operation, [this] { engine->OnProgressWindowLoaded(); },
        [this] { engine->StopLink(); });
    progress.setObjectName(QStringLiteral("FrmProgressVerify"));
    progress.setWindowTitle(QString::fromUtf8(Pick(kVerifyTitle, state_.LanguageIndex)));
    progress_ = &progress;
    progress.exec();
    progress_ = nullptr;
  }
  void SetProgressValue(int percent) override {
    if (progress_) progress_->SetProgressValue(percent);
  }
  void CloseProgress() override {
    if (progress_) progress_->CloseProgress();
  }
  void OnImageReceived() override { received = state_.radioImage; }
  void OnLinkFinished(bool ok) override { success = ok; }

 private:
  ProgramState& state_;
  UserDialogs& dialogs_;
  QWidget* parent_;
  FrmProgress* progress_ = nullptr;
};

}  // namespace

bool LoadVerifyAfterWrite() {
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  return store.value(QLatin1String(kVerifyKey), true).toBool();
}

void SaveVerifyAfterWrite(bool on) {
  QSettings store(QStringLiteral("KRV620"), QStringLiteral("KRV620"));
  store.setValue(QLatin1String(kVerifyKey), on);
}

bool VerifyWrittenImage(const ProgramState& state, UserDialogs& dialogs, QWidget* parent,
                        const RadioImage& sent) {
  // A copy reads: the configuration in the window stays as it is. The read's
  // own questions and messages are answered silently; the result is shown here.
  ProgramState copy = state;
  copy.blockReport = nullptr;
  SilentDialogs silent;
  QtSerialLink port;
  VerifyView view(copy, silent, parent);
  LinkEngine engine(copy, silent, port, port, view);
  port.SetEventSink(&engine);
  view.engine = &engine;
  const bool read = ReadRadioCommand(engine, {}) && view.success;
  port.SetEventSink(nullptr);
  if (!read) {
    std::string text = Pick(kReadBackFailed, state.LanguageIndex);
    if (!engine.FailureReason().empty()) text += "\r\n" + engine.FailureReason();
    dialogs.ShowMessage(text, MessageIcon::Exclamation);
    return false;
  }
  const auto mismatch =
      CompareWrittenRange(sent, view.received, link_range::kWriteStart, link_range::kImageEnd + 16);
  if (!mismatch) return true;
  dialogs.ShowMessage(DescribeMismatch(*mismatch), MessageIcon::Exclamation);
  return false;
}

}  // namespace krv
