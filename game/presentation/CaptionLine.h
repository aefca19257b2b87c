#pragma once
// The line at the foot of the night's screen that writes the sounds carrying meaning, for a player
// who has captions on (the scene's builder sets isOn from the player's settings): a caption shows
// at once, replacing the one before, holds for showSeconds and fades over fadeSeconds.

#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "game/links/CaptionLink.h"

namespace gk {

class CaptionLine : public CaptionLink {
public:
    bool isOn = false;
    float showSeconds = 3.0f;
    float fadeSeconds = 0.6f;
    Handle<LocalizedText> label;
    Handle<CanvasGroup> group;

    void ShowCaption(Caption caption) override;
    // The caption shown now; none when the line is clear.
    [[nodiscard]] std::optional<Caption> Shown() const;

private:
    Routine Hold();

    std::optional<Caption> shown;
    RoutineHandle holding;
};

}  // namespace gk
