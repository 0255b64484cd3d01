# zormi_embed_resources(target BASE dir FILES paths...): a static library `target` holding the
# files (paths relative to dir) as the table that vcl::Resource reads.
function(zormi_embed_resources target)
  cmake_parse_arguments(ARG "" "BASE" "FILES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set(inputs)
  foreach(file IN LISTS ARG_FILES)
    list(APPEND inputs ${ARG_BASE}/${file})
  endforeach()
  # "|" between the paths: a ";" would split the argument.
  string(REPLACE ";" "|" files "${ARG_FILES}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DBASE=${ARG_BASE} -DFILES=${files}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding ${target}" VERBATIM)
  add_library(${target} STATIC ${output})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/base)
endfunction()

# Run as a script: writes OUTPUT from FILES below BASE.
if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Generated from the files below ${BASE}; do not edit.\n#include \"Resources.h\"\n\n#include <cstddef>\n\nnamespace {\n")
  set(table "")
  set(index 0)
  string(REPLACE "|" ";" FILES "${FILES}")
  foreach(file IN LISTS FILES)
    file(READ ${BASE}/${file} hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR size "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "const unsigned char Data${index}[] = {${bytes}0};\n")
    string(APPEND table "    {\"${file}\", Data${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND text "struct TEntry {\n  std::string_view Path;\n  const unsigned char* Data;\n  std::size_t Size;\n};\n"
                     "const TEntry Entries[] = {\n${table}};\n}  // namespace\n\nnamespace vcl {\n\n"
                     "std::optional<std::string_view> Resource(std::string_view path) {\n"
                     "  for (const TEntry& entry : Entries)\n"
                     "    if (entry.Path == path) return std::string_view(reinterpret_cast<const char*>(entry.Data), entry.Size);\n"
                     "  return std::nullopt;\n}\n\n}  // namespace vcl\n")
  file(WRITE ${OUTPUT}.tmp "${text}")
  file(RENAME ${OUTPUT}.tmp ${OUTPUT})
endif()
