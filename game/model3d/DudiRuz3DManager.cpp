/*
 * Turns voxel models into paint-by-number puzzles built of pooled unit cubes and keeps the
 * progress of each model in its own folder. LoadVoxelFile makes a model's mesh, and
 * ParseMeshToCube reads that mesh back face by face into cubes, colour numbers and a cube-to-face
 * map. The build, the materials and the saves share working pointers into the current model's
 * packet, while CurModeId picks the folder that saves go to. DeSerializeColor has to run before
 * ParseMeshToCube for stored paint to show, and RestoreProgress after it, since it checks the
 * files against the built cubes. Cubes and materials go back to stacks for reuse instead of being
 * destroyed.
 */
#include "game/model3d/DudiRuz3DManager.h"

#include <charconv>
#include <cmath>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/files.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/Global.h"
#include "game/model3d/ModelFiles.h"
#include "game/model3d/VoxelImporter.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/ExtensionColor.h"

namespace fs = std::filesystem;

namespace {

// The whole text must be one number in int range: "12" gives 12 and "-5" gives -5, while "12a", "
// 12", "+12" and an empty text give none, because from_chars skips no spaces and takes no plus
// sign.
std::optional<int> parseInt(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Writes through `tempName` in the same folder and one rename over `finalName`.
bool replaceAtomically(const fs::path& folder, const char* tempName, const char* finalName,
                       const std::vector<std::uint8_t>& bytes) {
    // The new folder's entry is synced too: the finished list may name the model before the next sync.
    if (!eng::Files::createDirectoriesDurable(folder)) {
        eng::Log::error("model folder " + folder.string() + " cannot be made");
        return false;
    }
    const fs::path tmp = folder / tempName;
    if (!eng::Files::writeBytes(tmp, bytes) || !eng::Files::replaceFile(tmp, folder / finalName)) {
        eng::Log::error("model file " + (folder / finalName).string() + " not written");
        // A failed save takes its temporary away with it, so that half-written bytes do not stay
        // beside the real file.
        eng::Files::removeFile(tmp);
        return false;
    }
    return true;
}

// Far above what a model of 40 cells a side writes: a bigger file is not read at all.
constexpr std::uint64_t kMaxProgressFile = 8u << 20;

// A file's bytes; none when it is missing, cannot be read or is too big to be a progress file (empty
// bytes then, so that the caller refuses it like any other damaged file).
std::optional<std::vector<std::uint8_t>> readModelFile(const fs::path& path) {
    // A folder in its place would make every save of the file fail.
    PlayerData::SetAsideIfNoFile(path.string());
    if (!eng::Files::isFile(path)) return std::nullopt;
    // A size that cannot be had counts as 0, so such a file still goes on to the read below, which
    // reports its own failure.
    if (eng::Files::fileSize(path).value_or(0) > kMaxProgressFile) {
        eng::Log::warning("model file " + path.string() + " is too big to be progress; refused unread");
        return std::vector<std::uint8_t>{};
    }
    auto bytes = eng::Files::readBytes(path);
    if (!bytes) eng::Log::warning("model file " + path.string() + " cannot be read; taken as absent");
    return bytes;
}

// A fixed file ("gmtvm.txt", "colorList.txt") is kept when it reads back as what the model gives;
// one that does not (damaged, another model's) is set aside, so that it can be written anew.
bool fixedFileFits(const fs::path& path, const std::function<bool(std::span<const std::uint8_t>)>& fits) {
    // False means that the caller should write the file, whether it was absent, unreadable or just
    // set aside. A file refused for its size arrives here as empty bytes and goes through the same
    // check as the others.
    auto old = readModelFile(path);
    if (!old) return false;
    if (fits(*old)) return true;
    eng::Log::warning(path.string() + " does not fit its model; written again");
    PlayerData::SetAsideDamagedFile(path.string());
    return false;
}

// Compares what identifies a colour unit: its number, its flag code and the cubes that carry it.
// The colours held in the units are not compared, so a table fresh from the decoder can be checked
// without LoadColor.
bool sameTable(const ColorTable& a, const ColorTable& b) {
    if (a.size() != b.size()) return false;
    // The equal sizes checked above let ib follow ia without an end test of its own.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || ia->second.mColorIndex != ib->second.mColorIndex ||
            ia->second.mColorFlagCode != ib->second.mColorFlagCode ||
            ia->second.mContainCubeList != ib->second.mContainCubeList)
            return false;
    return true;
}

}  // namespace

// The order matters: leftovers are swept before anything can save, and the assets are loaded
// before a model can be built. A missing camera or asset is logged and start-up goes on, so the
// result is true in those cases too.
bool DudiRuz3DManager::Init(const ObjectList& pParas) {
    // The id only adds the last path component, so the parent of any model's folder is the folder
    // that holds them all.
    eng::Files::removeTemporariesBelow(ModelFolder(0).parent_path());  // what killed saves left
    LoadBuildAssets();
    cameraMoveTBV = clTimerBetweenValue(0.5f, -60.0f, -30.0f);
    InitInput();
    if (eng::GameObject* cam = eng::World::current().findByName("modelCamera")) {
        mainCamera = cam->GetComponent<eng::Camera>();
        UpdateCameraPos(cam->transform()->localPosition());
    } else {
        eng::Log::error("the main scene has no modelCamera");
    }
    CloseControl();
    CloseScene();
    BuildCatalogue();
    if (Root3D) Root3D->SetActive(true);
    // Marks packets that BuildCatalogue has just made, and reads finishList as it stands now; run
    // earlier it would find no packets to mark.
    UnlockCatalogue();
    LerpForEndRotateX = clTimerBetweenValue(0.7f, 0.0f, 1.0f);
    LerpForEndRotateY = clTimerBetweenValue(0.7f, 0.0f, 1.0f);
    EndCameraMovePos = false;
    lerpForHideUI = clTimerBetweenValue(0.3f, 1.0f, 0.0f);
    lerpForShowShare = clTimerBetweenValue(0.3f, 0.0f, 1.0f);
    lerpForBackNormal = clTimerBetweenValue(0.3f, 0.0f, 1.0f);
    BaseManager<DudiRuz3DManager>::Init(pParas);
    return true;
}

