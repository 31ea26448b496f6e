/*
 * Reads a picture in two stages: header lines up to "grid" fill the id, the kind and a palette,
 * then the rows below are checked for shape and painted one pixel per cell through that palette.
 * Header faults and unknown cells are noted and reading goes on, while a missing grid or a wrong
 * shape ends the parse at once, because painting relies on a square of known side. Painting also
 * marks the colours it meets, which is how unused ones are found afterwards.
 */
#include "tools/bundler/picture.h"

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "tools/bundler/text_util.h"

namespace bundler {
namespace {

// Accepts only '#' and six hex digits of either case. Each pair of digits makes one channel: "f2"
// is 15 * 16 + 2 = 242.
std::optional<std::array<uint8_t, 3>> parseHexColour(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    std::array<uint8_t, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (int j = 0; j < 2; ++j) {
            char c = s[1 + i * 2 + j];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        rgb[i] = static_cast<uint8_t>(v);
    }
    return rgb;
}

// Keeps the header line of the colour, so that an unused one can be reported where it was defined.
struct PaletteEntry {
    std::array<uint8_t, 3> rgb;
    int line;
    bool used = false;
};

}  // namespace

std::optional<Picture> parsePicture(const std::string& file, const std::string& text, Issues& issues) {
    std::vector<std::string> lines = splitLines(text);
    // The list may already hold faults of other pictures, so success is judged by whether it grew
    // past this count, not by whether it is empty.
    size_t before = issues.list().size();
    auto fail = [&](int line, const std::string& message) { issues.add(file, line, message); };

    Picture pic;
    pic.file = file;
    bool haveId = false, haveKind = false;
    int gridLine = 0;
    std::map<char, PaletteEntry> palette;
    // The palette in reverse, kept in step with it so that two characters cannot stand for the
    // same colour.
    std::map<std::array<uint8_t, 3>, char> byColour;

    size_t i = 0;
    for (; i < lines.size(); ++i) {
        int ln = static_cast<int>(i) + 1;
        std::string line = trim(lines[i]);
        // '#' starts a comment only up to the grid line. Below it the character is an ordinary
        // cell, and as no colour may be named '#', it is reported there as having no colour.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "grid") {
            gridLine = ln;
            // The break skips the loop's own increment, so the step past the grid line is made
            // here; i is then the index of the first row.
            ++i;
            break;
        }
        std::vector<std::string> args;
        for (std::string a; in >> a;)
            args.push_back(a);
        if (key == "id" || key == "kind") {
            std::optional<int> v = args.size() == 1 ? parseInt(args[0]) : std::nullopt;
            if (!v || *v < 0) {
                fail(ln, key + " needs one non-negative integer");
                continue;
            }
            if (key == "id") {
                pic.id = *v;
                pic.idLine = ln;
                haveId = true;
            } else {
                pic.kind = *v;
                haveKind = true;
            }
        } else if (key == "colour") {
            if (args.size() != 2 || args[0].size() != 1) {
                fail(ln, "colour needs a character and #RRGGBB");
                continue;
            }
            char c = args[0][0];
            auto rgb = parseHexColour(args[1]);
            if (!rgb) {
                fail(ln, "'" + args[1] + "' is not a #RRGGBB colour");
                continue;
            }
            if (c == '.' || c == '#') {
                fail(ln, std::string("'") + c + "' cannot name a colour ('.' is transparent)");
                continue;
            }
            // A rejected definition leaves the first one in force, so cells using the character
            // still find a colour.
            if (palette.count(c)) {
                fail(ln, std::string("colour '") + c + "' is defined twice");
                continue;
            }
            if (byColour.count(*rgb)) {
                fail(ln, args[1] + " is already colour '" + byColour[*rgb] + "'");
                continue;
            }
            palette[c] = PaletteEntry{*rgb, ln};
            byColour[*rgb] = c;
        } else {
            fail(ln, "unknown header line '" + key + "'");
        }
    }
    if (!haveId) fail(0, "no id line");
    if (!haveKind) fail(0, "no kind line");
    if (gridLine == 0) {
        fail(0, "no grid line");
        return std::nullopt;
    }

    std::vector<std::string> rows;
    size_t end = lines.size();
    // Blank lines after the last row are dropped, but the rows are not trimmed: a space at the end
    // of a row counts as a cell and makes it too wide.
    while (end > i && trim(lines[end - 1]).empty())
        --end;
    for (size_t r = i; r < end; ++r)
        rows.push_back(lines[r]);
    int side = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    if (rows.empty()) {
        fail(gridLine, "the grid has no rows");
        return std::nullopt;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (static_cast<int>(rows[r].size()) != side) {
            fail(gridLine + 1 + static_cast<int>(r),
                 "row is " + std::to_string(rows[r].size()) + " cells wide, the first row " + std::to_string(side));
            return std::nullopt;
        }
    }
    if (static_cast<int>(rows.size()) != side) {
        fail(gridLine,
             "picture is " + std::to_string(side) + " x " + std::to_string(rows.size()) + " cells; it must be square");
        return std::nullopt;
    }
    // Checked before the image is created, so its size stays within the limits.
    if (side < kPictureMinSide || side > kPictureMaxSide) {
        fail(gridLine, "picture is " + std::to_string(side) + " x " + std::to_string(side) + " cells; the limits are " +
                           std::to_string(kPictureMinSide) + " to " + std::to_string(kPictureMaxSide));
        return std::nullopt;
    }

    pic.image = art::RgbaImage(side, side);
    int opaque = 0;
    std::set<char> reported;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            char c = rows[y][x];
            if (c == '.') continue;
            auto it = palette.find(c);
            if (it == palette.end()) {
                // Each unknown character is reported once, at its first cell from the top left, so
                // one missing colour line does not give a fault per cell.
                if (!reported.insert(c).second) continue;
                fail(gridLine + 1 + y,
                     std::string("cell character '") + c + "' at column " + std::to_string(x + 1) + " has no colour");
                continue;
            }
            it->second.used = true;
            uint8_t* p = pic.image.at(x, y);
            p[0] = it->second.rgb[0];
            p[1] = it->second.rgb[1];
            p[2] = it->second.rgb[2];
            p[3] = 255;
            ++opaque;
        }
    }
    // Only colours that some cell used are counted, so the limit below is about the picture and
    // not about the length of its palette.
    for (const auto& [c, entry] : palette) {
        if (!entry.used)
            fail(entry.line, std::string("colour '") + c + "' is never used");
        else
            ++pic.colours;
    }
    if (pic.colours > kPictureMaxColours)
        fail(gridLine, std::to_string(pic.colours) + " colours; at most " + std::to_string(kPictureMaxColours));
    if (opaque == 0) fail(gridLine, "the picture has no opaque cell");
    if (issues.list().size() != before) return std::nullopt;
    return pic;
}

}  // namespace bundler
