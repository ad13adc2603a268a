/*
 * Vector, quaternion, angle and colour helpers that keep no state of their own; the smooth-damp
 * functions carry theirs in the caller's velocity. Public angles are in degrees and become radians
 * only inside. Vectors too short to normalise lead to a zero vector or the identity instead of a
 * division by zero. Euler and eulerAngles rely on the same order, yaw times pitch times roll, so a
 * change to one needs the matching change to the other.
 */
#include <cctype>
#include <cstring>

#include "platform/math.h"

namespace td {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// Folds a sawtooth of twice the length into a triangle wave: with length 3, t = 4 gives 3 - |4 -
// 3| = 2, and t = 7 wraps to 1 and gives 1.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

// The shortest signed turn, above -180 and up to 180: from 10 to 350 the wrapped difference is
// 340, which becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the target limits the speed; the target is then moved to match, so
    // originalTarget is kept for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the output has reached or passed the target from either side. It then snaps to the
    // target and the velocity becomes 0, so there is no swing back.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0.f ? (output - originalTarget) / deltaTime : 0.f;
    }
    return output;
}

Vector2 Vector2::normalized() const {
    const float m = magnitude();
    return m > Mathf::Epsilon ? Vector2{x / m, y / m} : Vector2{};
}

Vector3 Vector3::normalized() const {
    const float m = magnitude();
    return m > Mathf::Epsilon ? Vector3{x / m, y / m, z / m} : Vector3{};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 delta = target - current;
    const float dist = delta.magnitude();
    // The second test also keeps the division below away from a zero distance.
    if (dist <= maxDelta || dist < Mathf::Epsilon) return target;
    return current + delta / dist * maxDelta;
}

// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0, 0)
// gives 6 / 4 = 1.5 times the normal, or (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return {};
    return onNormal * (Dot(v, onNormal) / sq);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}

// The angle is negative when the cross product of from and to points away from axis; only the
// direction of axis matters, not its length.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.f ? -angle : angle;
}

// Each axis is damped on its own, so maxSpeed limits each component and not the length of the
// whole step.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float m = v.magnitude();
    return m > maxLength && m > 0.f ? v * (maxLength / m) : v;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = deg * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The product AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), written out:
    // every spinning obstacle sets its angles each frame.
    // Most turn about one axis only: a zero angle needs no sine (sin 0 and cos 0 are exact).
    const float k = Mathf::Deg2Rad * 0.5f;
    auto half = [k](float deg, float& s, float& c) {
        if (deg == 0.f) {
            s = deg;  // keeps the sign of -0, as sin does
            c = 1.f;
        } else {
            s = std::sin(deg * k);
            c = std::cos(deg * k);
        }
    };
    float sx, cx, sy, cy, sz, cz;
    half(xDeg, sx, cx);
    half(yDeg, sy, cy);
    half(zDeg, sz, cz);
    const float ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;  // yaw * pitch
    // The roll factor has only z and w parts, so half the terms of a full quaternion product drop
    // out.
    return {ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // Rounding noise just below a full turn reads as 0, so a tiny negative angle does not come out
    // as nearly 360.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

// Expects unit columns at right angles. Each branch takes the square root for a component that is
// not near zero, with s four times that component, so the divisions stay stable. A half turn about
// y has trace -1 and m11 = 1, which gives s = 4 and y = 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.f) {
        const float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    // The matrix terms below hold only for a unit quaternion.
    const Quaternion q = normalized();
    const float m02 = 2.f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.f * (q.y * q.z - q.w * q.x);
    const float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    const float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.f * (q.x * q.z - q.w * q.y);
    const float sx = Mathf::Clamp(-m12, -1.f, 1.f);
    float ex, ey, ez;
    // With pitch within about 0.26 degrees of straight up or down, yaw and roll turn about the
    // same line and cannot be told apart. The whole turn goes to yaw and roll is set to 0.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    } else {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < Mathf::Epsilon) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // Here up is parallel to forward, or zero. The replacement is world up unless forward is
    // itself close to vertical, so the new cross product cannot vanish.
    if (r.sqrMagnitude() < Mathf::Epsilon)
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    r = r.normalized();
    // Already of unit length, since f and r are perpendicular unit vectors.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized(), b = to.normalized();
    const float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the cross product vanishes and gives no axis, so a perpendicular to a
    // is built from right, or from up when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < Mathf::Epsilon) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + cosine normalise to the half-angle form without trigonometry: at
    // 90 degrees both have length 1, so w becomes 0.707, the cosine of 45.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

// Expects unit quaternions, as acos(d) is the angle between them only then.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // b and -b are the same rotation; flipping the sign takes the shorter way round.
    if (d < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine of a very small theta would make the divisions below unstable, and a straight blend
    // is close enough there.
    if (d > 0.9995f) return Lerp(a, b, t);
    const float theta = std::acos(d);
    const float sa = std::sin((1.f - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

// The absolute value treats q and -q as equal, and the doubling undoes the half angle that
// quaternions store. Differences under about 0.16 degrees come back as 0.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.f);
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < Mathf::Epsilon) return to;
    // The share of the turn allowed in this call: 30 of 90 degrees is t = 1/3, and the cap at 1
    // stops it passing the goal.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// Accepts six or eight hex digits with an optional leading '#'. Alpha is 255 when absent, so
// "#ff8000" gives 255, 128, 0, 255. On failure out is left untouched.
bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    const size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n; i += 2) {
        int byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            // tolower is undefined for negative values other than EOF, which a plain char can
            // hold, hence the cast to unsigned char.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i / 2] = byte;
    }
    out = FromBytes(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace td
