#pragma once

#include <string_view>

#include "engine/render/renderer.h"

namespace Engine {

// Decodes the one kind of PNG every shipped picture is: 8-bit RGBA without interlacing, made of
// its header, its pixel data and its end chunk alone, each with a correct CRC. Such a file
// decodes to what libpng gives for it without transforms. False for any other file, damaged or
// merely of another kind, which is then left to libpng to read or refuse.
bool DecodeDirectRgba8(std::string_view bytes, Image& image);

}  // namespace Engine
