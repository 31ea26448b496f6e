// Taps on cubes, the paint pot and the paint boom on small models.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "play_fixture.h"

using namespace model_test;

namespace {

// Paints small voxel models with single taps, the pot (curColorIndex -2) and the boom
// (curColorIndex -3), then reads the outcome back from the shared model object m and its cubes.
// play() has to come first, because it builds the model and makes it the current one. A tool is
// then chosen through curColorIndex and used either by tap(), which goes through a screen point,
// or by ClickCube(), which takes a grid key directly. The pot and the boom work over time, so the
// tests move the clock by hand with PaintPotUpdate(), PaintBoomUpdate() or frames().
class Paint : public PlayFixture {};

}  // namespace

TEST_F(Paint, TapsPaintRightOrWrongAndCountOnce) {
    // Two colours side by side: a wrong number first, then the right one.
    play(vox(2, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}}));
    // cubes() sorts by x first, so c[0] is the voxel at x 0 and c[1] its neighbour, whatever order
    // the model stores them in.
    std::vector<DudiRuz3DUnit*> c = cubes();
    ASSERT_EQ(c.size(), 2u);
    DudiRuz3DUnit* a = c[0];
    const int right = a->mRightColorIndex;
    const int wrong = c[1]->mRightColorIndex;
    ModelPacket* p = m->CurModelPacket;

    // One tap and the state expected after it. The steps share one model and run in order, so
    // useful and order are running totals and not what a single tap adds.
    struct Step {
        const char* what;
        int tool;
        bool tips;
        bool onCube;
        int colourAfter;
        bool finishedAfter;
        int useful;
        std::size_t order;
    };
    // The useful count goes 0, 0, 0, 1, 1, 2, 2, 2: a tap counts only when it changes the cube's
    // colour. The paint order grows once, at the right number, and from then on the cube takes no
    // other colour.
    const Step steps[] = {
        {"a miss", right, false, false, 0, false, 0, 0},
        {"no colour chosen", 0, false, true, 0, false, 0, 0},
        {"tips armed: no paint, disarmed", right, true, true, 0, false, 0, 0},
        {"wrong number", wrong, false, true, wrong, false, 1, 0},
        {"the same number again", wrong, false, true, wrong, false, 1, 0},
        {"right number", right, false, true, right, true, 2, 1},
        {"a finished cube", wrong, false, true, right, true, 2, 1},
        {"the right number once more", right, false, true, right, true, 2, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // All three inputs are set again before each tap, so a step depends on earlier ones only
        // through the cube's colour and the counters.
        m->curColorIndex = s.tool;
        m->isPaintTips = s.tips;
        m->tipsIndex = 1;
        if (s.onCube)
            tap(a);
        else
            m->ClickEventAt({1.0f, 1.0f});
        // Holds for the steps that never armed the tips as well as for the one that did, whose tap
        // is spent on disarming and leaves the colour at 0.
        EXPECT_FALSE(m->isPaintTips);
        EXPECT_EQ(a->mCurColorIndex, s.colourAfter);
        EXPECT_EQ(a->mIsFinish, s.finishedAfter);
        // cubeDataList has to follow the cube's own colour, wrong colours included, since it is a
        // second record of the same state.
        EXPECT_EQ((*m->cubeDataList)[a->mIndex], s.colourAfter);
        EXPECT_EQ(m->UsefulControlNum, s.useful);
        EXPECT_EQ(m->orderList.size(), s.order);
        EXPECT_EQ(p->CompleteCount, s.finishedAfter ? 1 : 0);
    }
    // The second cube was never painted, so one complete cube out of two must not end the model.
    EXPECT_FALSE(p->isDrawOver);
}

