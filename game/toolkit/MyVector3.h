#pragma once
// The toolkit's own three-float vector, used with MyMatrix by the random direction functions.
#include <string>

#include "engine/core/math.h"

class MyVector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const MyVector3 zero;
    static const MyVector3 one;

    MyVector3() = default;
    MyVector3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    explicit MyVector3(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}

    float Length() const;
    // A unit copy; (0, 0, 0) for a zero vector.
    MyVector3 normalize() const;
    // Makes this vector unit length; a zero vector stays as it is.
    void Normalized();
    MyVector3 Multiplic(float scale) const { return {x * scale, y * scale, z * scale}; }
    // Projection on projectVec; a zero projectVec is logged and gives (0, 0, 0).
    MyVector3 Project(const MyVector3& projectVec) const;
    eng::Vec3 ToVector3() const { return {x, y, z}; }
    std::string ToString() const;

    MyVector3 operator+(const MyVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    MyVector3 operator-(const MyVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const MyVector3& o) const = default;

    static float Dot(const MyVector3& a, const MyVector3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
    static MyVector3 Cross(const MyVector3& a, const MyVector3& b);
    // Angle between the two in radians; 0 when either has no length.
    static float Radians(const MyVector3& a, const MyVector3& b);
    static float Angle(const MyVector3& a, const MyVector3& b) { return Radians(a, b) * 57.295776f; }
};