// Finds the scene nodes and loads the shared cube, materials and number textures. What is missing
// is logged and left null: PopSandUnit and PopMaterial have a substitute for a missing template or
// material, and GetTexture then hands out null.
void DudiRuz3DManager::LoadBuildAssets() {
    eng::World& world = eng::World::current();
    Root3D = world.findByName("Root3D");
    if (Root3D) {
        eng::Transform* t = Root3D->transform();
        t->setLocalPosition({0, 0, 0});
        t->setLocalRotation(eng::Quat::identity());
        t->setLocalScale({1, 1, 1});
        Root = Root3D->FindChild("CubeRoot");
        magicVoxelProxy = Root3D->FindChild("magicVoxelProxy");
    }
    if (!Root || !magicVoxelProxy) eng::Log::error("the main scene has no Root3D with CubeRoot and magicVoxelProxy");
    if (magicVoxelProxy) magicVoxelProxy->SetActive(true);

    ABManagerDepend* ab = ABManagerDepend::m_Instance();
    const std::string prefab = ab->LoadAssetBundle("prefab/cube", false, true);
    cubeTemplate = ab->GetResource<eng::GameObject>(prefab, "cube");
    const std::string cube = ab->LoadAssetBundle("material/cube", false, true);
    materialModel = ab->GetResource<eng::Material>(cube, "cube");
    const std::string uicube = ab->LoadAssetBundle("material/uicube", false, true);
    showModeMaterial = ab->GetResource<eng::Material>(uicube, "uicube");
    if (!cubeTemplate || !materialModel || !showModeMaterial)
        eng::Log::error("the cube template or the cube materials are not in the bundles");
    // The slot is the number itself, from 0 to TextureCount inclusive, hence the extra element. A
    // texture that fails to load leaves a null in its slot, so the numbers after it keep their
    // places.
    textureList.assign(TextureCount + 1, nullptr);
    for (int n = 0; n <= TextureCount; ++n) {
        const std::string key = ab->LoadAssetBundle("texture3d/" + std::to_string(n), false, true);
        textureList[static_cast<std::size_t>(n)] = ab->GetResource<eng::Texture>(key, std::to_string(n));
        if (!textureList[static_cast<std::size_t>(n)]) eng::Log::error("number texture " + std::to_string(n) + " not found");
    }
}

// ---- catalogue

void DudiRuz3DManager::BuildCatalogue() {
    LocalizationManager* loc = LocalizationManager::m_Instance();
    const int total = Global::m_Instance()->totalModelCount;
    for (int id = 1; id <= total; ++id) {
        const std::string row = std::to_string(id);
        // White stands in channel by channel: cells "12", "x" and "30" give the colour 12, 255, 30
        // and one warning.
        int rgb[3] = {255, 255, 255};
        for (int c = 0; c < 3; ++c) {
            const std::string cell = loc->GetDataByDictionary("modelbg", row, c + 1);
            if (auto v = parseInt(cell))
                rgb[c] = *v;
            else
                eng::Log::warning("modelbg row " + row + " column " + std::to_string(c + 1) + " is not a number");
        }
        modelPacketList.insert_or_assign(id, ModelPacket(id, Extension::CreateColorByInt(rgb[0], rgb[1], rgb[2])));
    }
}

// The two loops count differently. Unlocking goes by display index, which the modelindex table
// turns into a model id, while finishList already holds model ids. An index or id without a packet
// is passed over.
void DudiRuz3DManager::UnlockCatalogue() {
    unlockCount = 81;
    for (int index = 1; index <= unlockCount; ++index)
        if (ModelPacket* p = GetModelByIndex(index)) p->isUnlock = true;
    for (int id : finishList)
        if (ModelPacket* p = GetModelPacket(id)) p->isDrawOver = true;
}

ModelPacket* DudiRuz3DManager::GetModelPacket(int id) {
    auto it = modelPacketList.find(id);
    return it == modelPacketList.end() ? nullptr : &it->second;
}

// Display index and model id are different numbers, and a packet is stored under its id. Null
// comes back both when the table has no number for the index and when it names a model without a
// packet.
ModelPacket* DudiRuz3DManager::GetModelByIndex(int index) {
    const std::string cell = LocalizationManager::m_Instance()->GetDataByDictionary("modelindex", std::to_string(index), 1);
    const std::optional<int> id = parseInt(cell);
    if (!id) {
        eng::Log::warning("modelindex has no model for display index " + std::to_string(index));
        return nullptr;
    }
    return GetModelPacket(*id);
}

// Each id is followed by a bar, the last one too: 3 and 17 give "3|17|", and an empty list gives
// an empty text.
std::string DudiRuz3DManager::SerializeFinishList() const {
    std::string out;
    for (int id : finishList) out += std::to_string(id) + "|";
    return out;
}

// Adds to finishList without emptying it first, so a second call on the same text would list the
// ids twice. A bad piece is skipped and the rest still read; false tells the caller that something
// was dropped.
bool DudiRuz3DManager::DeSerializeFinishList(const std::string& text) {
    bool clean = true;
    for (const std::string& piece : TextTool::TableReader::Split(text, "|")) {
        if (std::optional<int> id = parseInt(piece)) {
            finishList.push_back(*id);
        } else {
            eng::Log::warning("finished-model list: \"" + piece + "\" is not a model id; skipped");
            clean = false;
        }
    }
    return clean;
}

// ---- cube building

void DudiRuz3DManager::RefuseModel(int id, const std::string& why) const {
    eng::Log::error("model " + std::to_string(id) + " is broken (" + why + "); skipped");
}

