#pragma once

// The matrix and quaternion helpers of the platform's utility library, with
// its conventions: row vectors, row-major storage, left-handed views and
// projections mapping depth to 0 .. 1.

#include "platform/gfx/types.h"

namespace tk::gfx {

Matrix MatrixIdentity();
// a × b: a applied first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
Matrix MatrixTranspose(const Matrix& m);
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

}  // namespace tk::gfx
