#pragma once

#include <string>

#include "engine/render/renderer.h"

namespace Engine {

struct PngReadResult {
  bool ok = false;
  std::string error;
  Image image;  // RGBA8, rows from the top down
};

// Decodes a PNG file into straight-alpha RGBA pixels; needs no renderer.
PngReadResult ReadPng(const std::string& path);

}  // namespace Engine