TEST_F(Paint, TheLastRightCubeFinishesTheModelOnce) {
    play(vox(2, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}}));
    for (DudiRuz3DUnit* c : cubes()) {
        m->curColorIndex = c->mRightColorIndex;
        tap(c);
    }
    EXPECT_TRUE(m->CurModelPacket->isDrawOver);
    // finishList holds the model's id, which is 1 because play() builds model 1. Comparing the
    // whole list also catches a second entry after the extra tap below.
    EXPECT_EQ(m->finishList, std::vector<int>{1});
    EXPECT_TRUE(m->isPlayEndAnimation);
    // Taps after the finish change nothing.
    tap(cubes()[0]);
    EXPECT_EQ(m->finishList, std::vector<int>{1});
    EXPECT_EQ(m->orderList.size(), 2u);
}

// The neighbour has another number, so the pot has nowhere to spread. It still stays busy for one
// ring, and clicks stay blocked until that ring is over.
TEST_F(Paint, PotOnTheOnlyCubeOfItsNumberEndsAfterOneEmptyRing) {
    play(vox(2, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}}));
    DudiRuz3DUnit* a = cubes()[0];
    m->curColorIndex = -2;
    tap(a);
    EXPECT_TRUE(a->mIsFinish);
    EXPECT_FALSE(cubes()[1]->mIsFinish);
    EXPECT_TRUE(m->isBeginPaintPot);
    EXPECT_FALSE(m->isCouldClick);
    // After 0.02 s the ring is still pending and after 0.04 s in total it has run, so the time is
    // summed over calls.
    m->PaintPotUpdate(0.02f);
    EXPECT_TRUE(m->isBeginPaintPot);
    m->PaintPotUpdate(0.02f);
    EXPECT_FALSE(m->isBeginPaintPot);
    EXPECT_TRUE(m->isCouldClick);
    // One use of the pot adds 20 to the useful count, although it painted a single cube here.
    EXPECT_EQ(m->UsefulControlNum, 20);
}

TEST_F(Paint, PotFloodsRingByRingThroughRightCubesAndRepaintsWrongOnes) {
    // Five cubes of number 1 in a row, a cube of number 2 above the middle one.
    play(vox(5, 1, 2, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1}, {2, 0, 1, 2}}));
    std::vector<DudiRuz3DUnit*> row;
    DudiRuz3DUnit* other = nullptr;
    // The first cube in sorted order is at x 0 and so belongs to the row, which makes its mY the
    // row's height. Both arms of the conditional have type void, as the operator requires.
    for (DudiRuz3DUnit* c : cubes()) (c->mY == cubes()[0]->mY ? row.push_back(c) : void(other = c));
    ASSERT_EQ(row.size(), 5u);
    ASSERT_TRUE(other);
    const int n = row[0]->mRightColorIndex;
    m->curColorIndex = n;
    m->ClickCube(static_cast<std::uint16_t>(row[1]->mIndex));  // already right
    m->curColorIndex = other->mRightColorIndex;
    m->ClickCube(static_cast<std::uint16_t>(row[3]->mIndex));  // wrong
    // Drops the entry that the right tap on row[1] added, so that the order compared at the end
    // holds only what the pot painted.
    m->orderList.clear();

    m->curColorIndex = -2;
    m->ClickCube(static_cast<std::uint16_t>(row[0]->mIndex));
    const std::vector<std::vector<bool>> rings = {
        {true, true, false, false, false},
        {true, true, false, false, false},  // the right cube spreads the fill without a repaint
        {true, true, true, false, false},
        {true, true, true, true, false},
        {true, true, true, true, true},
    };
    // Row r of the table is the state after r updates, because the check comes before the update.
    // Row 0 is thus the click alone: cube 0 painted by the pot, cube 1 right from before. Each
    // step of 0.03 s is long enough for one ring.
    for (std::size_t r = 0; r < rings.size(); ++r) {
        SCOPED_TRACE("ring " + std::to_string(r));
        for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i]->mIsFinish, rings[r][i]) << "cube " << i;
        m->PaintPotUpdate(0.03f);
    }
    EXPECT_FALSE(other->mIsFinish);
    // Each cube joins the paint order once, when it turns right.
    const std::vector<std::uint16_t> expected = {static_cast<std::uint16_t>(row[0]->mIndex),
                                                 static_cast<std::uint16_t>(row[2]->mIndex),
                                                 static_cast<std::uint16_t>(row[3]->mIndex),
                                                 static_cast<std::uint16_t>(row[4]->mIndex)};
    EXPECT_EQ(m->orderList, expected);
}

