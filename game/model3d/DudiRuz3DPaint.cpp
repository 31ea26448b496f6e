// The model game's painting: taps on cubes, the paint pot's flood ring by ring and the paint boom's burst.
#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/screen.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/model3d/DudiRuz3DManager.h"

namespace {

// A cube key packs a grid cell as x + 40 * y + 1600 * z, each coordinate in 0..39. Cell (3, 2, 1)
// is 3 + 80 + 1600 = 1683, and the highest key, 63999, still fits 16 bits.
constexpr int kSize = DudiRuz3DManager::defaultSize;
constexpr int kLayer = kSize * kSize;

std::uint16_t KeyOf(int x, int y, int z) { return static_cast<std::uint16_t>(x + kSize * y + kLayer * z); }

}  // namespace

// Cubes are asked first, then the inside voxels. Callers must tell -1 (empty cell) from 0, which
// is still a voxel.
int DudiRuz3DManager::VoxelNumberAt(std::uint16_t key) const {
    if (const DudiRuz3DUnit* cube = CubeAt(key)) return cube->mRightColorIndex;
    auto it = innerCells.find(key);
    return it == innerCells.end() ? -1 : it->second;
}

// The pointer is borrowed from the map, which keeps the ownership; don't hold it past the cube's
// time in play.
DudiRuz3DUnit* DudiRuz3DManager::CubeAt(std::uint16_t key) const {
    if (!cubeList) return nullptr;
    auto it = cubeList->find(key);
    return it == cubeList->end() ? nullptr : it->second.get();
}

// curColorIndex also carries the tool: above 0 is a number to paint with, 0 is nothing chosen, -2
// the pot and -3 the boom. A real change redraws the gray cubes at the present zoom's fade.
void DudiRuz3DManager::ChooseColor(int colorIndex) {
    if (colorIndex == curColorIndex) return;
    curColorIndex = colorIndex;
    UpdateGrayBlock(GetNumberFade());
}

void DudiRuz3DManager::SelectPaintPot() {
    if (curColorIndex == -2) return;
    curColorIndex = -2;
    UpdateGrayBlock(GetNumberFade());
}

void DudiRuz3DManager::SelectPaintBoom() {
    if (curColorIndex == -3) return;
    curColorIndex = -3;
    UpdateGrayBlock(GetNumberFade());
}

// Besides dropping the tool, this arms a one-time tip: the next tap that hits the model goes to
// the page's pot button instead of painting.
void DudiRuz3DManager::CancelPaintPot() {
    curColorIndex = 0;
    isPaintTips = true;
    tipsIndex = 1;
}

void DudiRuz3DManager::CancelPaintBoom() {
    curColorIndex = 0;
    isPaintTips = true;
    tipsIndex = 2;
}

void DudiRuz3DManager::ClickEvent() {
    eng::Vec2 p;
    if (eng::Input::touchCount() > 0) {
        p = eng::Input::GetTouch(0).position;
    } else {
        const eng::Vec3 m = eng::Input::mousePosition();
        p = {m.x, m.y};
    }
    ClickEventAt(p);
}

void DudiRuz3DManager::ClickEventAt(eng::Vec2 screen) {
    // isCouldClick is false while a pot fill runs, so taps wait for its end. A boom leaves it
    // alone.
    if (!isCouldClick || !mainCamera) return;
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    const eng::Ray ray = mainCamera->ViewportPointToRay({screen.x / w, screen.y / h, 0.0f});
    const auto hit = eng::Physics::Raycast(ray, 200.0f, eng::LayerMask::GetMask({"mode"}));
    // The hit is tested before the tip, so a tap beside the model does not use the tip up.
    if (!hit || !hit->collider) return;
    if (isPaintTips) {
        if (auto page = Page()) {
            if (tipsIndex == 2)
                page->ClickPaintBoom();
            else if (tipsIndex == 1)
                page->ClickPaintPot();
        }
        isPaintTips = false;
        return;
    }
    const std::string& name = hit->collider->gameObject()->name();
    unsigned key = 0;
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), key);
    // A cube's object is named by its key in decimal. The whole name must be digits and the value
    // must fit 16 bits before it is narrowed: "1683" passes, "1683a" is dropped.
    if (ec != std::errc() || ptr != name.data() + name.size() || key > 0xffff) return;
    ClickCube(static_cast<std::uint16_t>(key));
}

