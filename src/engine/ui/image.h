#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine::UI {

// Insets of a sprite's nine-patch frame, in texture pixels.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

// A picture cut from a texture: its rectangle in texture pixels (y up), the nine-patch border,
// and how many texture pixels make one canvas unit at the reference density.
struct Sprite {
  TextureRef texture;
  Vector2 textureSize{1, 1};
  Rect rect{0, 0, 1, 1};
  SpriteBorder border;
  float pixelsPerUnit = 100;
};

enum class ImageType { Simple, Sliced };

// Canvas units per sprite pixel are pixelsPerUnit ÷ this, as in the usual toolkits.
inline constexpr float ReferencePixelsPerUnit = 100;

struct SpriteMeshRequest {
  const Sprite* sprite = nullptr;  // null: a plain quad with the whole texture
  ImageType type = ImageType::Simple;
  Rect drawRect;  // local space, already pixel-adjusted
  Color color;
  bool preserveAspect = false;  // simple only
  bool fillCenter = true;       // sliced only
};

// The quads of a simple or sliced sprite: one quad (4 vertices) for simple, up to nine for
// sliced (the centre left out without fillCenter). A sliced request on a sprite without a
// border draws simple. Borders wider than the rectangle shrink in proportion.
void FillSpriteMesh(VertexHelper& vertices, const SpriteMeshRequest& request);

// A sprite drawn simple or nine-sliced; its natural size (the sprite's pixels, or the
// border's for sliced) is its preferred size in layout.
class Image final : public Graphic, public ILayoutElement {
 public:
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<const Sprite> value);
  ImageType Type() const { return type; }
  void SetType(ImageType value);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool value);
  bool FillCenter() const { return fillCenter; }
  void SetFillCenter(bool value);

  TextureRef MainTexture() const override { return sprite ? sprite->texture : TextureRef{}; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0; }
  float PreferredWidth() const override;
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override;
  float FlexibleHeight() const override { return -1; }
  int LayoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  float PreferredSize(int axis) const;

  std::shared_ptr<const Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
};

// A texture drawn whole over the rectangle, through a UV rectangle; preferred size is the
// texture's pixel size times the UV rectangle's size.
class RawImage final : public Graphic, public ILayoutElement {
 public:
  TextureRef Texture() const { return texture; }
  // The texture's size in pixels, for the preferred size.
  void SetTexture(TextureRef value, Vector2 pixelSize);
  Rect UvRect() const { return uvRect; }
  void SetUvRect(Rect value);

  TextureRef MainTexture() const override { return texture; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0; }
  float PreferredWidth() const override { return texture.IsValid() ? textureSize.x * uvRect.width : 0; }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override { return texture.IsValid() ? textureSize.y * uvRect.height : 0; }
  float FlexibleHeight() const override { return -1; }
  int LayoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  TextureRef texture;
  Vector2 textureSize;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace Engine::UI