TEST_F(Paint, PotAndBoomStopAtTheGridEdges) {
    // A full-width row at y 0 and one cube of the same number at (39, 39, z - 1): the key one below the
    // row's first cube, which only a fill that ignored the edge would reach.
    std::initializer_list<V> voxels = {
        {0, 1, 0, 1},  {1, 1, 0, 1},  {2, 1, 0, 1},  {3, 1, 0, 1},  {4, 1, 0, 1},  {5, 1, 0, 1},  {6, 1, 0, 1},
        {7, 1, 0, 1},  {8, 1, 0, 1},  {9, 1, 0, 1},  {10, 1, 0, 1}, {11, 1, 0, 1}, {12, 1, 0, 1}, {13, 1, 0, 1},
        {14, 1, 0, 1}, {15, 1, 0, 1}, {16, 1, 0, 1}, {17, 1, 0, 1}, {18, 1, 0, 1}, {19, 1, 0, 1}, {20, 1, 0, 1},
        {21, 1, 0, 1}, {22, 1, 0, 1}, {23, 1, 0, 1}, {24, 1, 0, 1}, {25, 1, 0, 1}, {26, 1, 0, 1}, {27, 1, 0, 1},
        {28, 1, 0, 1}, {29, 1, 0, 1}, {30, 1, 0, 1}, {31, 1, 0, 1}, {32, 1, 0, 1}, {33, 1, 0, 1}, {34, 1, 0, 1},
        {35, 1, 0, 1}, {36, 1, 0, 1}, {37, 1, 0, 1}, {38, 1, 0, 1}, {39, 1, 0, 1}, {39, 0, 39, 1}};
    play(vox(40, 2, 40, voxels));
    std::vector<DudiRuz3DUnit*> c = cubes();
    ASSERT_EQ(c.size(), 41u);
    DudiRuz3DUnit* first = c[0];
    ASSERT_EQ(first->mX, 0);
    ASSERT_EQ(first->mY, 0);
    // A key is x + 40y + 1600z. With the first cube at (0, 0, z) its key is 1600z, and (39, 39, z
    // - 1) gives 39 + 1560 + 1600z - 1600 = 1600z - 1, so the two keys are neighbours while the
    // cubes are at opposite edges.
    DudiRuz3DUnit* lone = cube(39, 39, first->mZ - 1);
    ASSERT_TRUE(lone);
    ASSERT_EQ(lone->mIndex, first->mIndex - 1);

    m->curColorIndex = -2;
    m->ClickCube(static_cast<std::uint16_t>(first->mIndex));
    // The fill has to cross 39 cubes one ring at a time, so it needs well over a second of game
    // time. Three seconds leave room for it to end by itself.
    frames(3.0f);
    EXPECT_FALSE(m->isBeginPaintPot);
    EXPECT_FALSE(lone->mIsFinish);
    EXPECT_EQ(m->orderList.size(), 40u);

    // The boom from the same cube: (x - 1, y + 1) of x 0 would be the row's last key.
    for (DudiRuz3DUnit* u : c) u->ChangeColor(0, m->GetGrayMaterial(u->mRightColorIndex), true);
    // The colours were set back cube by cube just above, so the packet's count is worked out again
    // before the boom starts.
    m->CurModelPacket->ComputeComplete();
    // Always takes the first position left, so the queue keeps the order in which the cubes were
    // picked.
    m->boomRandom = [](std::size_t) { return std::size_t{0}; };
    m->curColorIndex = -3;
    const int z = first->mZ;
    m->ClickCube(key(0, 0, z));
    std::vector<std::uint16_t> queue(m->boomOrderQueue.begin(), m->boomOrderQueue.end());
    // The picks end three steps along the row at x 3. A wrapped neighbour would show up as key(39,
    // 0, z), since -1 + 40 * 1 equals 39.
    EXPECT_EQ(queue, (std::vector<std::uint16_t>{key(0, 0, z), key(1, 0, z), key(2, 0, z), key(3, 0, z)}));
}