void DudiRuz3DManager::ClickCube(std::uint16_t key) {
    DudiRuz3DUnit* cube = CubeAt(key);
    if (!cube || cube->mIsFinish) return;
    if (curColorIndex == -3) {
        BeginPaintBoom(key);
        return;
    }
    if (curColorIndex == -2) {
        BeginPaintPot(key);
        return;
    }
    // Tapping again with the wrong number a cube already shows changes nothing and is not counted.
    if (curColorIndex <= 0 || curColorIndex == cube->mCurColorIndex) return;
    const float fade = GetNumberFade();
    const int n = cube->mRightColorIndex;
    if (curColorIndex == n) {
        // The show model gets the true colour too, on each of its faces that the map lists for
        // this cube.
        if (gameModeToVoxModeList && CurModelPacket && CurModelPacket->showModel)
            if (auto faces = gameModeToVoxModeList->find(key); faces != gameModeToVoxModeList->end())
                for (std::uint16_t face : faces->second)
                    CurModelPacket->showModel->ChangeColor(CurModelPacket->GetTrueColorByIndex(n), face);
        std::shared_ptr<eng::Material> right = GetRightMaterial(n);
        right->SetFloat("_NumAlpha", fade);
        cube->ChangeColor(n, right, true);
        // Only right paints enter the order; a wrong number, handled below, is shown and counted
        // as a useful tap but never recorded here.
        orderList.push_back(key);
        eng::Log::debug("curOrderCount:" + std::to_string(orderList.size()));
        bool over = false;
        if (CurModelPacket) {
            // Count first, then check, so that the last cube is included in the completion test.
            CurModelPacket->AddCompleteCount(n);
            over = CurModelPacket->CheckOver();
        }
        if (auto page = Page()) {
            page->SetMask(n, true);
            page->UpdateFinishBtn();
        }
        ++UsefulControlNum;
        if (over) {
            eng::Log::info("model paint finish");
            FinishModelDeal();
        }
        return;
    }
    std::shared_ptr<eng::Material> wrong = GetErrorMaterial(curColorIndex, key);
    wrong->SetFloat("_NumAlpha", fade);
    cube->ChangeColor(curColorIndex, wrong, true);
    ++UsefulControlNum;
}

// The painting step both tools share. It uses the cube's own right number whatever is chosen, and
// skips finished cubes so that none is counted or put into the order twice. It may complete the
// model and stop the running tool, so callers must look at their running flag again afterwards.
void DudiRuz3DManager::ChangeGridToTrueColor(std::uint16_t cubeIndex) {
    DudiRuz3DUnit* cube = CubeAt(cubeIndex);
    if (!cube || cube->mIsFinish) return;
    const int n = cube->mRightColorIndex;
    cube->ChangeColor(n, GetRightMaterial(n), true);
    bool over = false;
    if (CurModelPacket) CurModelPacket->AddCompleteCount(n);
    orderList.push_back(cubeIndex);
    eng::Log::debug("curOrderCount:" + std::to_string(orderList.size()));
    if (gameModeToVoxModeList && CurModelPacket && CurModelPacket->showModel)
        if (auto faces = gameModeToVoxModeList->find(cubeIndex); faces != gameModeToVoxModeList->end())
            for (std::uint16_t face : faces->second)
                CurModelPacket->showModel->ChangeColor(CurModelPacket->GetTrueColorByIndex(n), face);
    auto page = Page();
    if (page) page->SetMask(n, false);
    if (CurModelPacket) over = CurModelPacket->CheckOver();
    if (!over) return;
    // The model is complete: whatever is left of the tool's run has nothing more to paint.
    StopTools();
    FinishModelDeal();
    if (page) {
        page->UpdateFinishBtn();
        page->SetMask(n, true);
    }
    eng::Log::info("model paint finish");
}

