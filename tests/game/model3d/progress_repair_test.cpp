// Damaged or mismatched progress files of a model and a save cut between its two replaces: at the
// starts that follow, no right cube is lost, the damaged file is set aside and the files agree again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "game/frame/Global.h"
#include "game/model3d/ModelFiles.h"
#include "model_fixture.h"

using namespace model_test;

namespace {

// Eight cubes in two colours; the wrong cube, the right ones and their painting order below.
const Bytes& Model() {
    static const Bytes bytes = vox(4, 1, 2,
                                   {{0, 0, 0, 1},
                                    {1, 0, 0, 1},
                                    {2, 0, 0, 2},
                                    {3, 0, 0, 2},
                                    {0, 0, 1, 2},
                                    {1, 0, 1, 2},
                                    {2, 0, 1, 1},
                                    {3, 0, 1, 1}});
    return bytes;
}
const Bytes& OtherModel() {
    static const Bytes bytes = vox(3, 2, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 1}, {0, 1, 0, 2}, {2, 1, 0, 2}});
    return bytes;
}

class ProgressRepair : public ModelFixture {
protected:
    void TearDown() override { eng::Files::setReplaceHook({}); }

    std::filesystem::path folder(int id = 1) const { return m->ModelFolder(id); }
    static Bytes read(const std::filesystem::path& path) { return eng::Files::readBytes(path).value_or(Bytes{}); }

    // One start of the model as the game does it: the record forgets what the gallery read, the three
    // maps are read again, the cubes built, the fixed files checked and the progress made to agree.
    void Start(int id = 1, const Bytes& bytes = Model()) {
        ModelPacket* p = m->GetModelPacket(id);
        m->Clear();
        p->RealeasePNG();
        m->DeSerializeColor(id);
        m->DeSerializeGMTOVM(id);
        m->DeSerializeColorList(id);
        ASSERT_TRUE(build(id, bytes));
        m->CurModelPacket = p;
        m->SerializeGMTOVM();
        m->SerializeColorList();
        m->RestoreProgress();
        p->ComputeComplete();
    }
    // Paints the cubes with their right numbers in the given order, then `wrong` with another number.
    void Paint(const std::vector<std::uint16_t>& keys) {
        for (std::uint16_t k : keys) {
            m->curColorIndex = m->CubeAt(k)->mRightColorIndex;
            m->ClickCube(k);
        }
    }
    void Save() {
        m->ForceSaveData();
        Global::m_Instance()->FinishPendingSaves();
    }
    std::set<std::uint16_t> RightCubes() const {
        std::set<std::uint16_t> out;
        for (auto& [k, c] : *m->cubeList)
            if (c->mIsFinish) out.insert(k);
        return out;
    }
    static std::uint16_t key(int x, int y, int z) { return static_cast<std::uint16_t>(x + 40 * y + 1600 * z); }
};

// Voxel (x, 0, z) of the file above (z up) is the cube in grid cell (18 + x, 19 + z, 20).
constexpr std::uint16_t Cube(int x, int z) {
    return static_cast<std::uint16_t>(18 + x + 40 * (19 + z) + 1600 * 20);
}
const std::uint16_t kA = Cube(0, 0), kB = Cube(3, 0), kC = Cube(1, 1), kWrong = Cube(0, 1);
const std::vector<std::uint16_t> kOrder = {kC, kA, kB};

struct Damage {
    const char* name;
    std::function<Bytes(const Bytes& good, const Bytes& other)> make;
};