// Unlike the pot, the boom ignores numbers: it reaches the cubes at x 1 to 3 although they carry
// numbers 2, 1 and 3, and leaves the cube at x 4, which has the tapped cube's number but is four
// steps away.
TEST_F(Paint, BoomPicksThreeStepsAroundInTheInjectedOrderOneCubePerTick) {
    play(vox(6, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 1}, {3, 0, 0, 3}, {4, 0, 0, 1}, {5, 0, 0, 2}}));
    std::vector<DudiRuz3DUnit*> c = cubes();
    auto k = [&](int i) { return static_cast<std::uint16_t>(c[static_cast<std::size_t>(i)]->mIndex); };
    // Always the last position: the pick order reversed.
    m->boomRandom = [](std::size_t count) { return count - 1; };
    m->curColorIndex = -3;
    m->ClickCube(k(0));
    std::vector<std::uint16_t> queue(m->boomOrderQueue.begin(), m->boomOrderQueue.end());
    EXPECT_EQ(queue, (std::vector<std::uint16_t>{k(3), k(2), k(1), k(0)}));
    EXPECT_TRUE(m->isBeginBoom);
    // The first cube is painted somewhere between 0.006 s and 0.012 s, and the second call paints
    // only c[3], the head of the queue.
    m->PaintBoomUpdate(0.006f);
    EXPECT_FALSE(c[3]->mIsFinish);
    m->PaintBoomUpdate(0.006f);
    EXPECT_TRUE(c[3]->mIsFinish);
    EXPECT_FALSE(c[2]->mIsFinish);
    frames(0.1f);
    EXPECT_FALSE(m->isBeginBoom);
    EXPECT_EQ(m->UsefulControlNum, 20);
    // Every picked cube took its own right number; the rest stayed.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c[static_cast<std::size_t>(i)]->mIsFinish, i <= 3) << i;
    EXPECT_EQ(c[1]->mCurColorIndex, c[1]->mRightColorIndex);
    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{k(3), k(2), k(1), k(0)}));
}

// The other cube is two cells away, within three steps by distance, but the cell between them is
// empty. The boom walks from cube to cube, so it cannot cross the gap. With one cube in the queue
// the random order does not matter.
TEST_F(Paint, BoomOnALoneCubePaintsIt) {
    play(vox(3, 1, 1, {{0, 0, 0, 1}, {2, 0, 0, 1}}));
    m->curColorIndex = -3;
    m->ClickCube(static_cast<std::uint16_t>(cubes()[0]->mIndex));
    EXPECT_EQ(m->boomOrderQueue.size(), 1u);
    frames(0.05f);
    EXPECT_TRUE(cubes()[0]->mIsFinish);
    EXPECT_FALSE(cubes()[1]->mIsFinish);
}

TEST_F(Paint, ChoosingANumberHighlightsItsGrayLook) {
    play(vox(2, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}}));
    std::vector<DudiRuz3DUnit*> c = cubes();
    const int a = c[0]->mRightColorIndex, b = c[1]->mRightColorIndex;
    // The camera distance is fixed and applied before the choice, because the looks checked below
    // include the number's alpha.
    m->cameraDis = 20.0f;
    m->UpdateCameraState(false);
    m->ChooseColor(a);
    const eng::Color mid{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1};
    // The chosen number's gray look is darkened to half grey while the other one stays white with
    // its number fully opaque.
    EXPECT_EQ(m->GetGrayMaterial(a)->GetColor("_Color"), mid);
    EXPECT_EQ(m->GetGrayMaterial(b)->GetColor("_Color"), white);
    EXPECT_FLOAT_EQ(m->GetGrayMaterial(b)->GetFloat("_NumAlpha"), 1.0f);
}

