// The end animation, the replay of the paint order with its fades and the return, on a small model
// without the in-game page.
#include <gtest/gtest.h>

#include "engine/ui/pointer_event_data.h"
#include "play_fixture.h"

using namespace model_test;

namespace {

class Sequence : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        play(vox(4, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 0, 0, 2}}));
    }
    void paintRight(int count) {
        std::vector<DudiRuz3DUnit*> c = cubes();
        for (int i = 0; i < count; ++i) {
            m->curColorIndex = c[static_cast<std::size_t>(i)]->mRightColorIndex;
            m->ClickCube(static_cast<std::uint16_t>(c[static_cast<std::size_t>(i)]->mIndex));
        }
    }
    // Times one replay from the start of its repainting; then the share panel and the way back.
    void checkReplay(float seconds) {
        EXPECT_NEAR(repaintTime(), seconds, 0.02f);
        for (DudiRuz3DUnit* u : cubes())
            EXPECT_EQ(u->mMeshRender->sharedMaterial(), u->mIsFinish ? m->GetRightMaterial(u->mRightColorIndex)
                                                                     : m->GetGrayMaterial(u->mRightColorIndex));
        for (int i = 0; i < 40; ++i) m->Update(0.01f);
        EXPECT_FALSE(m->IsPlayingSequence());
        EXPECT_TRUE(m->isOnlyRotate) << "the share panel stays until the way back";
        m->BeginOrderBack();
        for (int i = 0; i < 40; ++i) m->Update(0.01f);
        EXPECT_FALSE(m->isOnlyRotate);
    }
    // Seconds from the start of the repainting until it has ended.
    float repaintTime() {
        m->BeginOrderAnimation(true);
        const float dt = 0.01f;
        for (int i = 0; i < 40 && !m->isPlayOrderAnimationFlag; ++i) m->Update(dt);
        float t = 0.0f;
        while (m->isPlayOrderAnimationFlag && t < 10.0f) {
            m->Update(dt);
            t += dt;
        }
        return t;
    }
};

}  // namespace

TEST_F(Sequence, ReplayOfAWholeModelTakesFourSeconds) {
    paintRight(4);
    // The finish ran its end animation already; it hands over to the replay, which runs out.
    for (int i = 0; i < 200 && m->isPlayEndAnimation; ++i) m->Update(0.01f);
    ASSERT_FALSE(m->isPlayEndAnimation);
    EXPECT_TRUE(m->isOnlyRotate);
    for (int i = 0; i < 1000 && m->IsPlayingSequence(); ++i) m->Update(0.01f);
    checkReplay(4.0f);
}

TEST_F(Sequence, ReplayOfHalfAModelTakesOneSecond) {
    paintRight(2);
    checkReplay(1.0f);
}

TEST_F(Sequence, AnEmptyPaintOrderGoesStraightToTheShareFadeIn) {
    m->BeginOrderAnimation(true);
    for (int i = 0; i < 40 && !m->isShowShareRunning; ++i) m->Update(0.01f);
    EXPECT_TRUE(m->isShowShareRunning);
    for (int i = 0; i < 40; ++i) m->Update(0.01f);
    EXPECT_FALSE(m->IsPlayingSequence());
}

TEST_F(Sequence, AModelWithoutCubesReplaysNothingAndEnds) {
    m->Clear();
    m->orderList = {5, 6};
    m->BeginOrderAnimation(false);
    for (int i = 0; i < 100; ++i) m->Update(0.01f);
    EXPECT_FALSE(m->IsPlayingSequence());
}

TEST_F(Sequence, EndAnimationTurnsBackFromTheShortSideAndPullsTheCameraOut) {
    m->rotateX = 50.0f;
    m->rotateY = -400.0f;
    m->cameraDis = 20.0f;
    m->UpdateCameraState(true);
    m->BeginEndAnimationNoPlay(false);
    EXPECT_FLOAT_EQ(m->LerpForEndRotateY.mfBeginValue, -40.0f);
    for (int i = 0; i < 100; ++i) m->Update(0.01f);
    EXPECT_FALSE(m->isPlayEndAnimation);
    EXPECT_NEAR(m->rotateX, DudiRuz3DManager::default_rotateX, 1e-3f);
    EXPECT_NEAR(m->rotateY, DudiRuz3DManager::default_rotateY, 1e-3f);
    EXPECT_FLOAT_EQ(m->cameraDis, 60.0f);
    EXPECT_FALSE(m->isOnlyRotate) << "no replay was asked for";
}
