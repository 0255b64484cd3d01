// The platform's own texts (button labels, dialog labels) in the desktop's language.
#pragma once

#include <QLocale>

namespace vcl {

// Installs Qt's translations for the locale where they are installed, and ours, compiled in, for
// the texts of our dialogs that Qt's catalogue lacks; a text with neither stays English. Needs the
// Qt application.
void LoadQtTranslations(const QLocale& locale = QLocale::system());

// Loads the desktop language's translations the first time it is called, before the first text Qt
// shows (a dialog, a message box): the start-up, which shows none, does not wait for them.
void EnsureQtTranslations();

}  // namespace vcl
