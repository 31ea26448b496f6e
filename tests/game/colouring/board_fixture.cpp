/*
 * Builds in code the scene, the pictures and the input that the board tests run on. Boot starts a
 * fresh world over a temporary data folder, creates the camera, the layers and the canvas, and
 * then initialises the managers. Character grids become textures, AddPicture turns a texture into
 * a stored picture, and Open starts a game on it. From there Frame moves time: it steps the world,
 * and the driver on the camera ticks the managers and draws outlines and numbers after the render.
 * Tests and driver reach the managers through the same singletons, so both see one board state.
 */
#include "board_fixture.h"

#include <filesystem>
#include <map>

#include "engine/codec/image.h"
#include "engine/codec/png.h"
#include "engine/input/input.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/native_device.h"
#include "engine/render/render.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/colouring/BoardComponents.h"
#include "game/colouring/NumFontMono.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"

namespace board_test {

namespace {

// '.' has no entry because GridTexture handles it before the lookup. Any other character missing
// here makes at() throw, so a typing error in a grid fails loudly instead of giving a wrong
// colour.
const std::map<char, eng::Color32> kGridColours = {
    {'r', {255, 0, 0, 255}},   {'g', {0, 255, 0, 255}},   {'b', {0, 0, 255, 255}},   {'w', {255, 255, 255, 255}},
    {'k', {0, 0, 0, 255}},     {'y', {255, 255, 0, 255}}, {'c', {0, 255, 255, 255}}, {'m', {255, 0, 255, 255}},
    {'o', {255, 128, 0, 255}}, {'p', {128, 0, 255, 255}}, {'n', {128, 64, 0, 255}},  {'s', {128, 128, 128, 255}},
    {'t', {0, 128, 128, 255}}, {'v', {128, 128, 0, 255}}, {'l', {64, 192, 64, 255}}, {'d', {0, 0, 128, 255}}};

// 3 x 5 glyphs, top row first.
const char* const kDigits[10][5] = {{"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
                                    {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
                                    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
                                    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"},
                                    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};

// With stretch the anchors span the parent and the size delta is zero, so the rectangle follows
// the parent's size, whatever the screen. Without it the RectTransform keeps its defaults.
eng::GameObject* UiObject(const std::string& name, eng::GameObject* parent, bool stretch) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    if (stretch) {
        rt->setAnchorMin({0.0f, 0.0f});
        rt->setAnchorMax({1.0f, 1.0f});
        rt->setSizeDelta({0.0f, 0.0f});
    }
    return o;
}

}  // namespace

std::shared_ptr<eng::Texture2D> GridTexture(const Grid& rowsTopFirst) {
    const int h = static_cast<int>(rowsTopFirst.size());
    // The width comes from the first row, so the rows must be equally long. An empty grid gives 0
    // x 0.
    const int w = h ? static_cast<int>(rowsTopFirst[0].size()) : 0;
    auto t = eng::Texture2D::Create(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const char c = rowsTopFirst[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
            // Texture rows count from the bottom, grid rows from the top. In {"rg", "bw"} the 'b'
            // lands at (0, 0) and the 'r' at (0, 1).
            t->SetPixel32(x, h - 1 - row, c == '.' ? eng::Color32{0, 0, 0, 0} : kGridColours.at(c));
        }
    t->Apply();
    return t;
}

std::vector<std::shared_ptr<eng::Sprite>> BlockDigits() {
    // Ten steps of 4 texels: 3 for the glyph and 1 as a gap. Digit 7 therefore starts at x = 28.
    auto sheet = eng::Texture2D::Create(40, 5);
    for (int d = 0; d < 10; ++d)
        for (int row = 0; row < 5; ++row)
            for (int x = 0; x < 3; ++x)
                if (kDigits[d][row][x] == '#') sheet->SetPixel32(d * 4 + x, 4 - row, {255, 255, 255, 255});
    // Point filtering keeps the block edges hard when a glyph is magnified, which the exact pixel
    // comparison of the overlay relies on.
    sheet->setFilterMode(eng::FilterMode::Point);
    sheet->Apply();
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    for (int d = 0; d < 10; ++d) {
        auto s = eng::Sprite::Create(sheet, eng::Rect(static_cast<float>(d * 4), 0.0f, 3.0f, 5.0f));
        s->setName(std::string(1, static_cast<char>('0' + d)));
        sprites.push_back(s);
    }
    return sprites;
}

// The order matters: events and timed tasks run even with no picture open, and isGaming is read
// after them, so a game they end is not ticked again. The control goes before SandCut because the
// visible window is worked out from the camera it may have moved.
void BoardDriver::Update() {
    const float dt = eng::Time::deltaTime;
    Global::m_Instance()->UpdateNormalEvent(dt);
    TimeTaskManager::m_Instance()->Update(dt);
    DudiRuzManager* b = DudiRuzManager::m_Instance();
    if (b->isGaming) {
        ControlManager::m_Instance()->Update(dt);
        b->SandCut();
        b->Update(dt);
    }
}

// Runs after the scene render, so outlines and then numbers lie on top of the layers. Both take
// lineColor but separate materials, which lets a test inspect them apart.
void BoardDriver::OnPostRender() {
    DudiRuzManager* b = DudiRuzManager::m_Instance();
    if (!b->isGaming) return;
    b->DrawLine(lineMaterial.get(), lineColor);
    b->DrawNum(rectMaterial.get(), lineColor);
}

// Input and world are cleared first so that nothing carries over from the previous test, and the
// data root is set before the engine boots. A failed ASSERT only leaves this method, but gtest
// then skips the test body.
void BoardTest::Boot(int screenWidth, int screenHeight) {
    eng::Input::reset();
    eng::World::reset();
    temp_ = std::make_unique<testing_support::TempDir>();
    eng::DataFolders::setRoot(temp_->path());
    eng::bootEngine({std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path(), screenWidth, screenHeight});
    RegisterBoardComponents();

    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    // At z = -10 the picture plane z = 0 lies 10 units away, between the clip planes 0.01 and 100.
    cam->transform()->setPosition({0.0f, 0.0f, -10.0f});
    camera_ = cam->AddComponent<eng::Camera>();
    camera_->orthographic = true;
    camera_->nearClipPlane = 0.01f;
    camera_->farClipPlane = 100.0f;
    camera_->backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    auto* font = cam->AddComponent<NumFontMono>();
    font->sprites = BlockDigits();
    // Build has to follow the assignment of the sprites, since it prepares the font from them.
    font->Build();
    driver_ = cam->AddComponent<BoardDriver>();

    eng::GameObject* root = eng::GameObject::Create("PixelRoot");
    int order = 0;
    for (const char* name : {"gray", "mask", "choose", "order"}) {
        auto* r = eng::GameObject::Create(name, root)->AddComponent<eng::SpriteRenderer>();
        // The layers stack in list order: gray gets 0 and lies lowest, order gets 3 and lies on
        // top.
        r->sortingOrder = order++;
    }

    canvas_ = UiObject("Canvas", nullptr, false);
    canvas_->AddComponent<eng::Canvas>();
    canvas_->AddComponent<eng::CanvasScaler>();
    canvas_->AddComponent<eng::GraphicRaycaster>();
    eng::GameObject* controlObj = UiObject("Control", canvas_, true);
    // Alpha 0 keeps this full-screen image from hiding the board in rendered frames.
    controlObj->AddComponent<eng::Image>()->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    eng::GameObject* content = UiObject("obj", controlObj, false);
    auto* scroll = controlObj->AddComponent<ControlDragScroll>();
    // The cast succeeds because UiObject gave "obj" a RectTransform.
    scroll->content = eng::Ref<eng::RectTransform>(dynamic_cast<eng::RectTransform*>(content->transform()));
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    eng::GameObject* brush = UiObject("Brush", canvas_, true);
    brush->AddComponent<eng::Image>()->setColor({1.0f, 1.0f, 1.0f, 0.0f});
    UiObject("TipsRoot", canvas_, true);
    eng::GameObject::Create("ClickEffectRoot");
    auto* events = eng::GameObject::Create("EventSystem")->AddComponent<eng::ui::EventSystem>();

    ASSERT_TRUE(ABManagerDepend::m_Instance()->Init({}));
    LocalizationManager::m_Instance()->Init({});
    TipsManager::m_Instance()->Init({});
    ABUIManagerDepend::m_Instance()->Init({});
    ASSERT_TRUE(store().Init({}));
    PlayerData::m_Instance()->Init({});
    TimeTaskManager::m_Instance()->Init({});
    Global::m_Instance()->eventSystem = eng::Ref<eng::ui::EventSystem>(events);
    control().Init({});
    // The control starts closed; Open brings it to its normal state later.
    control().CloseControl();
    board().Init({});
    Frame();
}

// The world goes while the temporary folder still exists, as temp_ is destroyed with the fixture
// after this.
void BoardTest::TearDown() {
    eng::World::reset();
}

PNGPacket& BoardTest::AddPicture(int id, const Grid& rowsTopFirst) {
    // The temporary texture lives until the end of the full expression, so it outlasts the call.
    return AddPicture(id, *GridTexture(rowsTopFirst));
}

// The record must exist before the packet can be looked up by id. The checks are EXPECT, not
// ASSERT, because gtest's fatal assertions need a void function.
PNGPacket& BoardTest::AddPicture(int id, const eng::Texture2D& source) {
    store().SetConfig(id, 1, 0, 0, 1, "http://example.invalid/" + std::to_string(id) + ".png", 0);
    PNGPacket& p = *store().GetPNGPacket(id);
    EXPECT_TRUE(store().CreateTruePNG(source, id));
    p.gray = store().CreateGrayPNG(source, id);
    p.isFinish = true;
    return p;
}

PNGPacket& BoardTest::Open(int id, const Grid& rowsTopFirst) {
    return Open(id, *GridTexture(rowsTopFirst));
}

PNGPacket& BoardTest::Open(int id, const eng::Texture2D& source) {
    PNGPacket& p = AddPicture(id, source);
    // The false means that no entry interstitial is asked for.
    board().StartNormalGame(id, false);
    EXPECT_TRUE(board().isGaming);
    // As the in-game page does on entering a picture.
    board().StopDraw();
    control().ChangeToNormal();
    Frame();
    return p;
}

// Time advances by the given dt, not by the clock, so 30 default frames are half a second however
// long they take to render.
void BoardTest::Frame(int n, float dt) {
    for (int i = 0; i < n; ++i)
        eng::World::current().frame(dt);
}

// BeginPos is the centre of cell (0, 0) and cells are 0.01 wide, hence the 0.5 taken off. Cell (2,
// 1) at the default fx and fy lies at BeginPos + (0.02, 0.01); fx = 0 moves that to its left edge,
// 0.015.
eng::Vec2 BoardTest::ScreenOfCell(int x, int y, float fx, float fy) const {
    const eng::Vec3 w = board().BeginPos + eng::Vec3{0.01f * (static_cast<float>(x) + fx - 0.5f),
                                                     0.01f * (static_cast<float>(y) + fy - 0.5f), 0.0f};
    const eng::Vec3 s = camera_->WorldToScreenPoint(w);
    return {s.x, s.y};
}

eng::Vec2 BoardTest::ScreenCentre() const {
    return {static_cast<float>(camera_->pixelWidth()) / 2.0f, static_cast<float>(camera_->pixelHeight()) / 2.0f};
}

// The frame between press and release lets them be seen as two separate states; without it both
// would fall into one frame.
void BoardTest::Tap(eng::Vec2 screen) {
    eng::Input::touchDown(0, screen);
    Frame();
    eng::Input::touchUp(0, screen);
    Frame();
}

// Only x and y of centre count, as the camera stays at z = -10. The closing frame lets the control
// and SandCut react and renders the new view.
void BoardTest::Look(float halfHeight, eng::Vec3 centre) {
    control().SetViewSize(halfHeight);
    camera_->transform()->setPosition({centre.x, centre.y, -10.0f});
    control().isNeedFixedCameraWorldPosX = true;
    control().isNeedFixedCameraWorldPosY = true;
    Frame();
}

}  // namespace board_test
