#pragma once
// The voxel model game: the model records and the finished-model list, the cube build of a model, the
// pools of cubes and looks, and the model progress files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/frame/BaseManager.h"
#include "game/model3d/ModelPacket.h"

class DudiRuz3DManager : public BaseManager<DudiRuz3DManager> {
public:
    DudiRuz3DManager() = default;
    // Loads the model game's bundles (cube template, materials, number textures), finds "Root3D" and its
    // children, and builds the catalogue.
    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override { (void)SecTime; }

    // ---- catalogue
    // One record per model id 1..Global::totalModelCount, with the background colour of "modelbg".
    void BuildCatalogue();
    // Unlocks display indexes 1..81 and marks the models of the finished list.
    void UnlockCatalogue();
    // Null for an id without a record.
    ModelPacket* GetModelPacket(int id);
    // The record of the model at display index `index` through table "modelindex"; null when the row is
    // missing or names no model.
    ModelPacket* GetModelByIndex(int index);
    int GetUnlockCount() const { return unlockCount; }

    // The finished-model list as the player file stores it ("fl"): each id in decimal and "|".
    std::string SerializeFinishList() const;
    // Appends the ids of the text (the list is not cleared first); a piece that is not an id is skipped
    // with a log line, and the result is then false.
    bool DeSerializeFinishList(const std::string& text);

    // ---- cube building
    // The bytes of the model's file (bundle "single/model/" + id, asset id); empty when missing.
    std::vector<std::uint8_t> LoadVoxel(int id);
    // Imports the bytes into a new show model of record id. False (one log line, the record unchanged)
    // when the reader refuses them or the model is outside the limits.
    bool LoadVoxelFile(int id, std::span<const std::uint8_t> bytes);
    // Starts the break-up of record id's show model on the routine runner; onEnd(true) once it has ended,
    // onEnd(false) at once when the record has no show model to break up.
    void BeginBreakUp(int id, std::function<void(bool)> onEnd);
    // Builds the cubes of model id for play from its broken-up show model.
    void ParseMeshToCube(int id);
    void CreateCube(const DudiRuz3DShowModel& model);
    void _CreateCube1(int faceType, const eng::Vec3& begin, const eng::Vec3& end, const eng::Vec3& diagonal,
                      const eng::Vec3& normal, const eng::Color& colour);
    void _CreateObj(const eng::Vec3& pos, const eng::Color& colour);

    std::shared_ptr<DudiRuz3DUnit> PopSandUnit();
    void PushSandUnit(std::shared_ptr<DudiRuz3DUnit> unit);
    std::shared_ptr<eng::Material> PopMaterial();
    void PushMaterial(std::shared_ptr<eng::Material> material);
    std::shared_ptr<eng::Material> GetRightMaterial(int colorIndex);
    std::shared_ptr<eng::Material> GetGrayMaterial(int colorIndex);
    // The look of chosen number colorIndex on the cube of key gridIndex (its right number picks the texture).
    std::shared_ptr<eng::Material> GetErrorMaterial(int colorIndex, int gridIndex);
    std::shared_ptr<eng::Texture> GetTexture(int colorIndex) const;
    // End of play: cubes and looks back to their pools; the record's progress maps stay.
    void Clear();

    // ---- progress files
    std::filesystem::path ModelFolder(int id) const;
    // Writes from the live maps of the open model (the save thread writes from a copy, below).
    void SerializeColor();
    void SerializeOrder();
    // Written once: nothing when the file exists and reads back; a damaged one is rewritten.
    void SerializeGMTOVM();
    void SerializeColorList();
    void DeSerializeColor(int id);
    void DeSerializeGMTOVM(int id);
    void DeSerializeColorList(int id);
    void DeSerializeOrder(int id);
    void ParseShowStepInfo(int id);
    // Copies the open model's painted-colour map, paint order and id, and hands the write of
    // "drawColor.txt" and "order.txt" from that copy to the save thread.
    void ForceSaveData();
    // ForceSaveData when more than `count` useful taps were made since the last save.
    void _AutoSaveDataCheck(int count);

    static bool WriteColorFile(const std::filesystem::path& folder, const CubeDataMap& map);
    static bool WriteOrderFile(const std::filesystem::path& folder, const std::vector<std::uint16_t>& order);

    // ---- catalogue state
    std::map<int, ModelPacket> modelPacketList;
    std::vector<int> finishList;
    int unlockCount = 0;

    // ---- play state
    bool isGaming = false;
    bool isPaintTips = false;
    int CurModeId = 0;
    ModelPacket* CurModelPacket = nullptr;
    std::vector<std::uint16_t> orderList;
    int tapCountSinceSave = 0;

    // ---- build constants and scene objects
    static constexpr int defaultSize = 40;
    static constexpr int defaultMutiSize = defaultSize * defaultSize;
    static constexpr float gridSize = 1.0f;
    static constexpr float halfGridSize = 0.5f;
    static constexpr int TextureCount = 20;
    eng::Vec3 originalPos{-20.0f, -20.0f, -20.0f};
    eng::Ref<eng::GameObject> Root3D;
    eng::Ref<eng::GameObject> Root;
    eng::Ref<eng::GameObject> magicVoxelProxy;
    std::shared_ptr<eng::GameObject> cubeTemplate;
    std::shared_ptr<eng::Material> materialModel;
    std::shared_ptr<eng::Material> showModeMaterial;
    std::vector<std::shared_ptr<eng::Texture>> textureList;
    std::stack<std::shared_ptr<DudiRuz3DUnit>> cubeStack;
    std::stack<std::shared_ptr<eng::Material>> MaterialStack;
    std::map<int, std::shared_ptr<eng::Material>> rightColorMaterial;
    std::map<int, std::shared_ptr<eng::Material>> grayColorMaterial;
    std::map<int, std::map<int, std::shared_ptr<eng::Material>>> errorColorMaterial;

    // The played model's maps: the record's own, so that changes land in the record.
    std::map<std::uint16_t, std::shared_ptr<DudiRuz3DUnit>>* cubeList = nullptr;
    CubeDataMap* cubeDataList = nullptr;
    ColorTable* colorList = nullptr;
    std::map<int, int>* colorMap = nullptr;
    CubeFaceMap* gameModeToVoxModeList = nullptr;
    bool isHaveLoadCubeDataList = false;
    bool isHaveLoadGMTOVM = false;
    bool isHaveLoadColorList = false;
    std::uint16_t index1 = 0;

private:
    void LoadBuildAssets();
    void RefuseModel(int id, const std::string& why) const;
};