std::vector<std::uint8_t> DudiRuz3DManager::LoadVoxel(int id) {
    ABManagerDepend* ab = ABManagerDepend::m_Instance();
    const std::string key = ab->LoadAssetBundle("model/" + std::to_string(id), false, false);
    auto asset = ab->GetResource<eng::TextAsset>(key, std::to_string(id));
    if (!asset) return {};
    return asset->bytes();
}

// The bytes have to pass two gates, decoding and the mesh limits, before anything is made. On a
// refusal the packet keeps whatever showModel it had.
bool DudiRuz3DManager::LoadVoxelFile(int id, std::span<const std::uint8_t> bytes) {
    ModelPacket* packet = GetModelPacket(id);
    if (!packet) return false;
    std::optional<VoxelChunk> chunk = VoxelImporter::LoadFromBytes(bytes);
    if (!chunk) {
        RefuseModel(id, "its file is not a voxel model");
        return false;
    }
    std::string why;
    const std::optional<VoxelQuads> quads = VoxelImporter::MeshWithinLimits(*chunk, why);
    if (!quads) {
        RefuseModel(id, why);
        return false;
    }
    eng::GameObject* obj = VoxelImporter::CreateMeshObject(*quads, magicVoxelProxy.get());
    packet->showModel = std::make_shared<DudiRuz3DShowModel>(id, obj);
    packet->showModel->mInnerVoxels = InnerVoxels(*chunk);
    return true;
}

// Lists the filled voxels whose six neighbours are filled too. No face is made for them, so the
// cube build never meets them; their cell key and colour code are kept here for ParseMeshToCube. A
// solid block of 3 by 3 by 3 gives one entry, its middle voxel.
std::vector<std::pair<std::uint16_t, int>> DudiRuz3DManager::InnerVoxels(const VoxelChunk& c) const {
    std::vector<std::pair<std::uint16_t, int>> out;
    const float half[3] = {c.sizeX / 2.0f, c.sizeY / 2.0f, c.sizeZ / 2.0f};
    const auto filled = [&c](int x, int y, int z) {
        return x >= 0 && y >= 0 && z >= 0 && x < c.sizeX && y < c.sizeY && z < c.sizeZ && c.at(x, y, z) != 0;
    };
    // The outermost layer is left out on each axis, as a voxel there has an open side; a model
    // less than 3 voxels thick on some axis gives an empty list.
    for (int z = 1; z + 1 < c.sizeZ; ++z)
        for (int y = 1; y + 1 < c.sizeY; ++y)
            for (int x = 1; x + 1 < c.sizeX; ++x) {
                const std::uint8_t v = c.at(x, y, z);
                if (!v || !filled(x - 1, y, z) || !filled(x + 1, y, z) || !filled(x, y - 1, z) ||
                    !filled(x, y + 1, z) || !filled(x, y, z - 1) || !filled(x, y, z + 1))
                    continue;
                // The cell of the voxel's centre, worked out as the cube build does it.
                const eng::Vec3 centre{x + 0.5f - half[0], y + 0.5f - half[1], z + 0.5f - half[2]};
                // Has to stay in step with _CreateObj, or the keys would name other cells than
                // those of the cubes. In a model 3 voxels wide, the voxel at x = 1 has its centre
                // at 1 + 0.5 - 1.5 = 0 before the grid origin is taken off.
                const eng::Vec3 cell = (centre - originalPos) / gridSize;
                const int gx = static_cast<int>(cell.x), gy = static_cast<int>(cell.y), gz = static_cast<int>(cell.z);
                // Voxel value 0 means empty, so colours start at value 1, which is palette entry
                // 0.
                const eng::codec::VoxColor pc = c.palette[static_cast<std::uint8_t>(v - 1)];
                out.emplace_back(static_cast<std::uint16_t>(gx + defaultSize * gy + defaultMutiSize * gz),
                                 Extension::GetColorFlagCode(eng::Color32{pc.r, pc.g, pc.b, pc.a}.toColor()));
            }
    return out;
}

// onEnd gets false at once when the model has no mesh to break up, and true after the last step of
// the break-up. One step runs per frame.
void DudiRuz3DManager::BeginBreakUp(int id, std::function<void(bool)> onEnd) {
    ModelPacket* packet = GetModelPacket(id);
    if (!packet || !packet->showModel) {
        if (onEnd) onEnd(false);
        return;
    }
    auto breakUp = std::make_shared<DudiRuz3DBreakUp>(packet->showModel, showModeMaterial);
    // The break-up and the callback are passed as arguments, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would die with this temporary lambda at its
    // first wait.
    CoroutineHelper::Instance()->Begin([](std::shared_ptr<DudiRuz3DBreakUp> b,
                                          std::function<void(bool)> done) -> eng::Routine {
        while (b->MoveNext()) co_await eng::NextFrame{};
        if (done) done(true);
    }(std::move(breakUp), std::move(onEnd)));
}

