#pragma once

#include "engine/io/assets.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "ui/kit/asset_pictures.h"

namespace QuarnHalvane::Testing {

// The screen the HUD's tests draw on: the phone's 390 × 844 canvas with the kit's pictures
// installed from the build's data folder, as the app does, and the log kept off stderr.
inline void UsePhoneScreen() {
  Engine::Log::SetEchoToStderr(false);
  Engine::UI::Canvas::SetScreenSize({390, 844});
  Engine::Assets::SetRoot(Engine::Assets::BuildRoot());
  UI::AssetPictures::Install();
}

}  // namespace QuarnHalvane::Testing
