#pragma once
#include "engine/render/Mesh.h"

namespace engine {

// Low-poly solids made in code, flat-shaded, centred on the origin. Each fits the unit
// box (-0.5 to 0.5 on every axis) except the capsule, which is 2 tall.
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane, Cone };

// The shared mesh of a primitive, built once.
const MeshPtr& PrimitiveMesh(PrimitiveType type);

Mesh MakeBox();
Mesh MakeSphere(int segments = 12, int rings = 8);
Mesh MakeCylinder(int segments = 12);
Mesh MakeCapsule(int segments = 12, int capRings = 3);
Mesh MakePlane();                  // 1 x 1 in the x-z plane, facing +y (one-sided)
Mesh MakeCone(int segments = 12);  // base at y = -0.5, tip at y = 0.5

}  // namespace engine
