#pragma once

// The matrix and quaternion helpers of the platform's utility library, with
// its conventions: row vectors, row-major storage, left-handed views and
// projections mapping depth to 0 .. 1.

#include "platform/gfx/types.h"

#include <optional>

namespace tk::gfx {

Matrix MatrixIdentity();
// a × b: a applied first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
// Nothing for a matrix without an inverse.
std::optional<Matrix> MatrixInverse(const Matrix& m);
Matrix MatrixScaling(float x, float y, float z);
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationY(float angle);
Matrix MatrixRotationZ(float angle);
Matrix MatrixRotationQuaternion(const Quaternion& q);
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar);
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);

Quaternion QuaternionIdentity();
// Spherical interpolation along the shorter arc; t 0 gives a, 1 gives b.
Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle);

float Vec3Dot(const Vector3& a, const Vector3& b);
Vector3 Vec3Cross(const Vector3& a, const Vector3& b);
// The zero vector stays zero.
Vector3 Vec3Normalize(const Vector3& v);
// (v, 1) × m, divided by the resulting w.
Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m);
// A screen point (pixels, and depth between the viewport's minZ and maxZ)
// back through the viewport, projection, view and world into world space;
// nothing when world × view × projection has no inverse.
std::optional<Vector3> Vec3Unproject(const Vector3& v, const Viewport& viewport, const Matrix& projection,
                                     const Matrix& view, const Matrix& world);

// The plane a·x + b·y + c·z + d = 0.
struct Plane {
    float a = 0, b = 0, c = 0, d = 0;
    bool operator==(const Plane&) const = default;
};
Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
// Where the line through p1 and p2 meets the plane; nothing when the line
// runs parallel to it (within single precision, since the line's points
// come from unprojections that are exact only to that) or p1 equals p2.
std::optional<Vector3> PlaneIntersectLine(const Plane& plane, const Vector3& p1, const Vector3& p2);

}  // namespace tk::gfx