void DudiRuz3DManager::ParseMeshToCube(int id) {
    ModelPacket* packet = GetModelPacket(id);
    if (!packet) return;
    if (Root) {
        eng::Transform* t = Root->transform();
        t->setLocalPosition({0, 0, 0});
        t->setLocalRotation(eng::Quat::identity());
        t->setLocalScale({1, 1, 1});
    }
    // Must be read before the emplace below, after which the packet has a map in either case.
    // _CreateObj uses it to choose between stored paint and the unpainted look.
    isHaveLoadCubeDataList = packet->cubeDataList.has_value();
    if (!isHaveLoadCubeDataList) packet->cubeDataList.emplace();
    // The colour table and the cube-to-face map follow from the model alone. They are made anew on every
    // build, so that a stored one that does not fit this model (another model's, a flipped byte) never
    // steers play; the stored files are checked against them when the game starts.
    packet->colorList.emplace();
    packet->gameModeToVoxModeList.emplace();
    // _CreateObj fills the colour table and the face map only while these flags are false; left
    // true from a stored file, they would keep the tables emptied above empty.
    isHaveLoadColorList = false;
    isHaveLoadGMTOVM = false;
    // Both are made from the cubes' first faces: cubes of a build not given back are given back first.
    for (auto& [key, cube] : packet->cubeList)
        PushSandUnit(cube);
    packet->cubeList.clear();
    packet->colorMap.clear();
    // From here on the build, the materials and the saves work through these pointers. They point
    // into the packet, so replacing or removing it in the catalogue would leave them dangling.
    cubeList = &packet->cubeList;
    cubeDataList = &*packet->cubeDataList;
    colorList = &*packet->colorList;
    colorMap = &packet->colorMap;
    gameModeToVoxModeList = &*packet->gameModeToVoxModeList;
    if (packet->showModel) CreateCube(*packet->showModel);
    // Voxels inside the body: the right number of their colour, 0 for a colour no face shows.
    innerCells.clear();
    // Runs after CreateCube because only then does colorMap hold the numbers given to the visible
    // colours.
    if (packet->showModel)
        for (const auto& [key, code] : packet->showModel->mInnerVoxels) {
            auto n = colorMap->find(code);
            innerCells[key] = n == colorMap->end() ? 0 : n->second;
        }
    cameraAngle = 0.0f;
    cameraDis = cameraMaxPosZ;
    UpdateCameraState(true);
}

// Takes the mesh as quads of 4 vertices and 6 triangle indices each, so 12 indices are 2 faces.
// Each face leads to the cube behind it, and the touching sides are hidden once all cubes stand,
// since that needs the complete set.
void DudiRuz3DManager::CreateCube(const DudiRuz3DShowModel& model) {
    if (!model.mMesh || !model.mRightColors) return;
    const eng::Mesh& m = *model.mMesh;
    const std::size_t t = m.triangles().size();
    if (t < 6) return;
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const std::vector<eng::Color>& colours = *model.mRightColors;
    // Stops at whichever runs out first: faces, vertices or face colours.
    for (std::size_t i = 0; i < t / 6 && 4 * i + 2 < v.size() && i < colours.size(); ++i) {
        // The first vertex of the face serves as its name: face 3 is stored as 12 in the
        // cube-to-face map.
        index1 = static_cast<std::uint16_t>(4 * i);
        // Corners 0 and 2 lie opposite each other, so their difference is the face's diagonal.
        const eng::Vec3 p0 = v[4 * i], p2 = v[4 * i + 2];
        const eng::Vec3 d = p2 - p0;
        const eng::Vec3 normal = 4 * i < n.size() ? n[4 * i] : eng::Vec3{};
        int type = 0;
        // The axis on which the diagonal has no length is the one the face looks along. Corners
        // (2,3,4) and (2,4,5) differ by (0,1,1), which is type 1. A quad that is flat on no axis
        // is skipped.
        if (std::fabs(d.x) < 0.5f)
            type = 1;
        else if (std::fabs(d.y) < 0.5f)
            type = 2;
        else if (std::fabs(d.z) < 0.5f)
            type = 3;
        else
            continue;
        _CreateCube1(type, p0, p2, d, normal, colours[i]);
    }
    HideTouchingFaces();
}

// Floods the empty space around the model, then gives each cube a mesh without the sides the flood
// did not touch. With two lone cubes side by side on x, the lower one loses its +x side (mask 1)
// and the upper one its -x side (mask 2).
void DudiRuz3DManager::HideTouchingFaces() {
    if (!cubeList) return;
    // Cells of the grid with one cell of margin all round; a face can be seen only from an empty cell
    // that the outside reaches (the model is built of its surface, so its inside is an enclosed hollow).
    constexpr int n = defaultSize + 2;
    // The added 1 shifts the margin at -1 to index 0, so grid cells run from 1 to defaultSize on
    // each axis and (-1,-1,-1) is cell 0.
    const auto cell = [](int x, int y, int z) { return (x + 1) + n * ((y + 1) + n * (z + 1)); };
    std::vector<std::uint8_t> state(static_cast<std::size_t>(n) * n * n, 0);  // 1 cube, 2 reached from outside
    for (const auto& [key, cube] : *cubeList)
        if (cube->mX >= 0 && cube->mY >= 0 && cube->mZ >= 0 && cube->mX < defaultSize && cube->mY < defaultSize &&
            cube->mZ < defaultSize)
            state[cell(cube->mX, cube->mY, cube->mZ)] = 1;
    std::vector<int> open{cell(-1, -1, -1)};
    // Cells are marked when they are put on the list, not when they are taken off, so none is
    // listed twice.
    state[open.back()] = 2;
    // The order +x, -x, +y, -y, +z, -z is shared with CubeSide and with the mask bits; changing it
    // in one place alone would hide the wrong sides.
    const int steps[6] = {1, -1, n, -n, n * n, -n * n};
    while (!open.empty()) {
        const int c = open.back();
        open.pop_back();
        const int x = c % n, y = (c / n) % n, z = c / (n * n);
        // Without these tests a step of +1 from the last x of a row would land on the first cell
        // of the next row.
        const bool inside[6] = {x + 1 < n, x > 0, y + 1 < n, y > 0, z + 1 < n, z > 0};
        for (int d = 0; d < 6; ++d) {
            if (!inside[d] || state[c + steps[d]] != 0) continue;
            state[c + steps[d]] = 2;
            open.push_back(c + steps[d]);
        }
    }
    for (auto& [key, cube] : *cubeList) {
        if (!cube->mCube) continue;
        const int c = cell(cube->mX, cube->mY, cube->mZ);
        // Only a cube marked in the grid goes on; others keep the full mesh. A marked cell is
        // never in the margin, so its six neighbours are inside the array.
        if (c < 0 || static_cast<std::size_t>(c) >= state.size() || state[c] != 1) continue;
        int mask = 0;
        // A side is dropped both when a cube stands against it (1) and when it faces a closed
        // hollow (0).
        for (int d = 0; d < 6; ++d)
            if (state[c + steps[d]] != 2) mask |= 1 << d;
        auto* filter = cube->mCube->GetComponent<eng::MeshFilter>();
        if (auto mesh = CubeMeshWithout(mask); filter && mesh) filter->sharedMesh = std::move(mesh);
    }
}

