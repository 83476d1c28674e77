#pragma once

#include <memory>

#include "engine/render/sprite_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace Engine::UI {

enum class ImageType { Simple, Sliced };

// Canvas units per sprite pixel are pixelsPerUnit ÷ this, as in the usual toolkits.
inline constexpr float ReferencePixelsPerUnit = 100;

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

  TextureId MainTexture() const override { return sprite ? sprite->texture : NoTexture; }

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
  TextureId Texture() const { return texture; }
  // The texture's size in pixels, for the preferred size.
  void SetTexture(TextureId value, Vector2 pixelSize);
  Rect UvRect() const { return uvRect; }
  void SetUvRect(Rect value);

  TextureId MainTexture() const override { return texture; }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float MinWidth() const override { return 0; }
  float PreferredWidth() const override { return texture != NoTexture ? textureSize.x * uvRect.width : 0; }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return 0; }
  float PreferredHeight() const override { return texture != NoTexture ? textureSize.y * uvRect.height : 0; }
  float FlexibleHeight() const override { return -1; }
  int LayoutPriority() const override { return 0; }

 protected:
  void OnPopulateMesh(VertexHelper& vertices) override;

 private:
  TextureId texture = NoTexture;
  Vector2 textureSize;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace Engine::UI