namespace {

// A solid octahedron of one colour: every voxel within 3 steps of the centre (3, 3, 3). Its cubes are
// the voxels 3 steps out, no two of which share a face: they touch through the voxels inside.
std::vector<V> Octahedron() {
    // Of the 63 voxels pushed, 25 lie within 2 steps of the centre and are enclosed, which leaves
    // the 38 cubes that the tests count. A move across one face changes the distance sum by 1, so
    // two voxels that are both at 3 never share a face.
    std::vector<V> out;
    for (int z = 0; z < 7; ++z)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (std::abs(x - 3) + std::abs(y - 3) + std::abs(z - 3) <= 3) out.push_back({x, y, z, 1});
    return out;
}

}  // namespace

TEST_F(Paint, PotFillsASolidBodyOfOneNumberThroughItsInsideRingByRing) {
    play(vox(7, 7, 7, Octahedron()));
    const std::size_t total = m->cubeList->size();
    ASSERT_EQ(total, 38u);
    // The last cube in x, y, z order is the tip at the largest x, the only voxel there, so the
    // fill starts from one end of the body.
    DudiRuz3DUnit* top = cubes().back();
    m->curColorIndex = -2;
    m->ClickCube(static_cast<std::uint16_t>(top->mIndex));
    auto painted = [this] {
        std::size_t n = 0;
        for (auto& [k, c] : *m->cubeList)
            n += c->mIsFinish ? 1 : 0;
        return n;
    };
    EXPECT_EQ(painted(), 1u);
    std::vector<std::size_t> rings{painted()};
    // The limit of 40 entries ends the loop even if the pot never stops, and the check after it
    // then reports the failure.
    while (m->isBeginPaintPot && rings.size() < 40) {
        m->PaintPotUpdate(0.03f);
        rings.push_back(painted());
    }
    EXPECT_FALSE(m->isBeginPaintPot);
    EXPECT_EQ(painted(), total) << "the whole body";
    // Together with the painted count this shows that no cube entered the order twice, though
    // rings can reach a cube from several sides.
    EXPECT_EQ(m->orderList.size(), total);
    int grew = 0;
    for (std::size_t r = 1; r < rings.size(); ++r) {
        EXPECT_GE(rings[r], rings[r - 1]);
        // Only rings that painted something are counted, since a ring may pass through the inside
        // without adding a cube.
        grew += rings[r] > rings[r - 1] ? 1 : 0;
    }
    EXPECT_GE(grew, 3) << "the fill spreads over several rings";
}

TEST_F(Paint, BoomBurstsOverTheCubesWithinThreeStepsOfTheTappedOne) {
    const std::vector<V> voxels = Octahedron();
    play(vox(7, 7, 7, voxels));
    // The burst by its rule, worked out over the file's voxels (file z is the game's y): the tapped
    // cube, then three rings of its fourteen neighbours among the cubes (the voxels with a face).
    const auto shell = [](int x, int y, int z) { return std::abs(x - 3) + std::abs(y - 3) + std::abs(z - 3) == 3; };
    std::set<std::tuple<int, int, int>> solid;
    for (const V& v : voxels)
        if (shell(v.x, v.z, v.y)) solid.insert({v.x, v.z, v.y});
    // A step may combine y with x or with z, but never x with z. That leaves 6 steps with x, 2
    // with y alone and 6 with z.
    const int steps[14][3] = {{-1, 0, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 0, 0},  {1, 1, 0},  {1, -1, 0}, {0, 1, 0},
                              {0, -1, 0}, {0, 0, 1},  {0, 1, 1},   {0, -1, 1}, {0, 0, -1}, {0, 1, -1}, {0, -1, -1}};
    // The tapped voxel (3, 3, 6) is the tip at the largest z. From there the passes add 2, 4 and 6
    // voxels, 13 in all with the tip.
    std::set<std::tuple<int, int, int>> reached{{3, 3, 6}}, ring{{3, 3, 6}};
    for (int pass = 1; pass < 4; ++pass) {
        std::set<std::tuple<int, int, int>> next;
        for (auto [x, y, z] : ring)
            for (const auto& s : steps) {
                const std::tuple<int, int, int> n{x + s[0], y + s[1], z + s[2]};
                // New voxels go into next and not into ring, so a pass never walks on from what it
                // has just found and three passes mean exactly three steps.
                if (solid.count(n) && !reached.count(n)) next.insert(n);
            }
        reached.insert(next.begin(), next.end());
        ring = next;
    }
    std::set<std::uint16_t> expected;
    for (auto [x, y, z] : reached)
        if (shell(x, y, z)) expected.insert(key(x + 17, y + 17, z + 17));
    ASSERT_TRUE(cube(20, 20, 23)) << "the tapped cube";
    m->curColorIndex = -3;
    m->ClickCube(key(20, 20, 23));
    const std::set<std::uint16_t> queued(m->boomOrderQueue.begin(), m->boomOrderQueue.end());
    EXPECT_EQ(queued, expected);
    // The comparison above is between sets, which would hide a cube queued twice, so the queue's
    // length is compared as well.
    EXPECT_EQ(m->boomOrderQueue.size(), expected.size()) << "each cube once";
    EXPECT_GT(expected.size(), 10u);
    frames(1.0f);
    for (std::uint16_t k : expected)
        EXPECT_TRUE(m->CubeAt(k)->mIsFinish) << k;
}

