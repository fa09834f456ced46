#include "engine/render/field_drawing.h"

#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/effect_drawing.h"

#include <calvix/calvix.h>

namespace tk {

void DrawFieldEffect(const FieldDrawing& field, const FieldEffect& effect) {
    if (effect.Effect < 0 || size_t(effect.Effect) >= Effects.size()) return;
    EffectPlacement p;
    p.X = effect.X, p.Y = effect.Y, p.Z = 0;
    p.ScaleX = effect.ScaleX, p.ScaleY = effect.ScaleY, p.ScaleZ = 1;
    p.Color = calvix::ColorModulate(effect.Color, field.Map.SunColor);
    p.Light = -1;
    p.Specular = field.Field.Specular;
    p.Angle = effect.Rotation;
    p.Space = EffectOnScreen;
    p.WindowU1 = effect.U1, p.WindowV1 = effect.V1, p.WindowU2 = effect.U2, p.WindowV2 = effect.V2;
    p.Advance = true;
    p.Upright = false;
    p.Projection = 0;
    DrawEffect(Effects[size_t(effect.Effect)], effect.Clock, field.Field.EffectPlayback, field.View.Transform, p);
}

}  // namespace tk
