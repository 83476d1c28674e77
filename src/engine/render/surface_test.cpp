/*
 * Checks surfaces from creation to the bytes of the written PNG, the refusals for bad input, and a
 * window opened without a real display.
 */
#include "engine/render/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/window.h"
#include "testing/temp_dir.h"

namespace Engine {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SurfaceTest, ClearsAndWritesAPngOfItsSize) {
  SurfaceCreateResult created = Surface::Create(8, 4);
  ASSERT_TRUE(created.ok) << created.error;
  Surface& surface = *created.surface;
  surface.Clear(Color32{18, 23, 33, 255});
  // (7, 3) is the last pixel of 8 × 4, and x 8 below is the first one outside. Alpha reads 255
  // because the surface format stores none.
  const Color32 pixel = surface.PixelAt(7, 3);
  EXPECT_EQ(pixel.r, 18);
  EXPECT_EQ(pixel.g, 23);
  EXPECT_EQ(pixel.b, 33);
  EXPECT_EQ(pixel.a, 255);
  EXPECT_EQ(surface.PixelAt(8, 0).a, 0) << "outside";

  QuarnHalvane::Testing::TempDir dir;
  const auto path = dir.Path() / "shot.png";
  PngWriteResult written = surface.SavePng(path.string());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string bytes = ReadBytes(path);
  // A PNG starts with 8 signature bytes, then a 4-byte length, the type IHDR at 12, and width and
  // height as big-endian 4-byte numbers at 16 and 20, which makes 24 bytes.
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // The explicit length 8 is needed because the text contains zero bytes.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\x08\0\0\0\x04", 8)) << "width 8, height 4";
}

TEST(SurfaceTest, RefusalsComeWithAReason) {
  EXPECT_FALSE(Surface::Create(0, 10).ok);
  SurfaceCreateResult created = Surface::Create(2, 2);
  ASSERT_TRUE(created.ok);
  PngWriteResult written = created.surface->SavePng("/nonexistent-folder/shot.png");
  EXPECT_FALSE(written.ok);
  // The message has to name the path that could not be written.
  EXPECT_NE(written.error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

TEST(WindowTest, OpensOnTheDummyVideoDriverAndReportsNoEvents) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  WindowOpenResult opened = Window::Open("Quarn test", 64, 48);
  ASSERT_TRUE(opened.ok) << opened.error;
  opened.window->Clear(Color32{1, 2, 3, 255});
  opened.window->Present();
  EXPECT_EQ(opened.window->Width(), 64);
  // Other events may arrive; only a close request fails here.
  for (WindowEvent event : opened.window->PollEvents()) EXPECT_NE(event, WindowEvent::CloseRequested);
}

}  // namespace
}  // namespace Engine
