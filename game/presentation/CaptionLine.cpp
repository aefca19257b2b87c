/*
 * Shows one caption at a time through a single routine: ShowCaption sets the text and restarts
 * Hold, which makes the group visible, waits, fades it and clears the record.
 */
#include "game/presentation/CaptionLine.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace gk {

void CaptionLine::ShowCaption(Caption caption) {
    if (!isOn || !label || !group) return;
    shown = caption;
    label->SetTerm(std::string(CaptionTerm(caption)));
    // The earlier hold is stopped first, or its fade would hide the new caption too soon.
    StopRoutine(holding);
    holding = StartRoutine(Hold());
}

std::optional<Caption> CaptionLine::Shown() const {
    return shown;
}

Routine CaptionLine::Hold() {
    group->alpha = 1.0f;
    group->GetGameObject().SetActive(true);
    co_await WaitForSeconds(showSeconds);
    for (float t = 0.0f; t < 1.0f;) {
        co_await NextFrame();
        if (!group) co_return;
        t += GetEngine().time.DeltaTime() / fadeSeconds;
        group->alpha = Lerp(1.0f, 0.0f, Clamp01(t));
    }
    group->GetGameObject().SetActive(false);
    shown.reset();
}

}  // namespace gk
