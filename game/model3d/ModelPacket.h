#pragma once
// The record of one voxel model for the whole run: background colour, the cubes while it is played, its
// progress maps (absent until read or first built), its show model, counters and flags.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "game/model3d/DudiRuz3DColorUnit.h"
#include "game/model3d/DudiRuz3DShowModel.h"
#include "game/model3d/DudiRuz3DUnit.h"

class unitItem3D;

// Cube key -> colour number put on the cube ("drawColor.txt").
using CubeDataMap = std::map<std::uint16_t, std::uint16_t>;
// Cube key -> 4 x unit face number of each face of the cube ("gmtvm.txt").
using CubeFaceMap = std::map<std::uint16_t, std::vector<std::uint16_t>>;
// Colour number -> colour unit ("colorList.txt").
using ColorTable = std::map<int, DudiRuz3DColorUnit>;

class ModelPacket {
public:
    ModelPacket(int _id, const eng::Color& bg);

    void AddCompleteCount(int colorIndex);
    // Recounts the right cubes from the cubes' finished flags.
    void ComputeComplete();
    bool CheckOver();
    bool CheckColorIsFinish(int colorIndex) const;
    eng::Color GetTrueColorByIndex(int index) const;
    bool CheckTrueColorIsHighLight(int index) const;
    int GetColorCount() const { return colorList ? static_cast<int>(colorList->size()) : 0; }
    bool CheckIsCouldParseInfoToUI() const {
        return isHaveLoadCubeDataList && isHaveLoadGMTOVM && isHaveLoadColorList;
    }
    // Gives every painted face of the show model the true colour of the number put on its cube, from the
    // painted-colour map, the cube-to-face map and the colour table; nothing without them.
    void PaintShowModel();
    void ShowUIModel();
    void HideUIModel();
    // Puts a thumbnail on the thumbnail image of each tile that exists.
    void ParseModelToUI(const std::shared_ptr<eng::Texture>& texture);
    // Marks the model loaded; each tile shows it and its row files it with one use (row tile first).
    void SetLoaded();
    // Each tile shows or hides its finish icon by isDrawOver (row tile first).
    void SetFinish();
    // Gives back what loading made: the three maps, the show model, the thumbnail and the flags; the
    // tiles go back to their empty look.
    void RealeasePNG();

    eng::Color BgColor;
    int id = 0;
    std::map<std::uint16_t, std::shared_ptr<DudiRuz3DUnit>> cubeList;
    std::optional<CubeDataMap> cubeDataList;
    std::optional<ColorTable> colorList;
    std::map<int, int> colorMap;
    std::optional<CubeFaceMap> gameModeToVoxModeList;
    std::shared_ptr<DudiRuz3DShowModel> showModel;
    int CompleteCount = 0;
    bool isLoaded = false;
    bool isUnlock = false;
    int useCount = 0;
    std::shared_ptr<eng::Texture> uiTexture;
    // The tiles of the model on the 3D row and on the 3D page; empty until made.
    eng::Ref<unitItem3D> item;
    eng::Ref<unitItem3D> bigPageitem;
    bool isDrawOver = false;
    bool isHaveLoadCubeDataList = false;
    bool isHaveLoadGMTOVM = false;
    bool isHaveLoadColorList = false;

private:
    const DudiRuz3DColorUnit* unit(int colorIndex) const;
};
