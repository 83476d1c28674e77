#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/texture_id.h"

namespace Engine::UI {

enum class TextureWrap { Repeat, Clamp };

// A texture the game made from pixels (RGBA8, rows from the top down), before there may be a
// renderer (headless runs, start-up). Its id lies in a range the renderer never hands out; the
// drawing pass creates the renderer's texture from the pixels the first time it meets the id.
// A picture read from a file may instead keep the file (`png`): its pixels are decoded only
// when first asked for, and may be released once uploaded and decoded again when needed.
struct PixelTexture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // The picture's PNG file, when the pixels come from it (width and height are its header's).
  std::string png;
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool mipmaps = false;
  // Whether the game may still read the pixels back; the drawing pass keeps them for upload.
  bool readable = true;

  // Alpha of the pixel at column x, row y (0..1); 0 outside the image.
  float AlphaAt(int x, int y) const;
};

// The pixel textures that exist, by reference. They live for the rest of the run unless removed.
// Gives a texture its size and pixels from a PNG file: a file whose header the quick reader
// knows is kept as it is, to be decoded when first drawn; any other is decoded now. The decoder's
// error when that fails (the texture is then left without pixels), else empty.
std::string TakePngFile(PixelTexture& texture, std::string&& file);

class PixelTextures {
 public:
  // Registers the texture and returns its id (never NoTexture).
  static TextureId Add(PixelTexture texture);
  // The texture behind an id, its pixels decoded if they were not (left empty when its file
  // does not decode, said once); null when it was not made from pixels (or was removed).
  static const PixelTexture* Find(TextureId texture);
  // Decodes the pixels of those textures still kept as their files, several at once on the
  // frame's helper threads (Engine::ParallelFor), as Find would one by one: a frame about to
  // draw many new pictures asks for them all first.
  static void Decode(std::span<const TextureId> textures);
  // Starts decoding those textures on threads of their own and returns: a picture that will be
  // drawn soon is then often ready when first found. Find, Decode and the others wait for one
  // being decoded, and take one not yet begun back.
  static void DecodeAhead(std::span<const TextureId> textures);
  // Whether DecodeAhead would begin on the texture: it is kept as its file, without its pixels,
  // and not yet asked for.
  static bool Waiting(TextureId texture);
  // Whether the id names a pixel texture, decoding nothing.
  static bool Contains(TextureId texture);
  // Lets the pixels of a texture kept as its file go, once the renderer holds them; the next
  // Find decodes them again. False (the pixels stay) for pixels the game made.
  static bool ReleasePixels(TextureId texture);
  // Frees a texture the game no longer shows (pictures made again and again); its id is never
  // handed out again. False when the id names no pixel texture.
  static bool Remove(TextureId texture);
  // Grows with every removal, so that drawing passes know when to drop their uploads.
  static uint64_t RemovalCount();
};

}  // namespace Engine::UI
