// The compiled-in SVG drawings as pixels. Qt's SVG image plugin draws them, loaded on the first
// drawing: a start-up that draws none (the window icon comes as pixels rendered at build time) never
// loads the SVG library.
#pragma once

#include <QIcon>
#include <QImage>
#include <string>

namespace vcl {

// The compiled-in SVG at path drawn over width x height pixels on transparency; null when the
// program holds no such file or it is no SVG.
QImage RenderSvgResource(const std::string& path, int width, int height);

// The window icon for the compiled-in drawing at path ("icons/zormi.svg"): the pixels rendered from it
// at build time ("icons/zormi.svg@16x16.argb": Qt's premultiplied ARGB32, in the machine's byte order),
// at each size the program holds them. Null when it holds none.
QIcon WindowIcon(const std::string& path);

}  // namespace vcl