namespace {

// The cube side a point of the axis-aligned unit cube lies on: +x, -x, +y, -y, +z, -z.
int CubeSide(const eng::Vec3& c) {
    // The longest component decides, and its sign picks the side: a +x triangle centred at (0.5,
    // 0.17, -0.17) gives 0. On a tie x goes before y, and y before z.
    const float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    if (ax >= ay && ax >= az) return c.x > 0 ? 0 : 1;
    if (ay >= az) return c.y > 0 ? 2 : 3;
    return c.z > 0 ? 4 : 5;
}

}  // namespace

// Bit d of the mask drops side d, so mask 5 (bits 0 and 2) leaves out +x and +y. Each mask's mesh
// is made once and then shared by all cubes that need it, so a caller must not change it. Without
// a template mesh the result is null and nothing is stored, so a later call tries again.
std::shared_ptr<eng::Mesh> DudiRuz3DManager::CubeMeshWithout(int mask) {
    mask &= 63;
    if (cubeFaceMeshes[mask]) return cubeFaceMeshes[mask];
    auto* filter = cubeTemplate ? cubeTemplate->GetComponent<eng::MeshFilter>() : nullptr;
    const std::shared_ptr<eng::Mesh> full = filter ? filter->sharedMesh : nullptr;
    if (!full) return nullptr;
    // A triangle's face is the cube side its centre lies on (the template is an axis-aligned unit cube).
    const auto& v = full->vertices();
    std::vector<std::uint32_t> kept;
    const auto& idx = full->triangles();
    std::vector<eng::Color32> shade(v.size(), eng::Color32{255, 255, 255, 255});
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
        const int side = CubeSide((v[idx[i]] + v[idx[i + 1]] + v[idx[i + 2]]) * (1.0f / 3.0f));
        // The model's light: the looks' colour is multiplied by the vertex colour, so every side keeps
        // its own share of light and a patch of one colour still shows the model's form.
        const std::uint8_t k = kSideLight[side];
        // Shading comes before the mask test, so dropped sides are shaded as well; a vertex shared
        // by two sides would take the light of the later triangle.
        for (std::size_t j = i; j < i + 3; ++j)
            shade[idx[j]] = eng::Color32{k, k, k, 255};
        if (mask & (1 << side)) continue;
        kept.insert(kept.end(), {idx[i], idx[i + 1], idx[i + 2]});
    }
    auto mesh = eng::makeObject<eng::Mesh>();
    // The vertices of dropped sides stay in the list, which lets the kept triangles use their old
    // indices unchanged.
    mesh->setVertices(v);
    mesh->setColors32(std::move(shade));
    mesh->setNormals(full->normals());
    mesh->setUv(full->uv());
    mesh->setTriangles(std::move(kept));
    mesh->RecalculateBounds();
    return cubeFaceMeshes[mask] = mesh;
}

// Goes from a corner by half the diagonal to the middle of the face, then half a cube inwards
// against the normal. From (2,3,4) with diagonal (0,1,1) and normal (1,0,0) that is (2,3.5,4.5)
// and then the cube centre (1.5,3.5,4.5).
void DudiRuz3DManager::_CreateCube1(int faceType, const eng::Vec3& begin, const eng::Vec3& end,
                                    const eng::Vec3& diagonal, const eng::Vec3& normal, const eng::Color& colour) {
    (void)end;
    // The axis the face looks along is set to 0 by hand, so a small remainder in the diagonal
    // cannot shift the centre.
    eng::Vec3 h;
    if (faceType == 1)
        h = {0, diagonal.y / 2, diagonal.z / 2};
    else if (faceType == 2)
        h = {diagonal.x / 2, 0, diagonal.z / 2};
    else
        h = {diagonal.x / 2, diagonal.y / 2, 0};
    _CreateObj(begin + h - normal.normalized() * 0.5f, colour);
}

// Called once per face, so a cube with three visible faces comes here three times. The first face
// makes the cube and settles its colour; the later ones only add themselves to the face map.
void DudiRuz3DManager::_CreateObj(const eng::Vec3& pos, const eng::Color& colour) {
    const eng::Vec3 cell = (pos - originalPos) / gridSize;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y), z = static_cast<int>(cell.z);
    const auto key = static_cast<std::uint16_t>(x + defaultSize * y + defaultMutiSize * z);
    // Must stay ahead of the test for an existing cube, or the map would hold only the first face
    // of each cube.
    if (!isHaveLoadGMTOVM) (*gameModeToVoxModeList)[key].push_back(index1);
    if (cubeList->count(key)) return;

    // Colours are told apart by their flag code, so faces with equal codes share one number.
    const int k = Extension::GetColorFlagCode(colour);
    int number = 0;
    if (auto it = colorMap->find(k); it != colorMap->end()) {
        number = it->second;
        if (!isHaveLoadColorList) {
            auto unit = colorList->find(number);
            if (unit != colorList->end()) unit->second.AddCubeIndex(key);
        }
    } else {
        // Numbers are given from 1 in the order in which the faces first show a colour, which
        // leaves 0 for unpainted. Saved files hold these numbers, so a change in the face order
        // would give old progress another meaning.
        number = static_cast<int>(colorMap->size()) + 1;
        (*colorMap)[k] = number;
        if (!isHaveLoadColorList) {
            DudiRuz3DColorUnit unit(number, k, colour);
            unit.AddCubeIndex(key);
            colorList->insert_or_assign(number, std::move(unit));
        }
    }

    // Comes after the colour unit is in colorList: the gray material made below takes its colour
    // from that unit and is then cached, so a missing unit would fix the fallback gray on it.
    std::shared_ptr<DudiRuz3DUnit> cube = PopSandUnit();
    cube->ChangePos(pos);
    cube->Set(x, y, z, key, number);
    (*cubeList)[key] = cube;
    if (!isHaveLoadCubeDataList) {
        cube->ChangeColor(0, GetGrayMaterial(number), true);
        return;
    }
    ShowPainted(*cube);
}

