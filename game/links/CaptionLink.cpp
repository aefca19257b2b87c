/*
 * Maps each caption to its text term and hands a caption to the CaptionLink found in the scene,
 * dropping it when there is none.
 */
#include "game/links/CaptionLink.h"

#include "engine/core/Scene.h"

namespace gk {

std::string_view CaptionTerm(Caption caption) {
    switch (caption) {
        case Caption::MonsterNear:
            return "captionMonsterNear";
        case Caption::TorchOut:
            return "captionTorchOut";
        case Caption::EngineOverloaded:
            return "captionEngineOverloaded";
        case Caption::BombLastSeconds:
            return "captionBombLastSeconds";
    }
    // Reached only by a value outside the enumerators above.
    return "";
}

void CaptionLink::Show(const Scene& scene, Caption caption) {
    if (CaptionLink* line = scene.FindObjectOfType<CaptionLink>()) line->ShowCaption(caption);
}

}  // namespace gk
