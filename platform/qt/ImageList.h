// Icons of one size, rendered from SVG files on first use.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <optional>
#include <string>
#include <vector>

#include "FormDescription.h"
#include "System.h"

namespace vcl {

class TImageList : public TObject {
 public:
  int Width = 16;
  int Height = 16;
  std::vector<std::string> Images;  // paths relative to Root, one per index
  std::string Root = ":/";          // the compiled-in resources; tests pass a source directory

  // Width, Height and Images from an image list's description ("Images" holds one path a line).
  // Throws std::runtime_error when Width or Height is not a positive number.
  static TImageList FromDescription(const TFormObject& listObject, std::string root = ":/");

  int Count() const { return static_cast<int>(Images.size()); }
  // Image index at Width x Height logical pixels, transparent where the picture is, drawn at the
  // primary screen's device pixel ratio on its first request. A null pixmap when the index is out of
  // range or the file cannot be read.
  QPixmap Pixmap(int index);
  // The same image as an icon (at 1x and at the screen's ratio); a null icon where Pixmap is null.
  QIcon Icon(int index);

 private:
  QPixmap Render(int index, qreal ratio) const;

  std::vector<std::optional<QPixmap>> rendered_;
};

}  // namespace vcl
