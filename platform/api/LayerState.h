// What a windowing layer keeps beside an object of the framework: a built native menu, drawn icons,
// a dialog kept between runs.
#pragma once

namespace vcl {

// Made by the layer on the object's first use and dropped with the object, or when the object's
// data changes and what was made from it is stale; the layer knows its own kind.
class TLayerState {
 public:
  TLayerState() = default;
  virtual ~TLayerState() = default;
  TLayerState(const TLayerState&) = delete;
  TLayerState& operator=(const TLayerState&) = delete;
};

}  // namespace vcl
