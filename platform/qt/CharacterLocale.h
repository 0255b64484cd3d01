// The C library's character type, which Xlib converts the title through for WM_NAME.
#pragma once

namespace vcl {

// With the C or POSIX locale (no locale set at all, as under env -i) the character type becomes
// C.UTF-8, so that text outside ASCII survives the C library's conversions; the other categories
// stay as they are. Call once the application object exists: its constructor sets the locale from
// the environment.
void UseUtf8CharacterTypeInCLocale();

}  // namespace vcl
