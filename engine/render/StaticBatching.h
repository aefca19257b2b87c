#pragma once
// Static geometry merged when a scene is built: under a root, the meshes of every active mesh
// renderer whose object is marked static and that draws with the same shared material become one
// mesh on one renderer, a child of the root (named "Static batch: <material>"). A room of rock,
// timber and iron built from hundreds of pieces is then a draw per material. The pieces keep
// their objects, colliders and other components; only their renderers are switched off.
//
// What is merged draws the same pixels: the pieces are baked where they stand, the material is
// the one they shared, and each merged draw is still lit by every light that reaches any of its
// pieces (a light that does not reach a piece adds nothing to it) as long as no more lights reach
// the whole than a draw takes (kMaxLightsPerDraw). So merge a room at a time, and within a room
// by cells of the root's space (cellSize, in its units; 0: one cell): a merged draw then stays
// local, lit by the few lights near it (each costs every pixel of the draw) and left out of the
// view on its own. Left out, as they must stay apart: renderers with a material instance of
// their own (changed alone at run time), transparent ones (drawn far to near one by one),
// disabled ones and objects not marked static.

#include "engine/core/SceneObject.h"

namespace gk::StaticBatching {

// Merges the static renderers under root (root included), those whose bounds' centres lie in the
// same cell of cellSize together; the number of draws this saves.
int Combine(SceneObject& root, float cellSize = 0.0f);

}  // namespace gk::StaticBatching
