// The context menu's items by what they do, under the names the form description gives them.
#pragma once

namespace menu_items {

inline constexpr char kNewGame[] = "N2";
inline constexpr char kSettings[] = "N1";  // the submenu
inline constexpr char kFont[] = "N9";
inline constexpr char kBkColor[] = "N8";
inline constexpr char kBlockColor[] = "N7";
inline constexpr char kSettingsLine[] = "N4";  // the separator above the defaults
inline constexpr char kDefault[] = "N3";
inline constexpr char kMenuLine[] = "N5";  // the separator above Exit
inline constexpr char kExit[] = "N6";

}  // namespace menu_items
