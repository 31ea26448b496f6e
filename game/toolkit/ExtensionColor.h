#pragma once
// Colour functions of Extension: the colour key that names a palette colour in pictures and models, the
// 12-bit bins of the colour reduction, distances, grey values, and the picture operations of the photo
// import on a picture array (element x + y * width, row 0 at the bottom).
//
// Every product is taken in single precision and truncated toward zero exactly as written here: keys are
// stored in files, so keys made at different times must agree bit for bit.
#include <memory>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace Extension {

// One pixel of the step limit: its place in the picture array and its sort key.
struct StepLimitUnit {
    int index = 0;
    int colorBitCode = 0;
};

// int(r * 255) + int(g * 255000) + int(b * 255000000); alpha takes no part.
int GetColorFlagCode(const eng::Color& color);
// 4 bits per channel: red's upper bits in bits 0-3, green's in 4-7, blue's in 8-11.
int GetColorFlagCodeByHighBit(const eng::Color& color);
// The lowest 8-bit level of each channel's bin, alpha 1.
eng::Color GetColorByHiBitFlagCode(int code);
int GetColorBitCode(const eng::Color& color);
// Squared distance of r, g, b (formed in double precision); alpha ignored.
float GetColorDisBetween(const eng::Color& col1, const eng::Color& col2);
bool CheckColorIsHighLight(const eng::Color& col);
eng::Color StandardGrayColor(const eng::Color& color);
// Not clamped: the result can leave 0..1.
eng::Color StandardAddtionalGrayColor(const eng::Color& color, float AddtionValue);
eng::Color CreateColorByInt(int r, int g, int b);
eng::Color CreateColorByFloat(float r, float g, float b);
eng::Color ParseToPercentColor(const eng::Vec3& vec);
eng::Color ParseToColor(const eng::Vec3& vec);
eng::Vec3 ToVector3(const eng::Color& color);

// Picture operations. An array that does not hold width x height colours, an empty palette or a count
// below 1 is refused with a log line and the picture is left as it was.
void PictureQuicklyPixelate(std::span<eng::Color> cols, int width, int height, int pixelateLevel);
void PictureColorPopularLimit(std::span<eng::Color> cols, int maxColorTypeNum);
void PictureDealByColorPalette(std::span<eng::Color> cols, std::span<const eng::Color> paletteCols);
void PictureQuicklyPixelateWithColorLimit(std::span<eng::Color> cols, int width, int height, int pixelateLevel,
                                          int maxColorNum);
// The two halves of PictureColorPopularLimit, for a caller that keeps only some of the pixels: the palette it
// limits to (empty when refused), and for each colour the index of the palette colour that
// PictureDealByColorPalette gives it (empty when refused).
std::vector<eng::Color> PicturePopularPalette(std::span<const eng::Color> cols, int maxColorTypeNum);
std::vector<std::uint32_t> PictureNearestPaletteIndices(std::span<const eng::Color> cols,
                                                        std::span<const eng::Color> paletteCols);
// The AimWidth x AimHeight picture array of PictureScaleToTexture2D; empty when refused.
std::vector<eng::Color> PictureScale(std::span<const eng::Color> cols, int width, int height, int AimWidth,
                                     int AimHeight);
// A new AimWidth x AimHeight texture sampled by nearest lower pixel, corner to corner; null when refused.
std::shared_ptr<eng::Texture2D> PictureScaleToTexture2D(std::span<const eng::Color> cols, int width, int height,
                                                        int AimWidth, int AimHeight);
// The source row or column that target row or column `target` of `targetSize` samples in that scaling.
int PictureScaleSourceIndex(int target, int targetSize, int sourceSize);
// The picture turned by a quarter (width and height swap), optionally mirrored; every pixel opaque.
std::vector<eng::Color> PictureRotate90(std::span<const eng::Color> cols, int width, int height, bool isClockWise,
                                        bool isLeftRightChange);
void PictureColorGray(std::span<eng::Color> cols);
void PictureColorQuicklyLimit(std::span<eng::Color> cols, int ColorLimitLevel);
void PictureColorStepLimit(std::span<eng::Color> cols, int ColorGradationLevel, int maxColorTypeNum);
// Distinct colour keys; logs the number of pixels.
int GetPictureColorNum(std::span<const eng::Color> cols);

}  // namespace Extension
