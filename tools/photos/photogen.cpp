// Writes the simulated phone's sample pictures: two album photos (a landscape JPEG and a portrait PNG) and one
// frame per camera facing. Everything is drawn from formulas here, so the same build always gives the same files.
//
//   photogen --out DIR    DIR/album/harbour.jpg, DIR/album/tulips.png, DIR/camera/back/street.png,
//                         DIR/camera/front/face.png
//
// A phone's camera sensor delivers landscape frames that the app turns upright, so the camera frames are stored
// the way the sensor sees the scene: the back frame is the upright scene turned a quarter counter-clockwise, the
// front frame the upright scene mirrored across its diagonal.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/codec/jpeg.h"
#include "engine/codec/png.h"

namespace {

namespace fs = std::filesystem;
using eng::codec::Image;

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A fixed hash noise in -1..1: photographs are never flat.
float noise(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

// u, v in 0..1 with v = 0 at the top; the drawer returns the colour there.
using Drawer = std::function<Rgb(float u, float v, int x, int y)>;

Image paint(int width, int height, const Drawer& draw, float grain, unsigned seed) {
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            Rgb c = draw(u, v, x, y);
            const float n = noise(x, y, seed) * grain;
            std::uint8_t* p = image.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r + n, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g + n, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b + n, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = 255;
        }
    }
    return image;
}

bool inEllipse(float u, float v, float cu, float cv, float ru, float rv) {
    const float du = (u - cu) / ru, dv = (v - cv) / rv;
    return du * du + dv * dv <= 1.0f;
}

// A harbour at sunset: sky, sun, hills, sea with waves and two boats.
Rgb harbour(float u, float v, int, int) {
    const float horizon = 0.58f;
    if (v < horizon) {
        Rgb sky = mix({0.22f, 0.28f, 0.55f}, {0.98f, 0.62f, 0.36f}, v / horizon);
        if (inEllipse(u, v, 0.7f, 0.42f, 0.06f, 0.08f)) sky = {1.0f, 0.9f, 0.55f};
        const float hill = horizon - 0.08f - 0.05f * std::sin(u * 9.0f) - 0.03f * std::sin(u * 23.0f + 1.0f);
        if (v > hill) sky = mix({0.18f, 0.32f, 0.22f}, {0.1f, 0.2f, 0.14f}, (v - hill) / 0.1f);
        return sky;
    }
    const float depth = (v - horizon) / (1.0f - horizon);
    Rgb sea = mix({0.2f, 0.45f, 0.6f}, {0.05f, 0.2f, 0.35f}, depth);
    if (std::sin(u * 80.0f + depth * 40.0f) > 0.92f) sea = mix(sea, {0.85f, 0.9f, 0.95f}, 0.6f);
    const float boats[2][2] = {{0.25f, 0.7f}, {0.52f, 0.8f}};
    for (const auto& b : boats) {
        if (u > b[0] - 0.07f && u < b[0] + 0.07f && v > b[1] && v < b[1] + 0.04f &&
            std::fabs(u - b[0]) < 0.07f - (v - b[1]))
            sea = {0.75f, 0.2f, 0.15f};
        if (std::fabs(u - b[0]) < 0.004f && v > b[1] - 0.12f && v <= b[1]) sea = {0.3f, 0.22f, 0.15f};
        if (u > b[0] && u < b[0] + 0.06f && v > b[1] - 0.11f && v < b[1] - 0.01f && (u - b[0]) < (v - b[1] + 0.11f) * 0.6f)
            sea = {0.96f, 0.95f, 0.9f};
    }
    return sea;
}

// A tulip field under a pale sky, portrait.
Rgb tulips(float u, float v, int, int) {
    if (v < 0.35f) return mix({0.55f, 0.75f, 0.95f}, {0.9f, 0.95f, 1.0f}, v / 0.35f);
    Rgb field = mix({0.35f, 0.6f, 0.25f}, {0.15f, 0.38f, 0.12f}, (v - 0.35f) / 0.65f);
    const int rows = 7;
    const float rowH = 0.65f / rows;
    const int row = static_cast<int>((v - 0.35f) / rowH);
    const float size = 0.02f + 0.012f * static_cast<float>(row);
    const int perRow = 6 - row / 2;
    for (int k = 0; k < perRow; ++k) {
        const float cu = (static_cast<float>(k) + 0.5f + 0.25f * static_cast<float>(row % 2)) / static_cast<float>(perRow);
        const float cv = 0.35f + (static_cast<float>(row) + 0.45f) * rowH;
        if (std::fabs(u - cu) < size * 0.15f && v > cv && v < cv + rowH * 0.55f) field = {0.2f, 0.45f, 0.15f};
        if (inEllipse(u, v, cu, cv, size, size * 1.3f)) {
            const Rgb petals[3] = {{0.9f, 0.15f, 0.25f}, {0.98f, 0.8f, 0.2f}, {0.85f, 0.35f, 0.7f}};
            field = petals[(k + row) % 3];
        }
    }
    return field;
}

