#pragma once

#include <string>
#include <string_view>

#include "engine/render/renderer.h"

namespace Engine {

struct PngReadResult {
  bool ok = false;
  std::string error;
  Image image;  // RGBA8, rows from the top down
};

// Decodes a PNG file into straight-alpha RGBA pixels; needs no renderer. The file is read as
// FileSystem::ReadFile reads (a plain file within the size limit).
PngReadResult ReadPng(const std::string& path);
// The same from the file's bytes; `name` is for the error text.
PngReadResult DecodePng(std::string_view bytes, const std::string& name);
// DecodePng's pixels for the files it reads without SDL_image (every kind the game ships), on
// any thread: SDL_image sets itself up unguarded and leaves each thread's error text behind.
// False for any other file, which only DecodePng reads or refuses.
bool DecodePngWithoutSdl(std::string_view bytes, Image& image);
// The size a PNG file's header gives, without decoding it; false when the bytes do not begin
// as a PNG file does (a signature, then a header of a size within the decoder's limits).
bool PngSize(std::string_view bytes, int& width, int& height);

}  // namespace Engine