// Compares the stored number with the cube's own. On a cube of number 3, a stored 3 shows the
// right colour, a stored 5 the error look of 5, and 0 or no entry the gray look.
void DudiRuz3DManager::ShowPainted(DudiRuz3DUnit& cube) {
    auto painted = cubeDataList->find(static_cast<std::uint16_t>(cube.mIndex));
    const int v = painted == cubeDataList->end() ? 0 : painted->second;
    const int number = cube.mRightColorIndex;
    if (v == number)
        cube.ChangeColor(number, GetRightMaterial(number), false);
    else if (v != 0)
        cube.ChangeColor(v, GetErrorMaterial(v, cube.mIndex), false);
    else
        cube.ChangeColor(0, GetGrayMaterial(number), false);
}

// A reused cube still has its old place and look, so the caller must set both. A pooled unit that
// has lost its object is dropped and a new one made in its stead.
std::shared_ptr<DudiRuz3DUnit> DudiRuz3DManager::PopSandUnit() {
    if (!cubeStack.empty()) {
        std::shared_ptr<DudiRuz3DUnit> unit = cubeStack.top();
        cubeStack.pop();
        if (unit->mCube) {
            unit->mCube->SetActive(true);
            return unit;
        }
    }
    eng::GameObject* obj = nullptr;
    if (cubeTemplate)
        obj = eng::GameObject::Instantiate(cubeTemplate.get(), Root.get(), false);
    else
        obj = eng::GameObject::Create("cube", Root.get());
    obj->SetActive(true);
    return std::make_shared<DudiRuz3DUnit>(obj);
}

// Hides the cube and clears its paint state for the next user. The caller must also drop it from
// its own list, as ParseMeshToCube and Clear do, or one cube would later serve two cells.
void DudiRuz3DManager::PushSandUnit(std::shared_ptr<DudiRuz3DUnit> unit) {
    if (!unit) return;
    if (unit->mCube) unit->mCube->SetActive(false);
    unit->mCurColorIndex = 0;
    unit->mIsFinish = false;
    cubeStack.push(std::move(unit));
}

// A reused material still carries its former colour and texture, so each caller sets both. New
// ones are copies, which keeps the loaded material unchanged.
std::shared_ptr<eng::Material> DudiRuz3DManager::PopMaterial() {
    if (!MaterialStack.empty()) {
        std::shared_ptr<eng::Material> m = MaterialStack.top();
        MaterialStack.pop();
        return m;
    }
    return materialModel ? eng::Material::Copy(*materialModel) : eng::makeObject<eng::Material>();
}

void DudiRuz3DManager::PushMaterial(std::shared_ptr<eng::Material> material) {
    if (material) MaterialStack.push(std::move(material));
}

std::shared_ptr<eng::Texture> DudiRuz3DManager::GetTexture(int colorIndex) const {
    if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= textureList.size()) return nullptr;
    return textureList[static_cast<std::size_t>(colorIndex)];
}

namespace {

const DudiRuz3DColorUnit* findUnit(const ColorTable* table, int number) {
    if (!table) return nullptr;
    auto it = table->find(number);
    return it == table->end() ? nullptr : &it->second;
}

}  // namespace

// One material per number, made on first use and shared by all cubes painted rightly with it. It
// takes texture 0 instead of the texture of its number.
std::shared_ptr<eng::Material> DudiRuz3DManager::GetRightMaterial(int colorIndex) {
    auto& slot = rightColorMaterial[colorIndex];
    if (!slot) {
        slot = PopMaterial();
        const DudiRuz3DColorUnit* u = findUnit(colorList, colorIndex);
        slot->SetColor("_Color", u ? u->mRightColor : eng::Color(1, 1, 1, 1));
        slot->SetTexture("_MainTex", GetTexture(0));
    }
    return slot;
}

// Unpainted cubes carry the texture of their own number over the gray of that colour.
std::shared_ptr<eng::Material> DudiRuz3DManager::GetGrayMaterial(int colorIndex) {
    auto& slot = grayColorMaterial[colorIndex];
    if (!slot) {
        slot = PopMaterial();
        const DudiRuz3DColorUnit* u = findUnit(colorList, colorIndex);
        slot->SetColor("_Color", u ? u->mGrayColor : eng::Color(0.5f, 0.5f, 0.5f, 1));
        slot->SetTexture("_MainTex", GetTexture(colorIndex));
    }
    return slot;
}

// Needs two keys, because the tint comes from the wrong colour and the texture from the cube's
// right number: 5 painted on a cube of number 3 gives the error tint of 5 with number texture 3. A
// cube that is not found counts as number 0.
std::shared_ptr<eng::Material> DudiRuz3DManager::GetErrorMaterial(int colorIndex, int gridIndex) {
    int right = 0;
    if (cubeList) {
        auto it = cubeList->find(static_cast<std::uint16_t>(gridIndex));
        if (it != cubeList->end()) right = it->second->mRightColorIndex;
    }
    auto& slot = errorColorMaterial[colorIndex][right];
    if (!slot) {
        slot = PopMaterial();
        const DudiRuz3DColorUnit* u = findUnit(colorList, colorIndex);
        slot->SetColor("_Color", u ? u->mErrorColor : eng::Color(1, 1, 1, 1));
        slot->SetTexture("_MainTex", GetTexture(right));
    }
    return slot;
}

