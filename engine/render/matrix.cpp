// Matrices, bounds and the world matrix of a transform.
#include <cmath>

#include "platform/rendering.h"

namespace td {

// Writes only the fourth column and relies on a default-built matrix being the identity, as the
// other builders here do.
Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for a unit quaternion; any other length would mix a scale into
    // the rotation.
    q = q.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // For 90 degrees about z, w and z are about 0.707, so zz and wz are 0.5: this entry becomes 0,
    // (1, 0) becomes 1 and (0, 1) becomes -1, which turns the x axis into the y axis.
    r.At(0, 0) = 1.f - 2.f * (yy + zz);
    r.At(0, 1) = 2.f * (xy - wz);
    r.At(0, 2) = 2.f * (xz + wy);
    r.At(1, 0) = 2.f * (xy + wz);
    r.At(1, 1) = 1.f - 2.f * (xx + zz);
    r.At(1, 2) = 2.f * (yz - wx);
    r.At(2, 0) = 2.f * (xz - wy);
    r.At(2, 1) = 2.f * (yz + wx);
    r.At(2, 2) = 1.f - 2.f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// Equals Translate * Rotate * Scale without the two products. Scaling the columns of the rotation
// makes the scale act first, along the part's own axes; scaling rows would apply it after the
// rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Looks along +z and maps near to -1 and far to 1 after the divide by w. With near 1 and far 3 the
// z row is 2 and -3: z 1 gives -1 / 1, and z 3 gives 3 / 3. The two planes must differ, and aspect
// must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    const float f = 1.f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    r.At(2, 3) = -2.f * farZ * nearZ / (farZ - nearZ);
    r.At(3, 2) = 1.f;
    // Clears the identity's 1, so that w is exactly the view depth.
    r.At(3, 3) = 0.f;
    return r;
}

// Maps near to -1 and far to 1 linearly. The last row stays that of the identity, so w is 1 and
// size does not depend on depth.
Matrix4x4 Matrix4x4::Ortho(float halfWidth, float halfHeight, float nearZ, float farZ) {
    Matrix4x4 r;
    r.At(0, 0) = 1.f / halfWidth;
    r.At(1, 1) = 1.f / halfHeight;
    r.At(2, 2) = 2.f / (farZ - nearZ);
    r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

// The right-hand matrix acts on a point first. The product goes into its own matrix, so either
// operand may be the variable being assigned.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Avoids a division by zero for points in the plane where w vanishes.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return {x / w, y / w, z / w};
}

// Leaves out the last row and the divide, so it fits affine matrices such as those from TRS, not a
// perspective projection.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Ignores the translation column, as a direction has no position. The length still changes with
// the matrix's scale.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.At(row, col) = At(col, row);
    return r;
}

// Reduces the left half of a 4 by 8 table to the identity; the same row steps turn the right half,
// which starts as the identity, into the inverse. A matrix counted as singular gives the identity,
// with no other sign to the caller.
Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = At(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest entry left in the column avoids dividing by a tiny one, which would
        // magnify rounding errors.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-12) return Identity();
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Read before the row loop, because that loop overwrites this very entry.
            const double f = a[r][col];
            if (f == 0.0) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.At(r, c) = static_cast<float>(a[r][c + 4]);
    return out;
}

// The existing box always stays inside the result, so a union has to start from a real first box,
// as Mesh::bounds does.
void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes overlap when they overlap on all three axes; merely touching faces count.
bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // The new half extents are the absolute matrix applied to the old ones.
    const Vector3 c = m.MultiplyPoint3x4(center);
    // Absolute values make each extent cover the worst corner. A unit cube turned 45 degrees about
    // z gets half extents of about 0.707 in x and y, so the box encloses the shape but can be
    // looser than needed.
    const Vector3 e{std::fabs(m.At(0, 0)) * extents.x + std::fabs(m.At(0, 1)) * extents.y +
                        std::fabs(m.At(0, 2)) * extents.z,
                    std::fabs(m.At(1, 0)) * extents.x + std::fabs(m.At(1, 1)) * extents.y +
                        std::fabs(m.At(1, 2)) * extents.z,
                    std::fabs(m.At(2, 0)) * extents.x + std::fabs(m.At(2, 1)) * extents.y +
                        std::fabs(m.At(2, 2)) * extents.z};
    return {c, e};
}

Matrix4x4 LocalToWorldMatrix(const Transform& transform) {
    Matrix4x4 m =
        Matrix4x4::TRS(transform.localPosition(), transform.localRotation(), transform.localScale());
    // Climbs from the transform to the root, putting each parent on the left, so a point passes
    // through its nearest parent's space first.
    for (const Transform* p = transform.parent(); p; p = p->parent()) {
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    }
    return m;
}

}  // namespace td
