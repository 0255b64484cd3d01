// Loading Qt's own translations for the desktop's language, where they are installed.
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

// The catalogues sit in a static library, so their resource registers only when referred to.
static void InitTranslationResources() { Q_INIT_RESOURCE(zormi_translations); }

namespace vcl {

namespace {

void Install(const QLocale& locale, const QString& name, const QString& directory) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, name, "_", directory))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace

void LoadQtTranslations(const QLocale& locale) {
  InitTranslationResources();
  Install(locale, "qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  Install(locale, "zormi", ":/translations");
}

void EnsureQtTranslations() {
  static bool loaded = false;
  if (loaded || QCoreApplication::instance() == nullptr) return;
  loaded = true;
  LoadQtTranslations();
}

}  // namespace vcl
