#pragma once

#include <optional>
#include <string>

#include "tools/art/rgba_image.h"
#include "tools/bundler/issues.h"

namespace bundler {

// Limits the game relies on: square pictures, one pixel per cell, cell numbers of two digits at most.
constexpr int kPictureMinSide = 16;
constexpr int kPictureMaxSide = 100;
constexpr int kPictureMaxColours = 99;

// One pixel picture as authored in a .pic text file:
//
//   # a comment line (header only)
//   id 1101
//   kind 1
//   colour k #2b2b3a
//   colour o #f2a35e
//   grid
//   ..kkoo..        one line per pixel row, top row first; '.' is a transparent cell
//
struct Picture {
    std::string file;
    int id = 0;
    int kind = 0;
    int idLine = 0;
    int colours = 0;
    art::RgbaImage image;
};

// Parses and checks one picture; faults go to issues and give no picture.
std::optional<Picture> parsePicture(const std::string& file, const std::string& text, Issues& issues);

}  // namespace bundler
