#pragma once
// A 4 x 4 matrix in row order for MyVector3: vectors are rows multiplied from the left, so the
// translation sits in m41, m42, m43.
#include "game/toolkit/MyVector3.h"

class MyMatrix {
public:
    float m11 = 0, m12 = 0, m13 = 0, m14 = 0;
    float m21 = 0, m22 = 0, m23 = 0, m24 = 0;
    float m31 = 0, m32 = 0, m33 = 0, m34 = 0;
    float m41 = 0, m42 = 0, m43 = 0, m44 = 0;

    static MyMatrix Identity();
    static MyMatrix Translate(float x, float y, float z);
    static MyMatrix Scale(float x, float y, float z);
    // Rotation by `angle` degrees about the unit `axis`.
    static MyMatrix AngleAxis(const MyVector3& axis, float angle);

    // Entry (row, col), both 1..4; outside that Get gives 0 and Set does nothing.
    float Get(int row, int col) const;
    void Set(int row, int col, float value);

    MyMatrix operator*(const MyMatrix& o) const;
};

// The row vector (x, y, z, 1) times m, divided by its fourth component.
MyVector3 operator*(const MyVector3& v, const MyMatrix& m);
