/*
 * Lengths and angles rest on Length and Dot, and each division by a length is guarded by an exact
 * test for zero, so very short vectors are still processed.
 */
#include "game/toolkit/MyVector3.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"

const MyVector3 MyVector3::zero{0.0f, 0.0f, 0.0f};
const MyVector3 MyVector3::one{1.0f, 1.0f, 1.0f};

namespace {

// Shortest text that reads back as the same float ("1", "0.5", "-2.25").
std::string FloatText(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end of the text is taken from its result.
    return std::string(buf, res.ptr);
}

}  // namespace

float MyVector3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

MyVector3 MyVector3::normalize() const {
    float len = Length();
    if (len == 0.0f) return zero;
    return {x / len, y / len, z / len};
}

void MyVector3::Normalized() {
    float len = Length();
    if (len == 0.0f) return;
    x /= len;
    y /= len;
    z /= len;
}

MyVector3 MyVector3::Project(const MyVector3& projectVec) const {
    float lenSq = Dot(projectVec, projectVec);
    if (lenSq == 0.0f) {
        eng::Log::warning("Vector length equal zero");
        return zero;
    }
    // Dividing by the squared length means projectVec need not be a unit vector: (3, 4, 0) on (2,
    // 0, 0) gives 6 / 4 = 1.5 and so (3, 0, 0).
    return projectVec.Multiplic(Dot(*this, projectVec) / lenSq);
}

std::string MyVector3::ToString() const {
    return "x : " + FloatText(x) + " y : " + FloatText(y) + " z : " + FloatText(z);
}

// The order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips the sign.
MyVector3 MyVector3::Cross(const MyVector3& a, const MyVector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float MyVector3::Radians(const MyVector3& a, const MyVector3& b) {
    float lengths = a.Length() * b.Length();
    if (lengths == 0.0f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos has no value.
    float cosine = Dot(a, b) / lengths;
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    // The result lies between 0 and pi and has no direction, so swapping a and b changes nothing.
    return std::acos(cosine);
}
