#pragma once

#include <memory>
#include <string>

#include "engine/render/render_target.h"

namespace Engine {

class Surface;

struct SurfaceCreateResult {
  bool ok = false;
  std::string error;
  std::unique_ptr<Surface> surface;
};

struct PngWriteResult {
  bool ok = false;
  std::string error;
};

// An off-screen picture drawn by the software renderer: headless frames and screenshots.
// Needs no display.
class Surface final : public RenderTarget {
 public:
  static SurfaceCreateResult Create(int width, int height);
  ~Surface() override;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const override;
  int Height() const override;
  void Clear(Color color) override;
  // The colour of one pixel, for checks of what was drawn; transparent black outside.
  Color PixelAt(int x, int y) const;
  PngWriteResult SavePng(const std::string& path);

 private:
  struct Parts;
  explicit Surface(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