const Damage kDamages[] = {
    {"truncated",
     [](const Bytes& b, const Bytes&) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }},
    {"empty", [](const Bytes&, const Bytes&) { return Bytes{}; }},
    {"random bytes",
     [](const Bytes& b, const Bytes&) {
         Bytes out(b.size());
         std::uint32_t s = 12345;
         for (auto& v : out)
             v = static_cast<std::uint8_t>((s = s * 1103515245u + 12345u) >> 16);
         return out;
     }},
    // The good bytes, grown to 50 MB where the file is written.
    {"50 MB", [](const Bytes& b, const Bytes&) { return b; }},
    {"another model's file", [](const Bytes&, const Bytes& other) { return other; }},
    {"flipped bytes",
     [](const Bytes& b, const Bytes&) {
         Bytes out = b;
         for (std::size_t i = out.size() / 2; i < out.size() / 2 + 4 && i < out.size(); ++i)
             out[i] ^= 0xff;
         return out;
     }},
};

TEST_F(ProgressRepair, EachDamagedFileIsSetAsideAndNoOtherProgressIsLost) {
    // Another model's files, to be found in this model's folder.
    Start(2, OtherModel());
    Paint({key(19, 20, 20), key(20, 20, 19)});
    Save();
    // The model itself: three right cubes in their painting order and one wrong.
    Start();
    for (std::uint16_t k : {kA, kB, kC, kWrong})
        ASSERT_TRUE(m->CubeAt(k)) << k;
    Paint(kOrder);
    m->curColorIndex = m->CubeAt(kWrong)->mRightColorIndex == 1 ? 2 : 1;
    m->ClickCube(kWrong);
    const int wrongNumber = m->curColorIndex;
    Save();
    const char* files[] = {"drawColor.txt", "order.txt", "gmtvm.txt", "colorList.txt"};
    std::map<std::string, Bytes> good, other;
    for (const char* f : files) {
        good[f] = read(folder() / f);
        other[f] = read(folder(2) / f);
        ASSERT_FALSE(good[f].empty()) << f;
    }

    for (const char* file : files)
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(std::string(file) + ", " + d.name);
            for (const char* f : files)
                eng::Files::writeBytes(folder() / f, good[f]);
            eng::Files::writeBytes(folder() / file, d.make(good[file], other[file]));
            // Grown without writing its bytes (a sparse file): the test takes no 50 MB of a shared disk.
            if (std::string(d.name) == "50 MB") std::filesystem::resize_file(folder() / file, 50u << 20);
            const std::string name = file;
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE("start " + std::to_string(start));
                Start();
                EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB, kC}));
                if (name == "order.txt")
                    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kA, kB, kC})) << "made again in cube order";
                else
                    EXPECT_EQ(m->orderList, kOrder);
                EXPECT_EQ(m->CubeAt(kWrong)->mCurColorIndex, name == "drawColor.txt" ? 0 : wrongNumber);
                EXPECT_EQ(m->CurModelPacket->CompleteCount, 3);
                // Set aside once, and the folder agrees with what is shown.
                EXPECT_TRUE(eng::Files::exists(folder() / (name + ".bad")));
                EXPECT_FALSE(eng::Files::exists(folder() / (name + ".bad2")));
                EXPECT_EQ(*ModelFiles::DecodeDrawColor(read(folder() / "drawColor.txt")), *m->cubeDataList);
                EXPECT_EQ(*ModelFiles::DecodeOrder(read(folder() / "order.txt")), m->orderList);
                EXPECT_EQ(*ModelFiles::DecodeGmtvm(read(folder() / "gmtvm.txt")), *m->gameModeToVoxModeList);
                EXPECT_TRUE(ModelFiles::DecodeColorList(read(folder() / "colorList.txt")));
            }
            eng::Files::removeFile(folder() / (name + ".bad"));
        }
}

