/*
 * Builds and combines 4 x 4 matrices, quaternions, vectors and planes as plain functions without
 * shared state. The builders start from a default Matrix, which is the identity, and write only
 * the entries that differ. Points are row vectors, so translations sit in row 3 and products read
 * from left to right in the order they apply. Operations that may have no answer return an empty
 * optional, and Vec3Unproject passes on such a result from MatrixInverse.
 */
#include "platform/gfx/math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tk::gfx {

Matrix MatrixIdentity() { return Matrix{}; }

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
    return r;
}

Matrix MatrixTranspose(const Matrix& m) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r(i, j) = m(j, i);
    return r;
}

std::optional<Matrix> MatrixInverse(const Matrix& m) {
    // Gauss-Jordan in double precision with partial pivoting; a pivot that
    // is nothing beside the matrix's largest entry makes it singular.
    std::array<std::array<double, 8>, 4> rows{};
    double largest = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            rows[size_t(i)][size_t(j)] = m(i, j);
            rows[size_t(i)][size_t(j + 4)] = i == j ? 1 : 0;
            largest = std::max(largest, std::abs(double(m(i, j))));
        }
    // The zero matrix gives no scale to judge pivots by, and an infinite entry would turn into NaN
    // during elimination.
    if (!(largest > 0) || !std::isfinite(largest)) return std::nullopt;
    for (size_t column = 0; column < 4; ++column) {
        size_t pivot = column;
        for (size_t i = column + 1; i < 4; ++i)
            if (std::abs(rows[i][column]) > std::abs(rows[pivot][column])) pivot = i;
        // The limit follows the matrix's scale: with a largest entry of 1000, a pivot of 1e-9 or
        // less counts as zero.
        if (std::abs(rows[pivot][column]) <= largest * 1e-12) return std::nullopt;
        // The swap moves the right half along with the left, so no row order has to be undone at
        // the end.
        std::swap(rows[pivot], rows[column]);
        // Copied first, because the division loop turns this very entry into 1.
        const double scale = rows[column][column];
        for (double& value : rows[column]) value /= scale;
        for (size_t i = 0; i < 4; ++i) {
            if (i == column) continue;
            // Copied for the same reason: the loop below brings this entry to 0 when j reaches
            // column, and later entries still need the old value.
            const double factor = rows[i][column];
            for (size_t j = 0; j < 8; ++j) rows[i][j] -= factor * rows[column][j];
        }
    }
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r(i, j) = float(rows[size_t(i)][size_t(j + 4)]);
    return r;
}

Matrix MatrixScaling(float x, float y, float z) {
    Matrix r;
    r(0, 0) = x;
    r(1, 1) = y;
    r(2, 2) = z;
    return r;
}

// The offsets go in row 3, which the row vector's fourth component, 1, picks up.
Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r;
    r(3, 0) = x;
    r(3, 1) = y;
    r(3, 2) = z;
    return r;
}

// A positive angle turns y towards z: at a quarter turn (0, 1, 0) becomes (0, 0, 1).
Matrix MatrixRotationX(float angle) {
    Matrix r;
    const float c = std::cos(angle), s = std::sin(angle);
    r(1, 1) = c;
    r(1, 2) = s;
    r(2, 1) = -s;
    r(2, 2) = c;
    return r;
}

// A positive angle turns z towards x, so the signs of the sines are the other way round than in
// the X and Z rotations.
Matrix MatrixRotationY(float angle) {
    Matrix r;
    const float c = std::cos(angle), s = std::sin(angle);
    r(0, 0) = c;
    r(0, 2) = -s;
    r(2, 0) = s;
    r(2, 2) = c;
    return r;
}

// A positive angle turns x towards y: at a quarter turn (1, 0, 0) becomes (0, 1, 0).
Matrix MatrixRotationZ(float angle) {
    Matrix r;
    const float c = std::cos(angle), s = std::sin(angle);
    r(0, 0) = c;
    r(0, 1) = s;
    r(1, 0) = -s;
    r(1, 1) = c;
    return r;
}

// Expects a unit quaternion; another length would scale and skew the result. For z = w = 0.7071, a
// quarter turn about z, r(0, 1) is 2 * 0.5 = 1 and r(0, 0) is 0, as MatrixRotationZ gives.
Matrix MatrixRotationQuaternion(const Quaternion& q) {
    Matrix r;
    r(0, 0) = 1 - 2 * (q.y * q.y + q.z * q.z);
    r(0, 1) = 2 * (q.x * q.y + q.z * q.w);
    r(0, 2) = 2 * (q.x * q.z - q.y * q.w);
    r(1, 0) = 2 * (q.x * q.y - q.z * q.w);
    r(1, 1) = 1 - 2 * (q.x * q.x + q.z * q.z);
    r(1, 2) = 2 * (q.y * q.z + q.x * q.w);
    r(2, 0) = 2 * (q.x * q.z + q.y * q.w);
    r(2, 1) = 2 * (q.y * q.z - q.x * q.w);
    r(2, 2) = 1 - 2 * (q.x * q.x + q.y * q.y);
    return r;
}

float Vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Vec3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vec3Normalize(const Vector3& v) {
    const float length = std::sqrt(Vec3Dot(v, v));
    if (length == 0) return {};
    return {v.x / length, v.y / length, v.z / length};
}

Vector3 Vec3TransformCoord(const Vector3& v, const Matrix& m) {
    const float x = v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0);
    const float y = v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1);
    const float z = v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2);
    const float w = v.x * m(0, 3) + v.y * m(1, 3) + v.z * m(2, 3) + m(3, 3);
    // A point with w 0 lies at infinity and cannot be divided, so its undivided coordinates come
    // back.
    if (w == 0) return {x, y, z};
    return {x / w, y / w, z / w};
}

