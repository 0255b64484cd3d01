// Qt's own texts (button labels, dialog labels) in the desktop's language.
#pragma once

#include <QLocale>

namespace vcl {

// Installs Qt's translations for the locale when they are installed; otherwise Qt's texts stay
// English. Needs the Qt application.
void LoadQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace vcl
