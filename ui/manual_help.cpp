/*
 * Finds the manual for the interface language by trying three folders relative to the program's
 * folder, then passes a file URL, with the window's anchor as its fragment, to a replaceable
 * opener. Two function-local statics hold the folder override and the opener, and the setters
 * replace them, so tests can redirect both before OpenManual or an F1 press runs. When no manual
 * is found, the user is told through UserDialogs and nothing is opened.
 */
#include "ui/manual_help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "app/bilingual_text.h"

namespace krv {
namespace {

QString& ProgramFolderOverride() {
  static QString folder;
  return folder;
}

bool OpenInBrowser(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

ManualOpener& Opener() {
  static ManualOpener opener = OpenInBrowser;
  return opener;
}

constexpr BilingualText kNoManual = {
    "The user manual is not installed (%1 was looked for beside the program and in "
    "share/doc/krv620).",
    "未安装用户手册（在程序旁和 share/doc/krv620 中查找 %1）。"};

}  // namespace

QString ManualFile(const QString& executableFolder, int languageIndex) {
  const QString name = languageIndex == kChinese ? QStringLiteral("manual.zh.html")
                                                 : QStringLiteral("manual.en.html");
  const QDir folder(executableFolder);
  // The first candidate that is a regular file wins, so a portable doc/ shadows the build tree and
  // the installation; canonicalFilePath folds away the ../ steps.
  for (const QString& candidate : {QStringLiteral("doc/"), QStringLiteral("../doc/"),
                                   QStringLiteral("../share/doc/krv620/")}) {
    const QFileInfo file(folder.filePath(candidate + name));
    if (file.isFile()) return file.canonicalFilePath();
  }
  return {};
}

bool OpenManual(const ProgramState& state, UserDialogs& dialogs, const QString& anchor) {
  const QString folder = ProgramFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                           : ProgramFolderOverride();
  const QString file = ManualFile(folder, state.LanguageIndex);
  if (file.isEmpty()) {
    // The file name is built again here because ManualFile gives back only an empty string on
    // failure.
    const std::string name = state.LanguageIndex == kChinese ? "manual.zh.html" : "manual.en.html";
    dialogs.ShowMessage(FillIn(Pick(kNoManual, state.LanguageIndex), {name}),
                        MessageIcon::Information, "KRV620");
    return false;
  }
  QUrl url = QUrl::fromLocalFile(file);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  return Opener()(url);
}

void InstallManualHelp(QWidget* window, const ProgramState& state, UserDialogs& dialogs,
                       const QString& anchor) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
  shortcut->setObjectName(QStringLiteral("manualHelp"));
  shortcut->setContext(Qt::WindowShortcut);
  // The lambda keeps references to state and dialogs, so both must outlive the connection; anchor
  // is captured by value.
  QObject::connect(shortcut, &QShortcut::activated, window,
                   [&state, &dialogs, anchor] { OpenManual(state, dialogs, anchor); });
}

void SetManualOpener(ManualOpener opener) {
  // An empty function falls back to the browser, so Opener() never holds an empty std::function.
  Opener() = opener ? std::move(opener) : ManualOpener(OpenInBrowser);
}

void SetManualProgramFolder(const QString& executableFolder) {
  ProgramFolderOverride() = executableFolder;
}

}  // namespace krv