std::optional<Vector3> Vec3Unproject(const Vector3& v, const Viewport& viewport, const Matrix& projection,
                                     const Matrix& view, const Matrix& world) {
    const std::optional<Matrix> inverse = MatrixInverse(MatrixMultiply(MatrixMultiply(world, view), projection));
    // Each of these would make a divisor below zero-valued, so they are refused together with a
    // singular matrix.
    if (!inverse || viewport.width == 0 || viewport.height == 0 || viewport.maxZ == viewport.minZ) return std::nullopt;
    // Pixels become clip coordinates from -1 to 1 with y turned upwards. In an 800 wide viewport
    // at x 0, pixel 400 gives 400 * 2 / 800 - 1 = 0.
    const Vector3 clip{(v.x - float(viewport.x)) * 2 / float(viewport.width) - 1,
                       1 - (v.y - float(viewport.y)) * 2 / float(viewport.height),
                       (v.z - viewport.minZ) / (viewport.maxZ - viewport.minZ)};
    return Vec3TransformCoord(clip, *inverse);
}

// d is chosen so that the point itself solves the equation: point (0, 5, 0) and normal (0, 1, 0)
// give d = -5.
Plane PlaneFromPointNormal(const Vector3& point, const Vector3& normal) {
    return {normal.x, normal.y, normal.z, -Vec3Dot(point, normal)};
}

std::optional<Vector3> PlaneIntersectLine(const Plane& plane, const Vector3& p1, const Vector3& p2) {
    const Vector3 normal{plane.a, plane.b, plane.c};
    const Vector3 direction{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const float along = Vec3Dot(normal, direction);
    const float lengths = std::sqrt(Vec3Dot(normal, normal) * Vec3Dot(direction, direction));
    // Compares the sine of the angle between line and plane with 1e-5, whatever the vectors'
    // lengths. Written as a negation so that a zero direction, a zero normal and NaN also give
    // nothing.
    if (!(std::abs(along) > lengths * 1e-5f)) return std::nullopt;
    // For the plane y = 5, p1 (0, 10, 0) and p2 (0, 0, 0), along is -10 and t is 5 / -10 = -0.5,
    // so y is 10 - 5 = 5. t has no limits: the hit may lie outside the segment.
    const float t = (plane.d + Vec3Dot(normal, p1)) / along;
    return Vector3{p1.x - t * direction.x, p1.y - t * direction.y, p1.z - t * direction.z};
}

// The camera's axes form the columns, and row 3 moves eye to the origin. up must not be parallel
// to the view direction, or the cross product is zero and the x and y axes vanish.
Matrix MatrixLookAtLH(const Vector3& eye, const Vector3& at, const Vector3& up) {
    const Vector3 zAxis = Vec3Normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    const Vector3 xAxis = Vec3Normalize(Vec3Cross(up, zAxis));
    const Vector3 yAxis = Vec3Cross(zAxis, xAxis);
    Matrix r;
    r(0, 0) = xAxis.x;
    r(1, 0) = xAxis.y;
    r(2, 0) = xAxis.z;
    r(0, 1) = yAxis.x;
    r(1, 1) = yAxis.y;
    r(2, 1) = yAxis.z;
    r(0, 2) = zAxis.x;
    r(1, 2) = zAxis.y;
    r(2, 2) = zAxis.z;
    r(3, 0) = -Vec3Dot(xAxis, eye);
    r(3, 1) = -Vec3Dot(yAxis, eye);
    r(3, 2) = -Vec3Dot(zAxis, eye);
    return r;
}

// r(2, 3) = 1 copies the view depth into w for the later division. At zNear the z result is 0; at
// zFar it is zFar, which divided by w gives 1. zNear and zFar must differ.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY / 2);
    Matrix r;
    r(0, 0) = yScale / aspect;
    r(1, 1) = yScale;
    r(2, 2) = zFar / (zFar - zNear);
    r(2, 3) = 1;
    r(3, 2) = -zNear * zFar / (zFar - zNear);
    r(3, 3) = 0;
    return r;
}

// w stays 1, so depth is linear: zNear maps to 0 and zFar to 1.
Matrix MatrixOrthoLH(float width, float height, float zNear, float zFar) {
    Matrix r;
    r(0, 0) = 2 / width;
    r(1, 1) = 2 / height;
    r(2, 2) = 1 / (zFar - zNear);
    r(3, 2) = zNear / (zNear - zFar);
    return r;
}

Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix r;
    r(0, 0) = 2 / (right - left);
    r(1, 1) = 2 / (top - bottom);
    r(2, 2) = 1 / (zFar - zNear);
    // Moves the box's centre to 0, so that left lands on -1 and right on 1.
    r(3, 0) = (left + right) / (left - right);
    r(3, 1) = (top + bottom) / (bottom - top);
    r(3, 2) = zNear / (zNear - zFar);
    return r;
}

Quaternion QuaternionIdentity() { return Quaternion{}; }

Quaternion QuaternionSlerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1;
    // A quaternion and its negation are the same rotation; turning the sign when the angle is wide
    // takes the shorter way.
    if (cosine < 0) {
        cosine = -cosine;
        sign = -1;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal inputs the sine is close to 0 and the division breaks down, so the linear
    // weights stay. This also keeps acos from a cosine that rounding pushed above 1.
    if (1 - cosine > 1e-6f) {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// The axis may have any length but zero; a zero axis leaves x, y and z at 0.
Quaternion QuaternionRotationAxis(const Vector3& axis, float angle) {
    const Vector3 n = Vec3Normalize(axis);
    const float s = std::sin(angle / 2);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2)};
}

}  // namespace tk::gfx
