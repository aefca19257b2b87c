#pragma once
// Draws a mesh with a material at its object's transform.

#include <memory>

#include "engine/render/MaterialRenderer.h"
#include "engine/render/Mesh.h"

namespace gk {

class MeshRenderer final : public MaterialRenderer {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace gk
