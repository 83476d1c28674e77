#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace QuarnHalvane::UI {

// A named HUD icon as a graphic: the icon set's picture when there is one for the name, else
// the line drawing, in the graphic's colour and at any size.
class HudSymbol final : public Engine::UI::Graphic {
 public:
  const std::string& Symbol() const { return symbol; }
  void SetSymbol(std::string name);

  // The picture's texture, or none (the renderer then draws untextured).
  Engine::TextureId MainTexture() const override;

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  std::string symbol;
};

// A filled resource glyph as a graphic: the water drop, or the diamond.
class ResourceSymbol final : public Engine::UI::Graphic {
 public:
  bool Water() const { return water; }
  void SetWater(bool value);

 protected:
  void OnPopulateMesh(Engine::UI::VertexHelper& vertices) override;

 private:
  bool water = false;
};

}  // namespace QuarnHalvane::UI
