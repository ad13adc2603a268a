/*
 * Supplies the arithmetic the game's positions, rotations, colours and screen areas are built
 * from, mostly as small inline functions. Mathf holds the scalar helpers, and the clamped blends
 * of the other types pass their t through its Clamp01. Rotations combine and apply through
 * Quaternion's two products, which build on Vector3's cross product and expect unit-length input;
 * normalized() restores that length. The types hold no shared state and compare with exact
 * component equality, so results that went through rounding need a tolerance instead.
 */
#pragma once
// Maths for the game world: vectors, quaternions, colours and rectangles.
// Coordinates follow the usual game-engine convention: y is up, z is forward, x is right
// (left-handed). Angles given to the API are in degrees; a quaternion is (x, y, z, w).
// Euler angles rotate about z, then x, then y. Every type is a plain value, cheap to copy.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace td {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    // Quaternion::normalized() uses this as the length below which a quaternion counts as having
    // no direction.
    static constexpr float Epsilon = 1e-6f;

    // std::clamp requires lo <= hi; with the limits swapped the behaviour is undefined. A NaN v
    // comes back as NaN.
    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
    // With t = 1 the result is a + (b - a), which rounding can leave slightly off b, so don't test
    // for arrival with ==.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // The a == b test avoids dividing by zero on an empty range. A descending range works too: a =
    // 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
    static float MoveTowards(float current, float target, float maxDelta);
    // Floor, unlike truncation, wraps negative input upwards: t = -30 with length 360 gives
    // floor(-0.083) = -1, so -30 + 360 = 330. The clamp catches rounding at the ends, so a tiny
    // negative t can return length itself. The length must be positive.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.f, length);
    }
    static float PingPong(float t, float length);
    static float DeltaAngle(float current, float target);
    // The result is an offset from a and isn't wrapped: from a = 350 with a delta of 20, t = 1
    // gives 370, not 10.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = 1e30f);
    // The tolerance is relative for magnitudes above 1 and a fixed 1e-6 below, so values near zero
    // can still match. At 1000 it is about 0.001, so 1000 and 1000.0005 match. Two equal
    // infinities don't, because their difference is NaN.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // Zero counts as positive and gives 1, so the result is never 0.
    static float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The value must fit in an int.
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    // The floor matters for negatives: -1.5 gives -2, where the cast alone would give -1.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; the limit must then be squared too, 25
    // for a distance of 5.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    bool operator==(const Vector2&) const = default;
};
// The member operator only takes the vector on the left; this one allows 2.f * v.
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments flips the sign: right x up gives (0, 0, 1),
    // forward, while up x right gives back.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0 to 1 extrapolates: from 0 to 10, t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // Removes the part of v along the normal and keeps the rest: with an up normal, (3, 4, 5)
    // becomes (3, 0, 5).
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = 1e30f);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Works per component, so the result may be neither input: (1, 5, 0) and (2, 3, 4) give (1, 3,
    // 0). With Max this yields the corners of a box around points.
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;

    // Drops z. It is explicit so that losing a component has to be written out as a cast.
    explicit operator Vector2() const { return {x, y}; }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
};

// The default is the identity rotation, hence w = 1. A quaternion and its negation turn vectors
// the same way yet compare unequal, since == looks at the components.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation about z, then x, then y, in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Negating x, y and z gives the true inverse only at unit length. For (0, 0, 0, 2) the product
    // with this result has w = 4 instead of 1.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    // The right operand acts first: (a * b) * v equals a * (b * v), so a parent's rotation goes on
    // the left. The product isn't renormalised, and long chains drift from unit length through
    // rounding.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion&) const = default;
};

// Rotating a vector and normalising are on every transform's path: written here to inline.
inline Vector3 Quaternion::operator*(Vector3 v) const {
    // Equals q * v * inverse(q) for a unit quaternion, with two cross products in place of two
    // full products. For 90 degrees about y, q is (0, 0.707, 0, 0.707); forward gives t = (1.414,
    // 0, 0), then (0, 0, 1) + (1, 0, 0) + (0, 0, -1) = right.
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

inline Quaternion Quaternion::normalized() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n == 1.f) return *this;  // exactly what the division by sqrt(1) would give
    const float m = std::sqrt(n);
    // Dividing by a length near zero would give huge or NaN components, so such input becomes no
    // rotation.
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Components are nominally 0 to 1 but nothing here clamps them. The default is opaque black, not
// transparent.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // This is black with zero alpha, so blending from white darkens as it fades: halfway is (0.5,
    // 0.5, 0.5, 0.5).
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // From 0..255 components.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by the float 255.f avoids integer division, which would turn 128 into 0 instead
        // of about 0.502.
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false on anything else.
    static bool TryParseHtml(const char* text, Color& out);
    static Color Lerp(Color a, Color b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(const Color&) const = default;
};

// Stored as the minimum corner plus a size, so changing x moves the whole rectangle: with width
// 10, x going from 2 to 5 takes xMax from 12 to 15.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    Vector2 size() const { return {width, height}; }
    // Minimum edges are inside and maximum edges outside, so a point on the border of two
    // adjoining rectangles belongs to one only. A 10 by 10 rectangle at the origin contains (0, 0)
    // but not (10, 10); a zero or negative size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace td
