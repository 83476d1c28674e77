#pragma once

#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace Engine {

class GlyphAtlas;

// Quads for laid-out glyphs, one mesh per atlas texture (appended to `meshes`, reusing a mesh
// of the same texture). Positions stay in canvas units; glyph sizes are their pixel sizes
// divided by the layout's scale factor, and their corners are snapped to whole pixels, so the
// canvas pass's scaling (canvas origin on a screen pixel) lands them pixel for pixel.
void AppendTextMeshes(std::vector<Mesh>& meshes, const TextLayoutResult& layout, GlyphAtlas& atlas, float scaleFactor);

// Text effects: copies of a mesh's triangles put under the original, in the effect colour
// (its alpha times the vertex alpha when useGraphicAlpha), as shadows and outlines draw.
// A shadow is one copy moved by `distance`; an outline four, moved by ±x and ±y.
void ApplyShadow(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha = true);
void ApplyOutline(Mesh& mesh, Vector2 distance, Color effectColor, bool useGraphicAlpha = true);
// The same for a text drawn from several atlas textures: every copy goes before every
// original, so that no shadow of one texture's glyphs covers another's.
void ApplyShadow(std::vector<Mesh>& meshes, Vector2 distance, Color effectColor, bool useGraphicAlpha = true);
void ApplyOutline(std::vector<Mesh>& meshes, Vector2 distance, Color effectColor, bool useGraphicAlpha = true);

}  // namespace Engine
