// Icons of one size, drawn from the compiled-in SVG resources by the windowing layer on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FormDescription.h"
#include "LayerState.h"
#include "System.h"

namespace vcl {

class TImageList : public TObject {
 public:
  TImageList();
  ~TImageList() override;
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int Width = 16;
  int Height = 16;
  std::vector<std::string> Images;  // resource paths, one per index

  // Width, Height and Images from an image list's description ("Images" holds one path a line);
  // drops what was drawn before. Throws std::runtime_error when Width or Height is not positive.
  void ReadDescription(const TFormObject& listObject);

  int Count() const { return static_cast<int>(Images.size()); }

  // The images as the layer has drawn them, on first use; nullptr until then, and again when
  // ReadDescription makes them stale.
  std::unique_ptr<TLayerState>& Drawn() { return drawn_; }

 private:
  std::unique_ptr<TLayerState> drawn_;
};

}  // namespace vcl
