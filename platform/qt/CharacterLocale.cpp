// The C library's character type made UTF-8 where the locale is C, so that Xlib can convert the title.
#include "CharacterLocale.h"

#include <clocale>
#include <cstring>

namespace vcl {

void UseUtf8CharacterTypeInCLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (current == nullptr || (std::strcmp(current, "C") != 0 && std::strcmp(current, "POSIX") != 0)) return;
  // glibc names it both ways; a system without it keeps the C locale.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

}  // namespace vcl
