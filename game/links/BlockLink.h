#pragma once
// A block of the rock face, as a tap at the dig face finds it.

#include "engine/core/Component.h"

namespace gk {

class BlockLink : public Component {};

}  // namespace gk