// ---- paint pot

void DudiRuz3DManager::BeginPaintPot(std::uint16_t cubeIndex) {
    DudiRuz3DUnit* cube = CubeAt(cubeIndex);
    if (!cube) return;
    isCouldClick = false;
    PaintPotCheckList.clear();
    PaintPotWaitCheckList.clear();
    // The region is defined by the right number of the tapped cube, not by a wrong number it may
    // be showing.
    PaintPotColorIndex = static_cast<std::uint16_t>(cube->mRightColorIndex);
    // Must be set before the first point is dealt with, since that step queues no neighbours while
    // the flag is off.
    isBeginPaintPot = true;
    PaintPotTime = 0.0f;
    DealPaintPotPoint(cubeIndex);
    // If the first cube completed the model, the flag is already off and this step is skipped.
    if (auto page = Page(); page && isBeginPaintPot) page->AfterUsePaintPotDeal();
}

void DudiRuz3DManager::DealPaintPotPoint(std::uint16_t cubeIndex) {
    if (PaintPotCheckList.count(cubeIndex)) return;
    // The fill spreads through the voxels inside the body too: the visible cubes of a solid body touch
    // each other mostly at edges, so the cubes alone would split one region into small pieces.
    if (VoxelNumberAt(cubeIndex) < 0) return;
    const int x = cubeIndex % kSize, y = cubeIndex / kSize % kSize, z = cubeIndex / kLayer;
    // An inside voxel has no cube to paint, but still passes the fill on to its neighbours, as
    // does a finished cube.
    if (CubeAt(cubeIndex)) ChangeGridToTrueColor(cubeIndex);
    PaintPotCheckList.insert(cubeIndex);
    if (!isBeginPaintPot) return;
    // The bounds test must come before the key is made: x = 40 in row y would give the same key as
    // x = 0 in row y + 1. A voxel reached from two sides may be queued twice; the check list drops
    // the second.
    auto consider = [this](bool exists, int nx, int ny, int nz) {
        if (!exists) return;
        const std::uint16_t k = KeyOf(nx, ny, nz);
        if (PaintPotCheckList.count(k)) return;
        if (VoxelNumberAt(k) == PaintPotColorIndex) PaintPotWaitCheckList.push_back(k);
    };
    consider(x >= 1, x - 1, y, z);
    consider(x + 1 < kSize, x + 1, y, z);
    consider(y + 1 < kSize, x, y + 1, z);
    consider(y >= 1, x, y - 1, z);
    consider(z + 1 < kSize, x, y, z + 1);
    consider(z >= 1, x, y, z - 1);
}

// Paints at most one ring a call, however long the frame. At 60 frames a second two frames add up
// to about 0.033, past the 0.03 limit, so a ring appears every second frame.
void DudiRuz3DManager::PaintPotUpdate(float SecTime) {
    if (!isBeginPaintPot) return;
    PaintPotTime += SecTime;
    if (PaintPotTime < PaintPotAimTime) return;
    if (PaintPotWaitCheckList.empty()) {
        isBeginPaintPot = false;
        isCouldClick = true;
        // A finished run sets the counter to 20 outright, where a single tap adds one.
        UsefulControlNum = 20;
    }
    // The ring is taken out first because dealing with it fills the waiting list with the next
    // ring, and StopTools may empty that list midway.
    const std::vector<std::uint16_t> ring = std::move(PaintPotWaitCheckList);
    PaintPotWaitCheckList.clear();
    for (std::uint16_t k : ring) {
        if (!isBeginPaintPot) break;
        DealPaintPotPoint(k);
    }
    PaintPotTime = 0.0f;
}

// ---- paint boom

