// Icons of one size, drawn from the compiled-in SVG resources by the windowing layer on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FormDescription.h"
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

  // The windowing layer's drawn images; defined by that layer.
  struct TImpl;
  TImpl& Impl() const { return *impl_; }

 private:
  // The layer's side of ReadDescription: what was drawn before is stale.
  void Changed();

  std::unique_ptr<TImpl> impl_;
};

}  // namespace vcl