// Returns cubes and materials to their stacks. The painted numbers in cubeDataList are left alone,
// so the packet still has its progress.
void DudiRuz3DManager::Clear() {
    if (cubeList) {
        for (auto& [key, cube] : *cubeList) PushSandUnit(cube);
        cubeList->clear();
    }
    for (auto& [n, m] : rightColorMaterial) PushMaterial(m);
    for (auto& [n, m] : grayColorMaterial) PushMaterial(m);
    for (auto& [c, byRight] : errorColorMaterial)
        for (auto& [r, m] : byRight) PushMaterial(m);
    // The cached materials hold the colours of the present colour table; kept for another model,
    // they would show its number 1 in this model's colour 1.
    rightColorMaterial.clear();
    grayColorMaterial.clear();
    errorColorMaterial.clear();
    if (colorMap) colorMap->clear();
    innerCells.clear();
}

// ---- progress files

fs::path DudiRuz3DManager::ModelFolder(int id) const {
    const std::string internal = SDKManager::m_Instance()->GetInterialPath();
    const fs::path base = internal.empty() ? eng::DataFolders::internal() : fs::path(internal);
    return base / "Model" / std::to_string(id);
}

// Works only on what it is given, not on the live members, so that a queued save can write its own
// copy.
bool DudiRuz3DManager::WriteColorFile(const fs::path& folder, const CubeDataMap& map) {
    if (!replaceAtomically(folder, "drawColorTemp.txt", "drawColor.txt", ModelFiles::EncodeDrawColor(map))) return false;
    eng::Log::debug("save Color");
    return true;
}

bool DudiRuz3DManager::WriteOrderFile(const fs::path& folder, const std::vector<std::uint16_t>& order) {
    if (!replaceAtomically(folder, "orderTemp.txt", "order.txt", ModelFiles::EncodeOrder(order))) return false;
    eng::Log::debug("save Order");
    return true;
}

void DudiRuz3DManager::SerializeColor() {
    if (cubeDataList) WriteColorFile(ModelFolder(CurModeId), *cubeDataList);
}

void DudiRuz3DManager::SerializeOrder() { WriteOrderFile(ModelFolder(CurModeId), orderList); }

// The map follows from the model alone, so it is written only when the stored file is absent or
// differs from the one just built.
void DudiRuz3DManager::SerializeGMTOVM() {
    if (!gameModeToVoxModeList) return;
    const fs::path folder = ModelFolder(CurModeId);
    const CubeFaceMap& built = *gameModeToVoxModeList;
    if (fixedFileFits(folder / "gmtvm.txt", [&built](std::span<const std::uint8_t> bytes) {
            const auto map = ModelFiles::DecodeGmtvm(bytes);
            return map && *map == built;
        }))
        return;
    if (replaceAtomically(folder, "gmtvmTemp.txt", "gmtvm.txt", ModelFiles::EncodeGmtvm(built)))
        eng::Log::debug("save gmtvm");
}

void DudiRuz3DManager::SerializeColorList() {
    if (!colorList) return;
    const fs::path folder = ModelFolder(CurModeId);
    const ColorTable& built = *colorList;
    if (fixedFileFits(folder / "colorList.txt", [&built](std::span<const std::uint8_t> bytes) {
            const auto table = ModelFiles::DecodeColorList(bytes);
            return table && sameTable(*table, built);
        }))
        return;
    if (replaceAtomically(folder, "colorListTemp.txt", "colorList.txt", ModelFiles::EncodeColorList(built)))
        eng::Log::debug("save ColorList");
}

// None stands for a missing file and for an undecodable one alike; RestoreProgress tells the two
// apart by looking whether the file exists.
std::optional<CubeDataMap> DudiRuz3DManager::ReadColor(int id) const {
    const auto bytes = readModelFile(ModelFolder(id) / "drawColor.txt");
    return bytes ? ModelFiles::DecodeDrawColor(*bytes) : std::nullopt;
}

std::optional<CubeFaceMap> DudiRuz3DManager::ReadGMTOVM(int id) const {
    const auto bytes = readModelFile(ModelFolder(id) / "gmtvm.txt");
    return bytes ? ModelFiles::DecodeGmtvm(*bytes) : std::nullopt;
}

std::optional<ColorTable> DudiRuz3DManager::ReadColorList(int id) const {
    const auto bytes = readModelFile(ModelFolder(id) / "colorList.txt");
    std::optional<ColorTable> table = bytes ? ModelFiles::DecodeColorList(*bytes) : std::nullopt;
    if (table)
        for (auto& [n, u] : *table) u.LoadColor();
    return table;
}

// Has to run before ParseMeshToCube, which takes a filled cubeDataList as the sign of stored
// paint. If nothing can be read, the packet stays as it was.
void DudiRuz3DManager::DeSerializeColor(int id) {
    ModelPacket* p = GetModelPacket(id);
    if (!p) return;
    if (auto map = ReadColor(id)) {
        p->cubeDataList = std::move(*map);
        p->isHaveLoadCubeDataList = true;
    }
}

void DudiRuz3DManager::DeSerializeGMTOVM(int id) {
    ModelPacket* p = GetModelPacket(id);
    if (!p) return;
    if (auto map = ReadGMTOVM(id)) {
        p->gameModeToVoxModeList = std::move(*map);
        p->isHaveLoadGMTOVM = true;
    }
}

void DudiRuz3DManager::DeSerializeColorList(int id) {
    ModelPacket* p = GetModelPacket(id);
    if (!p) return;
    if (auto table = ReadColorList(id)) {
        p->colorList = std::move(*table);
        p->isHaveLoadColorList = true;
    }
}

// True means only that the bytes were there and did not decode. A missing or unreadable file gives
// false and an empty list, the same as a model with no right cubes yet.
bool DudiRuz3DManager::DeSerializeOrder(int id) {
    orderList.clear();
    auto bytes = readModelFile(ModelFolder(id) / "order.txt");
    if (!bytes) return false;
    auto order = ModelFiles::DecodeOrder(*bytes);
    if (!order) return true;
    orderList = std::move(*order);
    return false;
}