void DudiRuz3DManager::BeginPaintBoom(std::uint16_t cubeIndex) {
    // Picks the cubes in four passes: the tapped cube, then neighbours up to three steps away,
    // whatever their numbers. Nothing is painted here; PaintBoomUpdate works through the shuffled
    // queue.
    waitPickCubeList.clear();
    boomPickCubeSet.clear();
    boomPickCubeList.clear();
    boomOrderQueue.clear();
    waitPickCubeList.push_back(cubeIndex);
    for (int pass = 0; pass < paintBoomLoopNum; ++pass) _DealPaintBoom();
    while (!boomPickCubeList.empty()) {
        const std::size_t count = boomPickCubeList.size();
        // Drawing positions without putting them back gives each picked cube one place in the
        // queue. The clamp below keeps a position equal to the count inside the list.
        std::size_t i = boomRandom ? boomRandom(count) : static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(count)));
        if (i >= count) i = count - 1;
        boomOrderQueue.push_back(boomPickCubeList[i]);
        boomPickCubeList.erase(boomPickCubeList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    paintBoomCurTime = paintBoomAimTime;
    isBeginBoom = !boomOrderQueue.empty();
    if (isBeginBoom)
        if (auto page = Page()) page->AfterUsePaintBoomDeal();
    eng::Log::debug("boom count:" + std::to_string(boomOrderQueue.size()));
}

void DudiRuz3DManager::_DealPaintBoom() {
    // The copy fixes what this pass covers, as each point appends to the list being read. Keys
    // from earlier passes are still in it and are skipped through the pick set.
    const std::vector<std::uint16_t> keys = waitPickCubeList;
    for (std::uint16_t k : keys) DealPaintBoomPoint(k);
}

void DudiRuz3DManager::DealPaintBoomPoint(std::uint16_t cubeIndex) {
    if (boomPickCubeSet.count(cubeIndex)) return;
    DudiRuz3DUnit* cube = CubeAt(cubeIndex);
    if (!cube) return;
    boomPickCubeSet.insert(cubeIndex);
    boomPickCubeList.push_back(cubeIndex);
    const int x = cube->mX, y = cube->mY, z = cube->mZ;
    auto consider = [this](int nx, int ny, int nz) {
        if (nx < 0 || ny < 0 || nz < 0 || nx >= kSize || ny >= kSize || nz >= kSize) return;
        const std::uint16_t k = KeyOf(nx, ny, nz);
        if (!boomPickCubeSet.count(k) && CubeAt(k)) waitPickCubeList.push_back(k);
    };
    // Fourteen neighbours are looked at: the six touching by a face and the eight one step up or
    // down combined with a step in x or z. Diagonals within a level are left out.
    for (int dx : {-1, 1}) {
        consider(x + dx, y, z);
        consider(x + dx, y + 1, z);
        consider(x + dx, y - 1, z);
    }
    consider(x, y + 1, z);
    consider(x, y - 1, z);
    for (int dz : {1, -1}) {
        consider(x, y, z + dz);
        consider(x, y + 1, z + dz);
        consider(x, y - 1, z + dz);
    }
}

// One queue entry is taken per call at most, so at 60 frames a second the burst goes one cube a
// frame despite the 0.01 interval. A finished cube uses up its turn without painting.
void DudiRuz3DManager::PaintBoomUpdate(float Sectime) {
    if (!isBeginBoom) return;
    paintBoomCurTime -= Sectime;
    if (paintBoomCurTime > 0.0f) return;
    paintBoomCurTime = paintBoomAimTime;
    if (!boomOrderQueue.empty()) {
        const std::uint16_t k = boomOrderQueue.front();
        boomOrderQueue.pop_front();
        ChangeGridToTrueColor(k);
    }
    // The flag is tested again because painting the last cube of the model has already ended the
    // run through StopTools.
    if (boomOrderQueue.empty() && isBeginBoom) {
        isBeginBoom = false;
        UsefulControlNum = 20;
    }
}

void DudiRuz3DManager::StopTools() {
    const bool wasPot = isBeginPaintPot;
    isBeginPaintPot = false;
    isBeginBoom = false;
    PaintPotCheckList.clear();
    PaintPotWaitCheckList.clear();
    waitPickCubeList.clear();
    boomPickCubeSet.clear();
    boomPickCubeList.clear();
    boomOrderQueue.clear();
    // Only a pot run locks the taps, so only its end unlocks them; after a boom the flag stays as
    // it was.
    if (wasPot) isCouldClick = true;
}