// A street with houses seen by the back camera, upright (portrait).
Rgb street(float u, float v, int, int) {
    if (v > 0.75f) return mix({0.45f, 0.45f, 0.48f}, {0.3f, 0.3f, 0.32f}, (v - 0.75f) / 0.25f);
    const float roofs[3] = {0.3f, 0.22f, 0.34f};
    const Rgb walls[3] = {{0.85f, 0.6f, 0.4f}, {0.6f, 0.75f, 0.85f}, {0.9f, 0.85f, 0.55f}};
    const int house = std::min(2, static_cast<int>(u * 3.0f));
    const float left = static_cast<float>(house) / 3.0f;
    const float local = (u - left) * 3.0f;
    const float roof = roofs[house] + std::fabs(local - 0.5f) * 0.2f;
    if (v < roof) return mix({0.5f, 0.7f, 0.95f}, {0.8f, 0.9f, 1.0f}, v / 0.4f);
    if (v < roof + 0.04f) return {0.55f, 0.2f, 0.15f};
    const bool window = (std::fmod(local * 3.0f, 1.0f) > 0.3f && std::fmod(local * 3.0f, 1.0f) < 0.7f) &&
                        std::fmod((v - roof) * 8.0f, 1.0f) > 0.35f && v < 0.7f;
    return window ? Rgb{0.2f, 0.3f, 0.45f} : walls[house];
}

// A smiling face seen by the front camera, upright (portrait).
Rgb face(float u, float v, int, int) {
    Rgb c = mix({0.55f, 0.8f, 0.75f}, {0.35f, 0.6f, 0.6f}, v);
    if (inEllipse(u, v, 0.5f, 0.3f, 0.33f, 0.22f)) c = {0.3f, 0.2f, 0.12f};
    if (inEllipse(u, v, 0.5f, 0.48f, 0.3f, 0.3f)) c = {0.96f, 0.8f, 0.66f};
    if (inEllipse(u, v, 0.38f, 0.42f, 0.04f, 0.035f) || inEllipse(u, v, 0.62f, 0.42f, 0.04f, 0.035f))
        c = {0.15f, 0.15f, 0.2f};
    if (inEllipse(u, v, 0.5f, 0.58f, 0.12f, 0.06f) && v > 0.58f) c = {0.8f, 0.3f, 0.3f};
    if (v > 0.8f) c = {0.9f, 0.45f, 0.3f};
    return c;
}

// The landscape sensor frame (width x height) of an upright scene of height x width.
Image sensorFrame(int width, int height, const Drawer& upright, bool front, unsigned seed) {
    const Image scene = paint(height, width, upright, 0.03f, seed);
    Image frame = Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Back: the app turns the frame a quarter clockwise; front: it turns it a quarter counter-clockwise
            // and mirrors it, which together is the diagonal mirror.
            const std::uint8_t* s = front ? scene.pixel(y, x) : scene.pixel(y, width - 1 - x);
            std::copy(s, s + 4, frame.pixel(x, y));
        }
    return frame;
}

bool write(const fs::path& file, const std::optional<std::vector<std::uint8_t>>& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!bytes) {
        std::fprintf(stderr, "photogen: cannot encode %s\n", file.c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
        std::fprintf(stderr, "photogen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: photogen --out DIR\n");
        return 2;
    }
    bool ok = true;
    ok &= write(out / "album" / "harbour.jpg", eng::codec::encodeJpeg(paint(1200, 900, harbour, 0.04f, 1), 88));
    ok &= write(out / "album" / "tulips.png", eng::codec::encodePng(paint(480, 640, tulips, 0.03f, 2)));
    ok &= write(out / "camera" / "back" / "street.png", eng::codec::encodePng(sensorFrame(176, 144, street, false, 3)));
    ok &= write(out / "camera" / "front" / "face.png", eng::codec::encodePng(sensorFrame(176, 144, face, true, 4)));
    return ok ? 0 : 1;
}
