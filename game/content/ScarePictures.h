#pragma once
// The pictures of the flash scares, painted by code: faces that come out of the black, their
// edges falling away into it (alpha), lit from below as by a torch held up to them.

#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace gk {
class Renderer;
}

namespace gk::content::ScarePictures {

// The sprite names: a gaunt face with a mouth hanging open to its chest, and a grin of too
// many teeth under two staring eyes.
inline constexpr const char* kGaunt = "scareGaunt";
inline constexpr const char* kGrin = "scareGrin";

[[nodiscard]] Image Paint(const std::string& name, int size = 512);
// A maker for each picture, painted on its first draw (headless nights never pay for them).
void Register(Renderer& renderer);

}  // namespace gk::content::ScarePictures
