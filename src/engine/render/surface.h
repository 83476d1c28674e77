#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace Engine {

class Surface;

struct SurfaceCreateResult {
  bool ok = false;
  std::string error;
  std::unique_ptr<Surface> surface;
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
  void Clear(Color32 color) override;
  Renderer& GetRenderer() override;
  // The colour of one pixel (x from the left, y from the top), for checks of what was drawn;
  // transparent black outside.
  Color32 PixelAt(int x, int y) const;
  // Writes the screen (not a render texture) as a PNG.
  PngWriteResult SavePng(const std::string& path);

 private:
  struct Parts;
  explicit Surface(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts;
};

}  // namespace Engine