// Brings the two progress files into agreement with the built model and with each other. Either
// one can be rebuilt from the other, though only right cubes come back from the order: wrongly
// painted ones return to unpainted.
void DudiRuz3DManager::RestoreProgress() {
    if (!cubeList || cubeList->empty() || !cubeDataList) {
        // Nothing to check the files against (a model that cannot be played): they stay as they are.
        DeSerializeOrder(CurModeId);
        return;
    }
    // A save of this model still on its way would change the files read here.
    Global::m_Instance()->FinishPendingSaves();
    const fs::path folder = ModelFolder(CurModeId);
    const std::string model = "model " + std::to_string(CurModeId);

    // The painted colours: a file that was there but not read, or one that names cubes or numbers this
    // model lacks (another model's), is set aside; the right cubes come back from the paint order. So
    // they do when the file is gone but an order is there, which no save leaves behind.
    const int numbers = colorMap ? static_cast<int>(colorMap->size()) : 0;
    bool coloursLost = !isHaveLoadCubeDataList &&
                       (eng::Files::isFile(folder / "drawColor.txt") || eng::Files::isFile(folder / "order.txt"));
    // Numbers run from 1 to the count of colours and 0 is unpainted, so in a model with 5 colours
    // a stored 6 condemns the file.
    for (const auto& [key, v] : *cubeDataList)
        if (!CubeAt(key) || v > numbers) coloursLost = true;

    // The paint order: one that is not read, or names a cube the model lacks or one cube twice (which
    // the writer never does), is set aside and made again from the colours.
    bool orderDamaged = DeSerializeOrder(CurModeId);
    std::set<std::uint16_t> listed;
    for (std::uint16_t key : orderList)
        if (!CubeAt(key) || !listed.insert(key).second) orderDamaged = true;

    if (coloursLost) {
        eng::Log::warning("drawColor.txt of " + model + " does not fit it; the right cubes rebuilt from order.txt");
        // Every cube starts again at 0 and the listed ones then get their own right number.
        // Entries for cubes the model lacks fall away here.
        cubeDataList->clear();
        for (auto& [key, cube] : *cubeList)
            (*cubeDataList)[key] = 0;
        for (std::uint16_t key : orderList)
            if (DudiRuz3DUnit* cube = CubeAt(key))
                (*cubeDataList)[key] = static_cast<std::uint16_t>(cube->mRightColorIndex);
        // The build had already dressed the cubes from the lost data, so their looks are set again
        // from the rebuilt map.
        for (auto& [key, cube] : *cubeList)
            ShowPainted(*cube);
    }

    // The colours are the truth: the order keeps its right cubes once each, in their order, and gains
    // the right cubes it lacks (a save cut between the two files), in cube order. An order set aside is
    // made wholly from the colours.
    if (orderDamaged) orderList.clear();
    // The count before and the count kept are held apart because equal totals can hide a change.
    // With an order of 7, 9, 12 where 9 is no longer right and 20 is, stored is 3, kept is 2 and
    // the new list 7, 12, 20 has 3 again: one dropped, one appended.
    const std::size_t stored = orderList.size();
    std::vector<std::uint16_t> order;
    listed.clear();
    for (std::uint16_t key : orderList) {
        const DudiRuz3DUnit* cube = CubeAt(key);
        if (cube && cube->mIsFinish && listed.insert(key).second) order.push_back(key);
    }
    const std::size_t kept = order.size();
    for (const auto& [key, cube] : *cubeList)
        if (cube->mIsFinish && listed.insert(key).second) order.push_back(key);
    orderList = std::move(order);
    // When both files agreed with the model and with each other, nothing is written.
    if (!coloursLost && !orderDamaged && kept == stored && orderList.size() == kept) return;
    if (!orderDamaged && (kept != stored || orderList.size() != kept))
        eng::Log::warning("order.txt of " + model + " did not match drawColor.txt; " + std::to_string(stored - kept) +
                          " entries dropped, " + std::to_string(orderList.size() - kept) + " cubes appended");
    // The damaged file has to be moved away before the writes below, which would replace it.
    if (orderDamaged && eng::Files::isFile(folder / "order.txt")) {
        eng::Log::warning("order.txt of " + model + " does not fit it; made again from drawColor.txt");
        PlayerData::SetAsideDamagedFile((folder / "order.txt").string());
    }
    if (coloursLost && eng::Files::isFile(folder / "drawColor.txt"))
        PlayerData::SetAsideDamagedFile((folder / "drawColor.txt").string());
    // Written at once: the first save of this game must not be the one that drops what was rebuilt.
    WriteColorFile(folder, *cubeDataList);
    WriteOrderFile(folder, orderList);
}

void DudiRuz3DManager::ParseShowStepInfo(int id) {
    ModelPacket* p = GetModelPacket(id);
    if (p && p->CheckIsCouldParseInfoToUI()) p->PaintShowModel();
}

// Queues both files from copies taken now, so painting on or changing to another model cannot
// alter what this save writes.
void DudiRuz3DManager::ForceSaveData() {
    tapCountSinceSave = 0;
    if (!cubeDataList) return;
    Global::m_Instance()->threadSaveFlagFor3D.Raise(
        [folder = ModelFolder(CurModeId), colours = *cubeDataList, order = orderList] {
            // The colours go first because RestoreProgress trusts them over the order: a save cut
            // between the two leaves an order that lacks some cubes, and those are appended at the
            // next start.
            WriteColorFile(folder, colours);
            WriteOrderFile(folder, order);
        });
}

void DudiRuz3DManager::_AutoSaveDataCheck(int count) {
    if (tapCountSinceSave > count) ForceSaveData();
    tapCountSinceSave = 0;
}
