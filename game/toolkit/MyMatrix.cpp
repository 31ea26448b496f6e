/*
 * The factories build transforms for row vectors, the matrix product chains them and the vector
 * operator applies them. Since vectors stand on the left, a * b applies a first and b second. The
 * product reaches entries through Get and Set, whose indices start at 1.
 */
#include "game/toolkit/MyMatrix.h"

#include <cmath>

namespace {

// Entries in row order, so that (row, col) maps to one member without pointer arithmetic.
constexpr float MyMatrix::*kEntries[16] = {&MyMatrix::m11, &MyMatrix::m12, &MyMatrix::m13, &MyMatrix::m14,
                                           &MyMatrix::m21, &MyMatrix::m22, &MyMatrix::m23, &MyMatrix::m24,
                                           &MyMatrix::m31, &MyMatrix::m32, &MyMatrix::m33, &MyMatrix::m34,
                                           &MyMatrix::m41, &MyMatrix::m42, &MyMatrix::m43, &MyMatrix::m44};

}  // namespace

MyMatrix MyMatrix::Identity() {
    MyMatrix m;
    m.m11 = m.m22 = m.m33 = m.m44 = 1.0f;
    return m;
}

MyMatrix MyMatrix::Translate(float x, float y, float z) {
    MyMatrix m = Identity();
    m.m41 = x;
    m.m42 = y;
    m.m43 = z;
    return m;
}

// The last diagonal entry stays 1 so that the fourth component, by which results are divided, is 1
// as well.
MyMatrix MyMatrix::Scale(float x, float y, float z) {
    MyMatrix m;
    m.m11 = x;
    m.m22 = y;
    m.m33 = z;
    m.m44 = 1.0f;
    return m;
}

// The axis must have unit length, or the result also distorts. The signs of the sine terms suit
// row vectors: 90 degrees about (0, 0, 1) makes m12 = 1 and turns (1, 0, 0) into (0, 1, 0).
MyMatrix MyMatrix::AngleAxis(const MyVector3& axis, float angle) {
    // The factor is pi / 180, since the sine and cosine take radians.
    float rad = angle * 0.017453292f;
    float c = std::cos(rad);
    float s = std::sin(rad);
    float x = axis.x, y = axis.y, z = axis.z;
    MyMatrix m;
    m.m11 = x * x + (1.0f - x * x) * c;
    m.m12 = x * y * (1.0f - c) + z * s;
    m.m13 = x * z * (1.0f - c) - y * s;
    m.m21 = x * y * (1.0f - c) - z * s;
    m.m22 = y * y + (1.0f - y * y) * c;
    m.m23 = y * z * (1.0f - c) + x * s;
    m.m31 = x * z * (1.0f - c) + y * s;
    m.m32 = y * z * (1.0f - c) - x * s;
    m.m33 = z * z + (1.0f - z * z) * c;
    m.m44 = 1.0f;
    return m;
}

namespace {
bool InRange(int row, int col) {
    return row >= 1 && row <= 4 && col >= 1 && col <= 4;
}
}  // namespace

float MyMatrix::Get(int row, int col) const {
    // Row and column map to a table index from 0 to 15: (4, 1) gives 3 * 4 + 0 = 12, which is m41.
    return InRange(row, col) ? this->*kEntries[(row - 1) * 4 + (col - 1)] : 0.0f;
}

void MyMatrix::Set(int row, int col, float value) {
    if (InRange(row, col)) this->*kEntries[(row - 1) * 4 + (col - 1)] = value;
}

MyMatrix MyMatrix::operator*(const MyMatrix& o) const {
    // The sums go to a separate matrix, so m = m * m still reads unchanged operands.
    MyMatrix r;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            float sum = 0.0f;
            for (int k = 1; k <= 4; ++k)
                sum += Get(i, k) * o.Get(k, j);
            r.Set(i, j, sum);
        }
    return r;
}

MyVector3 operator*(const MyVector3& v, const MyMatrix& m) {
    // For the matrices built by the factories and their products w is 1, so the division changes
    // nothing. Other fourth-column values scale the result, and w must not be 0.
    float w = m.m44 + (v.x * m.m14 + v.y * m.m24 + v.z * m.m34);
    float x = (m.m41 + (v.x * m.m11 + v.y * m.m21 + v.z * m.m31)) / w;
    float y = (m.m42 + (v.x * m.m12 + v.y * m.m22 + v.z * m.m32)) / w;
    float z = (m.m43 + (v.x * m.m13 + v.y * m.m23 + v.z * m.m33)) / w;
    return {x, y, z};
}
