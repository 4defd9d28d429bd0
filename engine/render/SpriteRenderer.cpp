/*
 * Ties the data keys "sprite" and "color" to the members they fill.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/ComponentType.h"

namespace dh {

const ComponentType<SpriteRenderer> spriteRendererType{
    "SpriteRenderer", {Field("sprite", &SpriteRenderer::sprite), Field("color", &SpriteRenderer::color)}};

}  // namespace dh