// A folder where a progress file goes (as a file that cannot be opened): it is set aside at the start,
// so that the saves that follow land and keep every cube painted.
TEST_F(ProgressRepair, AFolderInAFilesPlaceIsSetAsideAndTheNextSavesLast) {
    for (const char* file : {"drawColor.txt", "order.txt", "gmtvm.txt", "colorList.txt"}) {
        SCOPED_TRACE(file);
        eng::Files::removeTree(folder());
        Start();
        Paint({kA, kB});
        Save();
        eng::Files::removeFile(folder() / file);
        ASSERT_TRUE(eng::Files::createDirectories(folder() / file / "x"));
        Start();
        EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB}));
        Paint({kC});
        Save();
        EXPECT_TRUE(eng::Files::isDirectory(folder() / (std::string(file) + ".bad")));
        Start();
        EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB, kC})) << "the last save lasted";
        EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kA, kB, kC}));
        for (const char* f : {"drawColor.txt", "order.txt", "gmtvm.txt", "colorList.txt"})
            EXPECT_TRUE(eng::Files::isFile(folder() / f)) << f;
    }
}

TEST_F(ProgressRepair, ASaveCutBetweenItsTwoReplacesLosesNoRightCube) {
    // replace 0 is "drawColor.txt", replace 1 "order.txt".
    for (int cut = 0; cut < 2; ++cut)
        for (bool kill : {false, true}) {
            SCOPED_TRACE((kill ? "killed at replace " : "failed replace ") + std::to_string(cut));
            eng::Files::removeTree(folder());
            Start();
            Paint({kC});
            Save();
            Paint({kA, kB});
            int seen = 0;
            auto stopAt = [&seen, cut, kill](const std::filesystem::path&, const std::filesystem::path&) {
                if (seen++ != cut) return true;
                if (kill) ::kill(::getpid(), SIGKILL);
                return false;
            };
            if (kill) {
                const pid_t child = ::fork();
                if (child == 0) {
                    eng::Files::setReplaceHook(stopAt);
                    Save();
                    ::_exit(3);  // the cut was never reached
                }
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            } else {
                eng::Files::setReplaceHook(stopAt);
                Save();
                eng::Files::setReplaceHook({});
            }
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE("start " + std::to_string(start));
                Start();
                if (cut == 0) {
                    // Neither file was replaced: the first save holds.
                    EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kC}));
                    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kC}));
                } else {
                    // The colours were replaced, the order not: the right cubes it lacks follow in cube order.
                    EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB, kC}));
                    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kC, kA, kB}));
                }
                EXPECT_EQ(*ModelFiles::DecodeOrder(read(folder() / "order.txt")), m->orderList);
            }
        }
}

TEST_F(ProgressRepair, OrderEntriesNotRightAreDroppedAndAFileThatDoesNotFitIsRebuiltFromTheOther) {
    Start();
    Paint(kOrder);
    Save();
    // A cube that is not right (the colours are the truth): dropped, the others keep their place.
    eng::Files::writeBytes(folder() / "order.txt", ModelFiles::EncodeOrder({kB, kWrong, kC}));
    Start();
    EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kB, kC, kA}));
    EXPECT_FALSE(eng::Files::exists(folder() / "order.txt.bad"));
    EXPECT_EQ(*ModelFiles::DecodeOrder(read(folder() / "order.txt")), m->orderList);
    // A cube twice or a key the model has no cube for: no order this model's saves wrote.
    for (const std::vector<std::uint16_t>& stored : {std::vector<std::uint16_t>{kB, kC, kB}, {kC, 7, kA}}) {
        eng::Files::writeBytes(folder() / "order.txt", ModelFiles::EncodeOrder(stored));
        Start();
        EXPECT_EQ(m->orderList, (std::vector<std::uint16_t>{kA, kB, kC}));
        EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB, kC}));
        EXPECT_TRUE(eng::Files::exists(folder() / "order.txt.bad"));
        eng::Files::removeFile(folder() / "order.txt.bad");
    }
    // The colours gone and the order there: the right cubes come back from it.
    eng::Files::removeFile(folder() / "drawColor.txt");
    Start();
    EXPECT_EQ(RightCubes(), (std::set<std::uint16_t>{kA, kB, kC}));
    EXPECT_EQ(*ModelFiles::DecodeDrawColor(read(folder() / "drawColor.txt")), *m->cubeDataList);
}

}  // namespace
