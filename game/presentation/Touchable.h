#pragma once
// A UI text that takes touches and adds nothing else to the platform's text.
#include "engine/ui/Text.h"

namespace gk {

class Touchable : public Text {};

}  // namespace gk