TEST_F(Paint, APaintedCubeKeepsTheLightOfEachOfItsSides) {
    // The looks multiply their colour by the vertex colours: a patch of one colour shows its form.
    play(vox(1, 1, 1, {{0, 0, 0, 1}}));
    DudiRuz3DUnit* c = cubes()[0];
    m->curColorIndex = c->mRightColorIndex;
    tap(c);
    ASSERT_TRUE(c->mIsFinish);
    EXPECT_EQ(c->mMeshRender->sharedMaterial()->shader(), "Unlit/NumberOverlay");
    const auto& mesh = *c->mCube->GetComponent<eng::MeshFilter>()->sharedMesh;
    // One colour per vertex lets the triangle indices below address both arrays.
    ASSERT_EQ(mesh.colors32().size(), mesh.vertices().size());
    std::map<std::string, std::set<int>> light;  // side -> the grey levels of its vertices
    const auto& v = mesh.vertices();
    for (std::size_t i = 0; i + 2 < mesh.triangles().size(); i += 3) {
        const eng::Vec3 centre =
            (v[mesh.triangles()[i]] + v[mesh.triangles()[i + 1]] + v[mesh.triangles()[i + 2]]) * (1.0f / 3.0f);
        // The sides are told apart by the height of the triangle's centre. On a unit cube around
        // the origin the top lies at 0.5 and the bottom at -0.5, while a triangle of an upright
        // side has its centre at 1/6 or -1/6.
        const std::string side = centre.y > 0.4f ? "top" : centre.y < -0.4f ? "bottom" : "side";
        for (std::size_t j = i; j < i + 3; ++j) {
            const eng::Color32 col = mesh.colors32()[mesh.triangles()[j]];
            EXPECT_TRUE(col.r == col.g && col.g == col.b) << "grey, so the look keeps its hue";
            light[side].insert(col.r);
        }
    }
    // All three keys must exist before the lookups below, because operator[] would add an empty
    // set for a missing one and reading its first or last element would be undefined.
    ASSERT_EQ(light.size(), 3u);
    EXPECT_EQ(light["top"], std::set<int>{255});
    EXPECT_EQ(light["bottom"].size(), 1u);
    EXPECT_GE(light["side"].size(), 3u) << "the sides apart from each other";
    EXPECT_LT(*light["side"].rbegin(), 255);
    // The sets are sorted, so begin() is the darkest level and rbegin() the brightest. The light
    // thus falls from full on top, through the upright sides, to the bottom.
    EXPECT_LT(*light["bottom"].begin(), *light["side"].begin());
}
