// Files compiled into the program (the form description, the icons), by their paths below the
// resource folder ("MainWin.dfm", "icons/zormi.svg").
#pragma once

#include <optional>
#include <string_view>

namespace vcl {

// The resource's bytes, or nothing when the program holds no file by that path. Defined by the
// library that zormi_embed_resources (cmake/EmbedResources.cmake) generates, which every program
// that calls it links.
std::optional<std::string_view> Resource(std::string_view path);

}  // namespace vcl
