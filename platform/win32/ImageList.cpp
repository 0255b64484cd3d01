// The Win32 layer's icons: the image list's drawings as bitmaps, from pixels rendered at build time.
#include <cstring>

#include "Resources.h"
#include "Win32Impl.h"

namespace vcl {

namespace {

// Gives null when the resource is absent, its length doesn't fit the size, or GDI can't make the
// bitmap; otherwise the caller owns the handle.
HBITMAP Render(const std::string& path, int width, int height) {
  const std::optional<std::string_view> pixels = Resource(ImageResourceName(path, width, height));
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The loop below reads exactly count * 4 bytes, so data of another length must stop here.
  if (!pixels || pixels->size() != count * 4) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as the pixels come
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return nullptr;
  // AlphaBlend takes premultiplied BGRA.
  const auto* in = reinterpret_cast<const unsigned char*>(pixels->data());
  // Rows of 32-bit pixels need no padding, so one running pointer covers the whole bitmap.
  auto* out = static_cast<unsigned char*>(bits);
  for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
    const unsigned a = in[3];
    // Adding 127 rounds to nearest: 200 at alpha 127 gives 25527 / 255 = 100, where plain division
    // would give 99.
    out[0] = static_cast<unsigned char>((in[2] * a + 127) / 255);
    out[1] = static_cast<unsigned char>((in[1] * a + 127) / 255);
    out[2] = static_cast<unsigned char>((in[0] * a + 127) / 255);
    out[3] = static_cast<unsigned char>(a);
  }
  GdiFlush();
  return bitmap;
}

}  // namespace

std::string ImageResourceName(const std::string& path, int width, int height) {
  return path + "@" + std::to_string(width) + "x" + std::to_string(height) + ".rgba";
}

// Handles given out by ImageBitmap end here, so callers must not delete them or keep them longer.
TDrawnBitmaps::~TDrawnBitmaps() {
  for (const auto& [key, bitmap] : Bitmaps)
    if (bitmap) DeleteObject(bitmap);
}

HBITMAP ImageBitmap(TImageList& list, int index, int width, int height) {
  if (index < 0 || index >= list.Count()) return nullptr;
  // One non-positive dimension replaces both. This precedes the key, so default and explicit
  // requests for the list's size share an entry.
  if (width <= 0 || height <= 0) width = list.Width, height = list.Height;
  if (!list.Drawn()) list.Drawn() = std::make_unique<TDrawnBitmaps>();
  auto& drawn = static_cast<TDrawnBitmaps&>(*list.Drawn()).Bitmaps;
  const auto key = std::tuple{index, width, height};
  auto found = drawn.find(key);
  // A null result is stored too, so a missing size is looked up only once.
  if (found == drawn.end())
    found = drawn.emplace(key, Render(list.Images[static_cast<std::size_t>(index)], width, height)).first;
  return found->second;
}

}  // namespace vcl
