/*
 * Supplies the numeric value types that the engine passes around by copy. Mathf holds the scalar
 * helpers, and the vector and colour blends take their clamping of t from it. Quaternions are
 * built from half angles and chained by multiplication, where the right-hand factor acts first;
 * matrices treat vectors as columns. Equality on these types is exact, member by member, so
 * results of arithmetic are better compared with a tolerance. Normalising a vector or quaternion
 * with no usable length gives a fixed fallback instead of dividing by zero.
 */
#pragma once
// Vectors, quaternions, matrices, colours and rectangles in single precision, with the engine's
// conventions: left-handed, y up, Euler angles in degrees applied z, then x, then y.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f;
    // The lower bound is tested first, so with lo above hi a value below lo gives lo. A NaN fails
    // both tests and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // With t clamped, the result stays between a and b: Lerp(10, 20, 1.5) gives 20, where
    // LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Works for descending ranges too: a = 10, b = 0, v = 5 gives -5 / -10 = 0.5. Equal ends would
    // divide by zero, so they give 0.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float Approximately(float a, float b) {
        // The tolerance is relative, a millionth of the larger magnitude: around 1000 it is about
        // 0.001. Near zero that shrinks to nothing, and because the comparison is strict, two
        // zeros would then differ; the tiny Epsilon floor keeps them equal.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Zero counts as positive, so the result is never 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // floor rounds towards minus infinity, so negative input wraps upwards: Repeat(-1, 3) is -1 -
    // (-1 * 3) = 2. The clamp catches rounding that would land just outside the range. length must
    // not be 0.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        // One full cycle is there and back, hence twice the length. For t = 4 and length = 3 the
        // wrapped t is 4, and 3 - |4 - 3| = 2, already on the way back.
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Landing on the target exactly when it is within reach prevents overshoot and jitter
        // around it. A negative maxDelta never passes this test for a distinct target and moves
        // away from it.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + Sign(target - cur) * maxDelta;
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion starts and stops gently: t
        // = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vec2& o) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; enough for comparing lengths, provided that the other side is squared
    // as well.
    float sqrMagnitude() const { return x * x + y * y; }
    Vec2 normalized() const {
        float m = magnitude();
        // Lengths up to 1e-5 give the zero vector, as their direction would be mostly rounding
        // noise. Callers that need a unit vector must handle that case.
        return m > 1e-5f ? *this / m : Vec2{};
    }
    static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed wherever a Vec3 is expected, at z = 0. The way back drops
    // z and therefore has to be spelled out.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    explicit operator Vec2() const { return {x, y}; }
    Vec2 xy() const { return {x, y}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vec3& o) const = default;
    // Indices are not checked: anything other than 0 or 1 reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands sets the sign. With these axes right x up = forward, and up x
    // right = -forward.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur;
        float m = d.magnitude();
        // The test for zero matters when maxDelta is negative: the first test then fails even with
        // cur on the target, and the division below would be 0 / 0.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Vec4& o) const = default;
};

struct Quat {
    // The default is the identity rotation, not four zeros, so a fresh Quat leaves vectors as they
    // are.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quat& o) const = default;
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // Hamilton product: (a * b) * v equals a * (b * v), so b turns the vector first. The order of
    // the factors matters.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expects a unit quaternion; another length would distort the vector. For 90 degrees about y,
    // u = (0, 0.707, 0) and w = 0.707: forward (0, 0, 1) gives t = (1.414, 0, 0), t * w = (1, 0,
    // 0) and u x t = (0, 0, -1), which sum to right (1, 0, 0).
    Vec3 operator*(Vec3 v) const {
        // v' = q v q^-1, expanded.
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    Quat inverse() const {
        // Dividing the conjugate by the squared length makes this a true inverse for quaternions
        // that are not of unit length too. For a unit quaternion n is 1 and only the signs of x, y
        // and z change.
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 0 ? Quat{x / n, y / n, z / n, w / n} : identity();
    }
    // Degrees; rotation about z, then x, then y.
    static Quat Euler(Vec3 e) {
        Quat qx = AngleAxis(e.x, {1, 0, 0});
        Quat qy = AngleAxis(e.y, {0, 1, 0});
        Quat qz = AngleAxis(e.z, {0, 0, 1});
        // Read from the right: the z turn reaches the vector first and the y turn last. Reordering
        // the factors would change what every stored set of angles means.
        return qy * qx * qz;
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        // The axis may have any length above 1e-5; at or below that it normalises to zero and no
        // longer names a direction.
        Vec3 a = axis.normalized();
        // Half the angle, because the rotation formula applies the quaternion twice, once on each
        // side of the vector.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    Vec3 eulerAngles() const;
    static Quat Slerp(Quat a, Quat b, float t);
    static float Angle(Quat a, Quat b);
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Mat4 {
    // Starts as the identity, which is why identity() can return an empty initialiser. Column 3,
    // the translation of an affine matrix, lies at m[12] to m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    static Mat4 identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    Mat4 operator*(const Mat4& o) const;
    // Inline: meshes transform every vertex through it.
    Vec4 operator*(Vec4 v) const {
        // A v.w of 1 adds column 3 and so applies the translation; a v.w of 0 leaves it out, as
        // directions need. The result keeps its own w, with no divide.
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
                at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
    }
    Vec3 MultiplyPoint(Vec3 p) const;    // with perspective divide
    Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 inverse() const;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color& o) const = default;
    // The arithmetic covers alpha as well and does not clamp, so sums can exceed 1 until FromColor
    // brings them back into range.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32& o) const = default;
    // Rounded to the nearest byte, as the engine converts colours for storage.
    static Color32 FromColor(Color c) {
        // Clamping comes first, since a value outside 0 to 255 would wrap in the cast. 0.5 becomes
        // 127.5 and rounds to 128.
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    // Converting a byte to float and back through FromColor restores the same byte, as the
    // rounding there absorbs the float error.
    Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    bool operator==(const Rect& o) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    Vec2 position() const { return {x, y}; }
    // The min edges belong to the rectangle and the max edges do not, so a point on the border
    // shared by two adjacent rectangles falls in just one. A zero or negative size contains
    // nothing.
    bool Contains(Vec2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    bool Overlaps(const Rect& o) const {
        // Strict comparisons: rectangles that merely touch do not overlap. A zero-sized one
        // strictly inside another does, although it contains no point.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // The corners are not sorted; x1 below x0 gives a negative width.
    static Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
};

}  // namespace eng
