#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "state/program_state.h"

namespace krv {

bool UseQtTranslations(std::int16_t languageIndex) {
  static std::unique_ptr<QTranslator> installed;
  static std::int16_t installedLanguage = 0;
  if (installed && installedLanguage == languageIndex) return true;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
    installedLanguage = 0;
  }
  if (languageIndex != kChinese) return true;
  auto translator = std::make_unique<QTranslator>();
  // Every text of Qt the program shows is qtbase's (the catalogue qt_zh_CN
  // would also need every other module's, which a Windows installation lacks).
  // Qt's own folder, else translations/ beside the program (an installation
  // on Windows carries Qt's catalogues there).
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      !translator->load(QStringLiteral("qtbase_zh_CN"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  installedLanguage = languageIndex;
  return true;
}

}  // namespace krv
