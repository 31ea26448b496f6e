// The older loading forms of a picture record: the whole picture on the main thread at once, the
// coloured layer painted pixel by pixel from the progress bytes, and the one-frame-later routines.
#include <string>

#include "engine/core/log.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"

// Runs the load steps in order and gives up at once when the source picture fails to load, leaving
// isHaveLoaded and the sprites as they were. The results of the three later loads are not checked
// here. CreateSprite follows them so that the textures are in place, and isDrawOver is taken last,
// from the counts as the loads left them.
void PNGPacket::LoadPNG() {
    PngManager* store = PngManager::m_Instance();
    if (!store->LoadTruePNG(PNGID, 0)) return;
    store->LoadGaryPNG(PNGID);
    store->LoadMaskPNG(PNGID);
    store->LoadDrawOrder(PNGID, 0);
    CreateSprite();
    isHaveLoaded = true;
    isDrawOver = CheckOver();
}

// One texel per cell, with point filtering so that cell edges stay sharp when enlarged. Null when
// the texture can't be created; callers test this before they replace mask, so a failure keeps the
// earlier layer.
std::shared_ptr<eng::Texture2D> PNGPacket::NewOlderLayer(bool repeat) const {
    auto texture = eng::Texture2D::Create(PixelWidth, PixelHeight);
    if (!texture) return nullptr;
    texture->setFilterMode(eng::FilterMode::Point);
    texture->setWrapMode(repeat ? eng::WrapMode::Repeat : eng::WrapMode::Clamp);
    return texture;
}

bool PNGPacket::RestoreAndPaint(std::span<const std::uint8_t> bytes, eng::Texture2D& layer) {
    // The factors are widened before multiplying. A 4 by 3 picture has 12 cells and needs exactly
    // 13 bytes, the last being the milestone.
    const std::size_t cells = static_cast<std::size_t>(PixelWidth) * static_cast<std::size_t>(PixelHeight);
    // Bytes of another picture would be read past their end or leave cells unset.
    if (cells == 0 || SandUnitList.size() != static_cast<std::size_t>(PixelHeight) || bytes.size() != cells + 1 ||
        layer.width() != PixelWidth || layer.height() != PixelHeight) {
        eng::Log::warning("picture " + std::to_string(PNGID) + ": " + std::to_string(bytes.size()) +
                          " progress bytes do not fit the picture; nothing restored");
        return false;
    }
    // Both levels of count are rebuilt from zero by the loop; without this reset a second restore
    // would count correct cells twice.
    CompleteCount = 0;
    for (auto& [key, colour] : DudiRuzColorList)
        colour.completeCount = 0;
    for (int y = 0; y < PixelHeight; ++y) {
        for (int x = 0; x < PixelWidth; ++x) {
            SandUnit& cell = SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // Bytes run row by row from the bottom: at width 4, cell x 1 of row 2 reads byte 9.
            const int b = bytes[static_cast<std::size_t>(x + y * PixelWidth)];
            // An inactive cell ignores its byte and gets the initial colour.
            if (!cell.isActive || b == 0) {
                if (cell.isActive) cell.curColorIndex = 0;
                layer.SetPixel(x, y, initColor);
                continue;
            }
            cell.curColorIndex = b;
            auto own = DudiRuzColorList.find(cell.flagCode);
            // The byte is a colour number while flagCode is a palette key, so the cell's own
            // colour is looked up first and its number compared. If that number is 3, byte 3
            // counts as correct and paints the true colour; byte 5 paints the wrong colour of
            // number 5.
            if (own != DudiRuzColorList.end() && own->second.index == b) {
                cell.isFinish = true;
                ++CompleteCount;
                ++own->second.completeCount;
                layer.SetPixel(x, y, own->second.color);
                continue;
            }
            cell.isFinish = false;
            if (const DudiRuzColor* put = GetColorByIndex(b)) {
                layer.SetPixel(x, y, put->wrongColor);
            } else {
                eng::Log::warning("picture " + std::to_string(PNGID) + ": cell " + std::to_string(x) + "," +
                                  std::to_string(y) + " holds " + std::to_string(b) + ", no colour of the palette");
            }
        }
    }
    firstFinishFlag = bytes[cells];
    layer.Apply();
    isDrawOver = CheckOver();
    return true;
}

bool PNGPacket::DeserializeMask(std::span<const std::uint8_t> bytes) {
    auto layer = NewOlderLayer(false);
    if (!layer) return false;
    mask = layer;
    // The sprite went with the replaced layer, so it is dropped and stays null until built again.
    maskSprite.reset();
    return RestoreAndPaint(bytes, *layer);
}

// Works from curColorIndex alone, so it needs no progress bytes and leaves the milestone and
// isDrawOver untouched.
void PNGPacket::ParseMaskPNG() {
    auto layer = NewOlderLayer(true);
    if (!layer) return;
    mask = layer;
    maskSprite.reset();
    CompleteCount = 0;
    // Bounded by the grid as well as the picture size, so an empty grid paints nothing.
    for (int y = 0; y < PixelHeight && static_cast<std::size_t>(y) < SandUnitList.size(); ++y) {
        const auto& row = SandUnitList[static_cast<std::size_t>(y)];
        for (int x = 0; x < PixelWidth && static_cast<std::size_t>(x) < row.size(); ++x) {
            SandUnit& cell = SandUnitList[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            eng::Color pixel = initColor;
            if (cell.isActive && cell.curColorIndex != 0) {
                auto own = DudiRuzColorList.find(cell.flagCode);
                if (own != DudiRuzColorList.end() && own->second.index == cell.curColorIndex) {
                    cell.isFinish = true;
                    ++CompleteCount;
                    pixel = own->second.color;
                } else {
                    cell.isFinish = false;
                    if (const DudiRuzColor* put = GetColorByIndex(cell.curColorIndex)) {
                        pixel = put->wrongColor;
                    } else {
                        eng::Log::warning("picture " + std::to_string(PNGID) + ": cell " + std::to_string(x) + "," +
                                          std::to_string(y) + " holds " + std::to_string(cell.curColorIndex) +
                                          ", no colour of the palette");
                    }
                }
            }
            layer->SetPixel(x, y, pixel);
        }
    }
    layer->Apply();
}

// The bytes are taken by value because the routine outlives the call that starts it; a span could
// dangle across the wait. The weak pointer lets the record be released meanwhile, and locking it
// afterwards keeps the record alive until the restore ends.
eng::Routine PNGPacket::CorDeserializeMask(std::weak_ptr<PNGPacket> packet, std::vector<std::uint8_t> bytes) {
    co_await eng::NextFrame{};
    auto p = packet.lock();
    if (!p) co_return;
    if (!p->mask) {
        eng::Log::warning("picture " + std::to_string(p->PNGID) + ": no coloured layer to restore into");
        co_return;
    }
    p->RestoreAndPaint(bytes, *p->mask);
}

eng::Routine PNGPacket::CorParseTrueColorPNG(std::weak_ptr<PNGPacket> packet) {
    co_await eng::NextFrame{};
    auto p = packet.lock();
    if (!p) co_return;
    p->ParseTrueColorPNG();
    // Set whatever the parse returns, so it tells that the parse has run, not that it succeeded.
    p->ParseTrueFlag = true;
}
