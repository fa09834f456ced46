/*
 * Builds the transforms of the small previews and sets each on the drawing device through one
 * checked helper. The matrices are returned as well, so a caller can go on computing with what was
 * set. The device holds one world, view and projection at a time, so each call replaces the
 * previous transform of its kind.
 */
#include "editor/map/editor_matrices.h"

#include "engine/base/conversions.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"

#include "platform/gfx/math.h"

namespace tk {
namespace {

gfx::Matrix SetDeviceTransform(gfx::TransformType type, const gfx::Matrix& matrix) {
    CheckDevice(DrawingDevice().SetTransform(type, matrix), "SetTransform");
    return matrix;
}

}  // namespace

gfx::Vector3 MakeVector(float x, float y, float z) { return {x, y, z}; }

void SetPreviewCamera(int32_t distance) {
    MakeIdentityMatrix();
    // The origin lies at a depth equal to the distance, so it falls within the projection's range
    // only for distances from 1 to 1000. At 0 the eye and the target coincide and there is no
    // viewing direction.
    SetViewLookAt(0, 0, -static_cast<float>(distance), 0, 0, 0, 0, 1, 0);
    MakePerspectiveMatrix(Pi / 4, 1.0f, 1.0f, 1000.0f);
}

void SetWorldTransform(float tx, float ty, float tz, float sx, float sy, float sz, float rx, float ry, float rz) {
    using namespace gfx;
    // Vectors are rows here, so the leftmost factor acts first; swapping factors changes the
    // resulting pose.
    const Matrix rotation =
        MatrixMultiply(MatrixMultiply(MatrixRotationZ(rz), MatrixRotationX(rx)), MatrixRotationY(ry));
    const Matrix scaledAndTurned = MatrixMultiply(MatrixScaling(sx, sy, sz), rotation);
    SetDeviceTransform(TransformWorld, MatrixMultiply(scaledAndTurned, MatrixTranslation(tx, ty, tz)));
}

gfx::Matrix MakeIdentityMatrix() { return SetDeviceTransform(gfx::TransformWorld, gfx::MatrixIdentity()); }

gfx::Matrix SetViewLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                          float upX, float upY, float upZ) {
    return SetDeviceTransform(gfx::TransformView,
                              MakeLookAtMatrix(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ));
}

gfx::Matrix MakePerspectiveMatrix(float fieldOfViewY, float aspect, float zNear, float zFar) {
    return SetDeviceTransform(gfx::TransformProjection, gfx::MatrixPerspectiveFovLH(fieldOfViewY, aspect, zNear, zFar));
}

gfx::Matrix MakeOrthoMatrix(float width, float height, float zNear, float zFar) {
    return SetDeviceTransform(gfx::TransformProjection, gfx::MatrixOrthoLH(width, height, zNear, zFar));
}

}  // namespace tk
