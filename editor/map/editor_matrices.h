#pragma once

// The editor's small previews outside the map view (the start page, the
// effect and sprite previews, the script canvas, the pickers) build their
// vectors and matrices here; all but MakeVector hand the matrix to
// RenderDevice as its world, view or projection transform at once. A
// failing device call, or no device, is raised to the caller.

#include "platform/gfx/types.h"

#include <cstdint>

namespace tk {

// No device needed.
gfx::Vector3 MakeVector(float x, float y, float z);

// World the identity; view from (0, 0, -distance) towards the origin with y
// up; projection a perspective of a quarter turn's half (pi / 4), aspect 1,
// depths 1 to 1000. Set in that order.
void SetPreviewCamera(int32_t distance);

// World = scaling × rotation × translation: scaled first, then turned
// about z (roll), x (pitch) and y (yaw) in that order, then moved.
void SetWorldTransform(float tx, float ty, float tz, float sx, float sy, float sz, float rx, float ry, float rz);

// Each answers the matrix it set.
gfx::Matrix MakeIdentityMatrix();  // as the world transform
gfx::Matrix SetViewLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                          float upX, float upY, float upZ);  // as the view transform
gfx::Matrix MakePerspectiveMatrix(float fieldOfViewY, float aspect, float zNear, float zFar);  // as the projection
gfx::Matrix MakeOrthoMatrix(float width, float height, float zNear, float zFar);  // as the projection, centred

}  // namespace tk
