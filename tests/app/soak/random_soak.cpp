/*
 * Plays the game with random or replayed input, each life in a forked child process, and judges
 * how each child ended. run writes a life header to steps.txt and forks; the child boots the game,
 * compares the saved progress with floor.txt, then records, executes and checks one step after
 * another. The parent watches steps.txt for hangs and turns exit status, failure.txt or a
 * sanitizer report into the Result. The data folder and floor.txt outlive each life, so a life
 * tests what the one before it saved. shrink reruns shortened copies of a failing step list.
 */
#include "app/soak/random_soak.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/HeadlessRunner.h"
#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"

namespace soak {

namespace {

namespace fs = std::filesystem;

// One frame of game time; run counts 3600 of them to a simulated minute.
constexpr float kFrame = 1.0f / 60.0f;
// Tells the parent that failure.txt holds the reason.
constexpr int kExitFailed = 3;
// The end of a planned kill or cut, which the parent accepts like a clean exit.
constexpr int kExitKilled = 42;
constexpr int kHomeBacks = 12;        // backs a walk to the home may take
constexpr int kFramesPerBack = 45;    // a page's leave animation and what follows it
constexpr int kBootFrames = 60 * 60;  // the home must stand within a minute of game time
const std::pair<int, int> kSizes[] = {{540, 960}, {432, 960}, {640, 960}, {360, 640}};

// A splitmix64 step: neighbouring seeds such as 1 and 2 come out as unrelated numbers, so their
// random streams do not resemble each other. The arithmetic is unsigned and wraps on purpose.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A file that does not exist gives an empty list. The first life of a run relies on this, as
// floor.txt and damaged.txt are not there yet.
std::vector<std::string> readLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Writes straight to the file descriptor, with no buffer in the process, so a line survives _exit
// and SIGKILL and the parent sees the file grow at once. O_APPEND keeps the parent's headers and
// the child's steps in order in the same file.
void appendLine(const fs::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

// The result is cut at 255 characters, so text of unknown length is better joined outside. The
// values go to snprintf as they are and must match the pattern's types.
std::string format(const char* pattern, auto... values) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, values...);
    return buf;
}

// What a life is: which, its random stream, its screen, how many frames it may play and the clock's offset.
struct Plan {
    // Also sets the life's clock: life 3 starts 15 hours after life 0.
    int index = 0;
    std::uint64_t seed = 0;
    int width = 540, height = 960;
    // Bounds a random life only; a replayed one ends with its steps.
    long budget = 0;
    std::vector<std::string> steps;  // replayed steps; empty in a random life
    // Kept apart from steps because a replayed life can have a header and no steps; it must then
    // end at once, not play random ones.
    bool replay = false;
};

// parseHeader reads this same pattern back, so the two must change together.
std::string header(const Plan& p) {
    return format("life %d seed %llu size %dx%d budget %ld", p.index, static_cast<unsigned long long>(p.seed), p.width,
                  p.height, p.budget);
}

// Needs all five fields. On a line that is not a header p may be partly filled, so the caller has
// to drop it. The seed is read through a local of the type %llu expects and stored only on
// success.
bool parseHeader(const std::string& line, Plan& p) {
    unsigned long long seed = 0;
    return std::sscanf(line.c_str(), "life %d seed %llu size %dx%d budget %ld", &p.index, &seed, &p.width, &p.height,
                       &p.budget) == 5 &&
           (p.seed = seed, true);
}

// Correct cells of every picture with progress on disk, by (picture class, id), read as the game reads them.
using Progress = std::map<std::pair<int, int>, int>;

// One life of the game in this process.
class Life {
public:
    // Only random steps draw from rng_, so the seed in the header fixes a random life's choices
    // while a replay leaves the stream untouched.
    Life(const Plan& plan, fs::path runDir) : plan_(plan), run_(std::move(runDir)), rng_(mix(plan.seed)) {}

    // Ends the process on every path and never returns, since the child would otherwise go on in
    // the parent's loop in run.
    [[noreturn]] void play() {
        boot();
        checkStart();
        const int budget = static_cast<int>(plan_.budget);
        std::size_t next = 0;
        while (true) {
            std::string step;
            if (plan_.replay) {
                // Lines with # note how a life ended. They are skipped, so a recorded steps.txt
                // can be replayed as it is.
                while (next < plan_.steps.size() && plan_.steps[next].rfind("#", 0) == 0)
                    ++next;
                if (next >= plan_.steps.size()) break;
                step = plan_.steps[next++];
            } else {
                // With the budget used up the life quits, unless a kill is due: a kill 600 drawn
                // at frame 1100 of a 1200 frame budget keeps random steps coming until about frame
                // 1700.
                step = frames_ >= budget && killIn_ < 0 ? "quit" : randomStep();
            }
            // Written before the step runs, so after a crash or a hang the last line of the list
            // is the step that caused it.
            record(step);
            step_ = step;
            const bool goOn = execute(step);
            // Comes before track, so a failed step ends the process without touching the floor
            // file.
            check();
            track();
            if (!goOn || eng::World::current().quitRequested()) break;
        }
        // A kill still due lets the frames run out first.
        while (killIn_ >= 0)
            frame();
        endClean();
    }

private:
    void record(const std::string& line) { appendLine(run_ / "steps.txt", line); }

    // Keeps the first reason only, as later ones tend to follow from it. It does not end the
    // process, so the log sink can call it in the middle of a frame; check acts on it later.
    void fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

    // Ends the life if something has failed, leaving the reason in failure.txt for the parent.
    // _exit skips destructors and exit handlers, so nothing is saved or torn down on the way.
    void check() {
        if (failure_.empty()) return;
        // signature strips everything up to the colon after the frame number, so this layout must
        // stay in step with it. failure_ is joined outside format, which would cut a long one.
        std::string text = format("life %d, step \"%s\", frame %ld: ", plan_.index, step_.c_str(), frames_) + failure_;
        if (!recentLog_.empty()) {
            text += "\nlast log lines:";
            for (const auto& l : recentLog_)
                text += "\n  " + l;
        }
        appendLine(run_ / "failure.txt", text);
        // _exit does not flush stdio, so warnings still in a buffer would be lost.
        std::fflush(nullptr);
        ::_exit(kExitFailed);
    }

    // Routes the engine's log through the soak, so that an error line, or a lesser line with one
    // of the texts below, fails the life. The sink holds this, which is sound because play ends
    // the process while the Life still exists.
    void installLog() {
        eng::Log::setSink([this](eng::LogLevel level, const std::string& line) {
            const char* tag = level == eng::LogLevel::Error     ? "error"
                              : level == eng::LogLevel::Warning ? "warning"
                                                                : "info";
            recentLog_.push_back(std::string("[") + tag + "] " + line);
            // The last twelve lines are enough context for failure.txt.
            if (recentLog_.size() > 12) recentLog_.pop_front();
            if (level >= eng::LogLevel::Warning) std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
            if (level == eng::LogLevel::Error)
                fail("error log line: " + line);
            else if (line.find("could not be opened") != std::string::npos)
                fail("log line: " + line);
            else if (line.find("missing") != std::string::npos)
                fail("log line: " + line);
            // Every file is replaced whole, so not even a kill leaves one that its reader refuses.
            else if (line.find("refused") != std::string::npos || line.find("not readable") != std::string::npos)
                fail("a saved file did not load: " + line);
        });
    }

    // Order matters: the log sink comes first so that boot messages are judged too, and the data
    // folder and clock are set before the engine starts, so the boot already uses the run's own.
    void boot() {
        installLog();
        eng::Input::reset();
        eng::DataFolders::setRoot(run_ / "data");
        eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
        // A fixed clock, moved only by the soak, gives a replay the same game time as the recorded
        // life.
        eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 3, 14, 10, 0, 0, 0, eng::DateTimeKind::Utc));
        // Each life some hours after the last, so day roll-overs come too.
        eng::Clock::advance(5.0 * 3600.0 * plan_.index);
        const fs::path content = fs::path(DUDIRUZ_BUNDLE_DIR).parent_path();
        eng::EngineOptions options;
        options.contentDir = content;
        options.screenWidth = plan_.width;
        options.screenHeight = plan_.height;
        options.nullAudio = true;
        eng::bootEngine(options);
        RegisterGameComponents();
        LoadGameFonts();
        step_ = "boot";
        if (eng::PrefabDocument::loadSceneFile((content / "scenes" / "main.scene.json").string()).empty())
            fail("the main scene did not load");
        check();
        // Stops as soon as the home stands, so the frames a life has used by its first step depend
        // on how long the boot took.
        for (int i = 0; i < kBootFrames && !homeStands(); ++i)
            frame();
        if (!homeStands()) fail("the home never came");
        // Catches errors logged during the boot frames even though the home came.
        check();
    }

    // The home page can be active while UGUI_NormalRun is too, so both are asked; boot and the
    // home step wait on this.
    static bool homeStands() {
        return Global::HaveEnterGame && ABUIManagerDepend::m_Instance()->CheckIsActive("UGUI_Home") &&
               !ABUIManagerDepend::m_Instance()->CheckIsActive("UGUI_NormalRun");
    }

    // Every frame of a life passes through here, which keeps the clock, the frame total and the
    // kill countdown in step. After a quit request it does nothing, so the rest of a step runs out
    // without effect.
    void frame() {
        if (eng::World::current().quitRequested()) return;
        const int before = eng::Time::frameCount;
        eng::Clock::advance(kFrame);
        eng::World::current().frame(kFrame);
        ++frames_;
        if (eng::Time::frameCount == before) fail("the frame count did not advance");
        // The countdown is tested before it is lowered: 0 kills at the end of the next frame, 2 at
        // the end of the third, and -1 means no kill is due. run reads the frame total back from
        // the note.
        if (killIn_ >= 0 && killIn_-- == 0) {
            record(format("# killed after %ld frames", frames_));
            ::_exit(kExitKilled);
        }
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // --- the progress on disk and the lowest seen while playing

    Progress onDisk() {
        // Loads each saved picture through the game's own packet code into a throwaway packet, so
        // a count here is what the next real load would give.
        Progress out;
        PngManager* store = PngManager::m_Instance();
        const auto listing = eng::Files::list(fs::path(store->rootPath));
        if (listing) {
            for (const eng::DirEntry& e : *listing) {
                if (!e.isDirectory) continue;
                const bool imported = e.name.rfind("imp", 0) == 0;
                const int picClass = imported ? 1 : 0;
                const std::string digits = imported ? e.name.substr(3) : e.name;
                // Folder 1901 is picture 1901 of class 0 and imp12 is picture 12 of class 1;
                // folders with other names are passed over.
                if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
                const int id = std::atoi(digits.c_str());
                const auto bytes = eng::Files::readBytes(PNGPacket::FolderOf(id, picClass) / "maskData.txt");
                // A picture folder without a mask file has no progress to compare.
                if (!bytes) continue;
                PNGPacket probe(id, picClass);
                probe.trueColor = store->LoadSourceTexture(id, picClass);
                // The order is fixed by the short circuit: the texture must be there before its
                // cells are parsed, and the cells before the mask is laid over them.
                const bool read = probe.trueColor && probe.ParseTrueColorPNG() && probe.NewDeserializeMask(*bytes);
                // The texture was loaded just for this count, so it goes on success and failure
                // alike; otherwise each life would begin with the textures of all saved pictures
                // held.
                if (probe.trueColor) eng::Object::DestroyAsset(probe.trueColor.get());
                // An unreadable file is a failure of its own, not progress of zero.
                if (!read) {
                    fail("the progress of picture " + e.name + " does not load");
                    continue;
                }
                out[{picClass, id}] = probe.CompleteCount;
            }
        }
        return out;
    }

    // Each line holds class, id and count. Other lines are skipped, and a missing file gives no
    // floor at all.
    static Progress readProgress(const fs::path& file) {
        Progress p;
        for (const auto& line : readLines(file)) {
            int c = 0, id = 0, n = 0;
            if (std::sscanf(line.c_str(), "%d %d %d", &c, &id, &n) == 3) p[{c, id}] = n;
        }
        return p;
    }

    // Written beside the old file and renamed over it, so a process that dies in between leaves a
    // whole floor.txt. The stream is a temporary and is closed before the rename.
    void writeFloor() {
        std::string text;
        for (const auto& [key, n] : floor_)
            text += format("%d %d %d\n", key.first, key.second, n);
        const fs::path tmp = run_ / "floor.tmp";
        std::ofstream(tmp) << text;
        fs::rename(tmp, run_ / "floor.txt");
    }

    // The pictures whose cells are parsed, as the game holds them now.
    // The progress the game holds now: the cells of the pictures whose cells are parsed, and none for a picture
    // not started (a deleted one among them) or gone from the store (a deleted import), of those in `known`.
    static Progress inPlay(const Progress& known) {
        Progress out;
        PngManager* store = PngManager::m_Instance();
        for (const PacketMap* list : {&store->PNGList, &store->PNGImportList})
            for (const auto& p : *list) {
                if (!p) continue;
                // A picture that is started but not parsed gets no entry, so its floor stays as it
                // was.
                if (p->isParseData && p->TotalCount > 0)
                    out[{p->PicClass, p->PNGID}] = p->CompleteCount;
                else if (!p->isStartDraw && !p->isDrawOver)
                    out[{p->PicClass, p->PNGID}] = 0;
            }
        // The key is class then id, while GetPacket takes the id first. Reporting a vanished
        // picture as 0 keeps a deletion from looking like lost progress at the next start.
        for (const auto& [key, n] : known)
            if (!store->GetPacket(key.second, key.first)) out[key] = 0;
        return out;
    }

    // Names are relative to the root so that lists from different lives can be compared. Errors go
    // to ec, so a data folder that does not exist yet gives an empty set instead of an exception.
    static std::set<std::string> damagedFiles(const fs::path& root) {
        std::set<std::string> out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.find(".bad") != std::string::npos) out.insert(fs::relative(it->path(), root, ec).string());
        }
        return out;
    }

    // Compares what the last life left on disk with what it noted as the least that must be there,
    // then takes the disk as the new starting point.
    void checkStart() {
        step_ = "start";
        const auto known = readLines(run_ / "damaged.txt");
        std::string list;
        for (const auto& name : damagedFiles(run_ / "data")) {
            if (std::find(known.begin(), known.end(), name) == known.end())
                fail("a saved file did not load and was set aside: " + name);
            list += name + "\n";
        }
        std::ofstream(run_ / "damaged.txt") << list;
        const Progress disk = onDisk();
        for (const auto& [key, lowest] : readProgress(run_ / "floor.txt")) {
            // A picture absent from the disk counts as 0. With a floor of 12, finding 9 fails
            // while 12 or 15 passes, since more progress than the floor is no loss.
            auto it = disk.find(key);
            const int now = it == disk.end() ? 0 : it->second;
            if (now < lowest)
                fail(format("picture %d (class %d) has %d correct cells after the restart, fewer than %d before",
                            key.second, key.first, now, lowest));
        }
        // Must come before the floor is replaced, so a failing life leaves the old floor.txt in
        // the run folder.
        check();
        floor_ = disk;
        writeFloor();
    }

    // The pages on screen, written to the error output whenever they change, so a run shows where it went.
    void tracePages() {
        std::string shown;
        for (const auto& [name, page] : ABUIManagerDepend::m_Instance()->InstanceList)
            if (page && page->resource && page->resource->activeInHierarchy()) shown += " " + name;
        if (shown != pages_) std::fprintf(stderr, "[pages]%s\n", shown.c_str());
        pages_ = shown;
    }

    // After each step: the lowest progress of each picture seen in play.
    void track() {
        tracePages();
        bool changed = false;
        // During a life a known picture's floor only goes down. With 10 cells on disk and 14 in
        // play it stays 10, as a kill may lose the newest cells; when the player clears the
        // picture it drops to 0.
        for (const auto& [key, n] : inPlay(floor_)) {
            auto it = floor_.find(key);
            if (it == floor_.end() || n < it->second) {
                floor_[key] = n;
                changed = true;
            }
        }
        if (changed) writeFloor();
    }

    // Ends the life as a player's quit does and raises the floor to the exact final counts. Where
    // a kill after 14 cells need only leave the 10 once on disk, a clean quit must leave all 14.
    [[noreturn]] void endClean() {
        step_ = "quit";
        // The program's exit path: the headless runner's end of a script, then the pending saves.
        const app::HeadlessSummary end = app::HeadlessRunner(app::HeadlessOptions{}).run([this](float) { frame(); });
        if (end.errors > 0) fail("the end of the run logged an error");
        // Has to finish before the process ends, since the next life checks the disk against the
        // counts noted below.
        FinishPendingSaves();
        // What the player had at the quit is what the next start must find.
        for (const auto& [key, n] : inPlay(floor_))
            floor_[key] = n;
        writeFloor();
        check();
        // Must be the last line of the life, because run takes the number of frames played from
        // the list's last line.
        record(format("# quit after %ld frames", frames_));
        std::fflush(nullptr);
        // A real exit, unlike the kill paths: static destructors and exit handlers run, so a crash
        // in them still reaches the parent as a signal or status.
        std::exit(0);
    }

    // --- random steps

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float uniformF(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    static float width() { return static_cast<float>(eng::Screen::width()); }
    static float height() { return static_cast<float>(eng::Screen::height()); }

    // Rectangles of the UI elements that a press at their centre would hit.
    static void collectTargets(const eng::GameObject& o, std::vector<eng::Rect>& out) {
        // An inactive object hides its whole subtree, so the walk stops here.
        if (!o.activeInHierarchy()) return;
        for (const eng::Graphic* g : o.GetComponents<eng::Graphic>()) {
            // The first enabled graphic that takes presses decides for the object; the break
            // statements below keep it from being listed twice.
            if (!g->raycastTarget || !g->enabled()) continue;
            const auto* rt = eng::RectTransform::of(o.transform());
            if (!rt) break;
            const eng::Rect r = eng::RectTransformUtility::screenRect(rt);
            const eng::Vec2 c = r.center();
            if (r.width <= 0 || r.height <= 0 || c.x < 0 || c.y < 0 || c.x >= width() || c.y >= height()) break;
            // Asks the event system itself, so an element covered by another page, or by its own
            // child, is left out. Its children are still searched afterwards.
            const auto hits = eng::ui::EventSystem::RaycastAll(c);
            if (!hits.empty() && hits.front().gameObject.get() == &o) out.push_back(r);
            break;
        }
        for (const auto& child : o.children())
            collectTargets(*child, out);
    }

    eng::Vec2 anyPoint() { return {uniformF(0.0f, width() - 1.0f), uniformF(0.0f, height() - 1.0f)}; }

    // Mostly a point inside something on screen that takes presses, else anywhere.
    eng::Vec2 target() {
        // One point in five is picked blindly, which also tries places where nothing should react.
        if (uniform(0, 4) == 0) return anyPoint();
        std::vector<eng::Rect> rects;
        for (const auto& root : eng::World::current().roots())
            collectTargets(*root, rects);
        if (rects.empty()) return anyPoint();
        const eng::Rect r = rects[static_cast<std::size_t>(uniform(0, static_cast<int>(rects.size()) - 1))];
        const eng::Vec2 c = r.center();
        // Stays within 30% of the size from the centre: an element 100 wide centred at 200 gives
        // 170 to 230. The clamp keeps the point on screen when the element reaches past the edge.
        const float x = std::clamp(c.x + uniformF(-0.3f, 0.3f) * r.width, 0.0f, width() - 1.0f);
        const float y = std::clamp(c.y + uniformF(-0.3f, 0.3f) * r.height, 0.0f, height() - 1.0f);
        return {x, y};
    }

    // Draws a number from 0 to 999 against rising limits, so each kind's share is the gap to the
    // limit before it: 420 in 1000 are taps, 40 are holds and 3 are kills. The step is returned as
    // text and goes through execute's parser, so a random life and its replay use the same rounded
    // coordinates.
    std::string randomStep() {
        const int r = uniform(0, 999);
        if (r < 420) {
            const eng::Vec2 p = target();
            return format("tap %.1f %.1f", p.x, p.y);
        }
        if (r < 460) {
            const eng::Vec2 p = target();
            return format("hold %.1f %.1f %d", p.x, p.y, uniform(30, 120));
        }
        if (r < 470) {
            const eng::Vec2 a = target(), b = target();
            return format("press2 %.1f %.1f %.1f %.1f %d", a.x, a.y, b.x, b.y, uniform(2, 40));
        }
        if (r < 680) {
            // Drags go slowly and short or long; flings cover a long way in a few frames.
            const bool fling = r >= 600;
            // Half of the drags start on an element and half anywhere on the screen.
            const eng::Vec2 a = uniform(0, 1) ? target() : anyPoint();
            const float reach = fling ? 0.6f : 0.35f;
            // On a screen 540 wide a fling moves at most 324 sideways and a drag at most 189,
            // before the clamp to the screen.
            const eng::Vec2 b{std::clamp(a.x + uniformF(-reach, reach) * width(), 0.0f, width() - 1.0f),
                              std::clamp(a.y + uniformF(-reach, reach) * height(), 0.0f, height() - 1.0f)};
            return format("drag %.1f %.1f %.1f %.1f %d", a.x, a.y, b.x, b.y, fling ? uniform(2, 4) : uniform(6, 30));
        }
        if (r < 740) {
            const eng::Vec2 c = anyPoint();
            const float side = std::min(width(), height());
            // Start and end distance are drawn separately, as shares of the shorter side, so
            // pinches go both inwards and outwards.
            return format("pinch %.1f %.1f %.1f %.1f %d", c.x, c.y, uniformF(0.05f, 0.6f) * side,
                          uniformF(0.05f, 0.9f) * side, uniform(4, 20));
        }
        if (r < 830) return "back";
        if (r < 890) return format("wait %d", uniform(1, 240));
        if (r < 900) return format("away %d", uniform(1, 120));
        if (r < 920) {
            const auto& [w, h] = kSizes[static_cast<std::size_t>(uniform(0, std::size(kSizes) - 1))];
            return format("resize %d %d", w, h);
        }
        if (r < 980) return "home";
        if (r < 990) return "quit";
        // Counts file replaces, not frames, so this aims at the moment of saving, which a kill
        // would seldom hit.
        if (r < 995) return format("cut %d", uniform(1, 8));
        return format("kill %d", uniform(0, 600));
    }

    // --- steps, random or replayed

    void touch(eng::Vec2 p, int heldFrames, int finger = 0) {
        // The extra frame after the release lets the game handle it before the next step begins.
        eng::Input::touchDown(finger, p);
        frames(heldFrames);
        eng::Input::touchUp(finger, p);
        frame();
    }

    // False when the step ends the life.
    bool execute(const std::string& line) {
        // Each branch reads its numbers as part of its condition, so a known word with a number
        // missing matches no branch and fails as an unknown step.
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        float x = 0, y = 0, x2 = 0, y2 = 0;
        int n = 0;
        if (kind == "tap" && in >> x >> y) {
            touch({x, y}, 1);
        } else if (kind == "hold" && in >> x >> y >> n) {
            touch({x, y}, std::max(1, n));
        } else if (kind == "press2" && in >> x >> y >> x2 >> y2 >> n) {
            // A second finger taps while the first is held.
            eng::Input::touchDown(0, {x, y});
            // The hold is split around the second tap: 40 gives 20 frames before and 20 after, and
            // 1 still gives one on each side.
            frames(std::max(1, n / 2));
            touch({x2, y2}, 1, 1);
            frames(std::max(1, n / 2));
            eng::Input::touchUp(0, {x, y});
            frame();
        } else if (kind == "drag" && in >> x >> y >> x2 >> y2 >> n) {
            const eng::Vec2 a{x, y}, b{x2, y2};
            // A replayed list may hold any number; at least 1 keeps the division below defined.
            n = std::max(1, n);
            eng::Input::touchDown(0, a);
            frame();
            for (int i = 1; i <= n; ++i) {
                // The last move lands exactly on b, where the finger is then lifted; with n 4 the
                // finger advances a quarter of the way per frame.
                eng::Input::touchMove(0, eng::Vec2::LerpUnclamped(a, b, static_cast<float>(i) / static_cast<float>(n)));
                frame();
            }
            eng::Input::touchUp(0, b);
            frame();
        } else if (kind == "pinch" && in >> x >> y >> x2 >> y2 >> n) {
            n = std::max(1, n);
            eng::Input::pinchBegin({x, y}, x2);
            frame();
            for (int i = 1; i <= n; ++i) {
                // Here x2 and y2 are the start and end distance: from 100 to 300 in 4 moves gives
                // 150, 200, 250 and 300.
                eng::Input::pinchMove({x, y}, x2 + (y2 - x2) * static_cast<float>(i) / static_cast<float>(n));
                frame();
            }
            eng::Input::pinchEnd();
            frame();
        } else if (kind == "back") {
            eng::Input::keyDown(eng::KeyCode::Escape);
            frame();
            eng::Input::keyUp(eng::KeyCode::Escape);
            frame();
        } else if (kind == "wait" && in >> n) {
            frames(n);
        } else if (kind == "away" && in >> n) {
            // The app sent to the background for a while and brought back, as a phone's home button does.
            eng::World::current().applicationFocus(false);
            eng::World::current().applicationPause(true);
            // At least one frame runs between leaving and returning, so the two never fall into
            // the same frame.
            frames(std::max(1, n));
            eng::World::current().applicationFocus(true);
            eng::World::current().applicationPause(false);
            frame();
        } else if (kind == "resize" && in >> n >> x) {
            // The height was read into x, the next free variable, and is turned back into a whole
            // number here.
            eng::Screen::setSize(n, static_cast<int>(x));
            frame();
        } else if (kind == "home") {
            // Presses back until the home stands, at most 12 times with 47 frames each, or 564 in
            // all. These backs are not recorded, as play wrote only the home step and a replay
            // works them out again.
            for (int i = 0; i < kHomeBacks && !homeStands(); ++i) {
                execute("back");
                frames(kFramesPerBack);
            }
            // A back can also make the game ask to quit; the life then ends normally and a missing
            // home is no failure.
            if (!homeStands() && !eng::World::current().quitRequested())
                fail(format("the home did not come back within %d backs", kHomeBacks));
        } else if (kind == "quit") {
            return false;
        } else if (kind == "cut" && in >> n) {
            // The process ends at the n-th file replace from now, its new file written and not yet renamed.
            cutIn_ = std::max(1, n);
            // A count of 1 ends the process at the next replace. The counter is atomic, so the
            // count holds whichever thread does the replacing. A later cut step starts the count
            // anew.
            eng::Files::setReplaceHook([this](const fs::path&, const fs::path& target) {
                if (--cutIn_ == 0) {
                    // run skips the file name as a single word when it reads the frames from this
                    // note.
                    record(format("# cut at %s after %ld frames", target.filename().c_str(), frames_));
                    ::_exit(kExitKilled);
                }
                return true;
            });
        } else if (kind == "kill" && in >> n) {
            // The first kill stands; a later one cannot put it off.
            if (killIn_ < 0) killIn_ = std::max(0, n);
        } else {
            fail("a step the soak does not know: " + line);
        }
        return true;
    }

    Plan plan_;
    fs::path run_;
    std::mt19937_64 rng_;
    std::string failure_, step_, pages_;
    std::deque<std::string> recentLog_;
    long frames_ = 0;
    int killIn_ = -1;
    std::atomic<int> cutIn_{0};
    Progress floor_;
};

// The first lines of the error output that tell of a sanitizer report, or nothing.
std::string sanitizerReport(const fs::path& errFile) {
    const auto lines = readLines(errFile);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // A runtime error line from the undefined behaviour checks need not stop the program, so
        // the output is searched even for a life that ended normally.
        if (l.find("ERROR: AddressSanitizer") != std::string::npos ||
            l.find("ERROR: LeakSanitizer") != std::string::npos || l.find("runtime error:") != std::string::npos) {
            std::string text;
            // Up to 40 lines from the first match hold the report without the rest of the log.
            for (std::size_t j = i; j < lines.size() && j < i + 40; ++j)
                text += lines[j] + "\n";
            return text;
        }
    }
    return {};
}

// Cuts a step list into lives at their headers. Steps before the first header belong to no life
// and are dropped, and when a header is removed its steps fall to the life before it.
std::vector<Plan> replayPlans(const std::vector<std::string>& steps) {
    std::vector<Plan> plans;
    for (const auto& line : steps) {
        Plan p;
        if (parseHeader(line, p)) {
            p.replay = true;
            plans.push_back(p);
        } else if (!plans.empty() && !line.empty()) {
            plans.back().steps.push_back(line);
        }
    }
    return plans;
}

}  // namespace

namespace {

// The failure's first line without its place (life, step, frame) and without numbers.
std::string signature(const std::string& failure) {
    // A failure such as life 2, step "back", frame 310: error log line: slot 7 becomes error log
    // line: slot, so the same fault matches although it shows up in another life, at another frame
    // or with other numbers.
    std::string line = failure.substr(0, failure.find('\n'));
    if (const auto at = line.find("frame "); at != std::string::npos)
        if (const auto colon = line.find(": ", at); colon != std::string::npos) line = line.substr(colon + 2);
    if (const auto at = line.find("ERROR: "); at != std::string::npos) line = line.substr(at);
    std::string out;
    for (char c : line)
        if (c < '0' || c > '9') out += c;
    return out;
}

}  // namespace

// Looks for a shorter step list that fails in the same way by leaving out lines and playing the
// rest again. It assumes the first remaining line is a life header. Each try is a full run, so the
// cost grows with the length of the list.
std::vector<std::string> shrink(Options options, const Result& failing) {
    const std::string want = signature(failing.failure);
    std::vector<std::string> steps;
    for (const auto& l : options.replay)
        if (!l.empty() && l[0] != '#') steps.push_back(l);
    const fs::path base = options.runDir;
    int tries = 0;
    auto stillFails = [&](const std::vector<std::string>& candidate) {
        options.replay = candidate;
        // Every try uses the same folder, which run empties first; the original run's files next
        // to it are kept.
        options.runDir = base / "shrink";
        const Result r = run(options);
        ++tries;
        // Any other failure does not count, or the list could shrink towards a different fault.
        return !r.ok && signature(r.failure) == want;
    };
    // Removing runs of lines, halving the run length down to single lines; the first life header stays.
    for (std::size_t chunk = std::max<std::size_t>(1, steps.size() / 2); chunk >= 1; chunk /= 2) {
        for (std::size_t at = 1; at < steps.size();) {
            std::vector<std::string> candidate(steps.begin(), steps.begin() + static_cast<long>(at));
            const std::size_t end = std::min(steps.size(), at + chunk);
            candidate.insert(candidate.end(), steps.begin() + static_cast<long>(end), steps.end());
            if (stillFails(candidate)) {
                // The position stays, because the lines after the removed ones have moved up to
                // it.
                steps = candidate;
                std::fprintf(stderr, "shrink: %zu lines (try %d)\n", steps.size(), tries);
            } else {
                // These lines are needed at this run length, so the search moves past them; a
                // shorter run may still remove some.
                at = end;
            }
        }
        if (chunk == 1) break;
    }
    return steps;
}

// Takes single numbers and inclusive ranges separated by commas: 3,5-7 gives 3, 5, 6 and 7. A part
// without a number is skipped, and a range that runs backwards gives nothing.
std::vector<std::uint64_t> parseSeeds(const std::string& text) {
    std::vector<std::uint64_t> seeds;
    std::stringstream list(text);
    for (std::string part; std::getline(list, part, ',');) {
        unsigned long long a = 0, b = 0;
        // The range has to be tried first, since the single pattern would read 5-7 as 5.
        if (std::sscanf(part.c_str(), "%llu-%llu", &a, &b) == 2) {
            for (unsigned long long s = a; s <= b; ++s)
                seeds.push_back(s);
        } else if (std::sscanf(part.c_str(), "%llu", &a) == 1) {
            seeds.push_back(a);
        }
    }
    return seeds;
}

// Plays lives until the simulated time is used up, the replay list ends or a life fails. With a
// replay list, the minutes and the seed have no effect.
Result run(const Options& options) {
    Result result;
    std::error_code ec;
    // Everything in the run folder is deleted first, as saved pictures or a floor from an earlier
    // run would change the outcome. The caller must not pass a folder that holds anything else.
    fs::remove_all(options.runDir, ec);
    fs::create_directories(options.runDir, ec);
    const fs::path stepsFile = options.runDir / "steps.txt";
    const std::vector<Plan> replay = replayPlans(options.replay);
    // Simulated minutes as frames at 60 a second: 0.2 minutes are 720.
    long left = static_cast<long>(options.minutes * 3600.0);
    // Separate from the lives' own generators, so the number of steps in a life does not shift the
    // screen size drawn for the next.
    std::mt19937_64 lives(mix(options.seed ^ 0x5eedull));
    for (int index = 0;; ++index) {
        Plan plan;
        if (!options.replay.empty()) {
            if (static_cast<std::size_t>(index) >= replay.size()) break;
            plan = replay[static_cast<std::size_t>(index)];
        } else {
            if (left <= 0) break;
            plan.index = index;
            // Seed 2 with index 1 gives 2000007 before mixing, so neighbouring seeds do not share
            // lives at these run lengths.
            plan.seed = mix(options.seed * 1000003ull + static_cast<std::uint64_t>(index));
            const auto& [w, h] = kSizes[lives() % std::size(kSizes)];
            plan.width = w;
            plan.height = h;
            // Between 1200 and 8399 frames, or 20 to 140 seconds of play, but no more than the
            // time left.
            plan.budget = std::min<long>(left, 1200 + static_cast<long>(lives() % 7200));
        }
        // The parent writes the header before the fork, so it is in the list ahead of the child's
        // first step.
        appendLine(stepsFile, header(plan));
        const fs::path errFile = options.runDir / ("life-" + std::to_string(index) + ".err");
        // Output still buffered at the fork would be copied into the child and printed twice.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) {
            result.ok = false;
            result.failure = "fork failed";
            break;
        }
        if (pid == 0) {
            const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // The child's error output goes to a file of its own, where sanitizerReport looks for
            // it after the end.
            if (fd >= 0) ::dup2(fd, 2);
            Life(plan, options.runDir).play();
        }
        // Watch the step list grow; a life that stops making steps is hung.
        auto lastChange = std::chrono::steady_clock::now();
        std::uintmax_t lastSize = 0;
        int status = 0;
        bool hung = false;
        while (true) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            // The size of the step list is the sign of life. Boot, a long step and the closing
            // quit add no lines while they run, so hangSeconds must be longer than the slowest of
            // them.
            const std::uintmax_t size = fs::file_size(stepsFile, ec);
            const auto now = std::chrono::steady_clock::now();
            if (size != lastSize) {
                lastSize = size;
                lastChange = now;
            } else if (now - lastChange > std::chrono::seconds(options.hangSeconds)) {
                // Noted before the kill, because the status alone would then read as a crash by
                // signal.
                hung = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ++result.lives;
        long played = 0;
        const auto lifeSteps = readLines(stepsFile);
        // Only a life that wrote its closing note gives a frame count; after a crash or a failure
        // played stays 0.
        if (!lifeSteps.empty() && (std::sscanf(lifeSteps.back().c_str(), "# quit after %ld", &played) == 1 ||
                                   std::sscanf(lifeSteps.back().c_str(), "# killed after %ld", &played) == 1 ||
                                   std::sscanf(lifeSteps.back().c_str(), "# cut at %*s after %ld", &played) == 1))
            result.frames += played;
        std::string why;
        const std::string report = sanitizerReport(errFile);
        // The order runs from the most telling cause to the least: a hang explains its own kill
        // signal, and a sanitizer report says more than the exit status that comes with it.
        if (hung) {
            why = "life " + std::to_string(index) + " made no step for " + std::to_string(options.hangSeconds) +
                  " s (hung); its last step is the list's last line";
        } else if (!report.empty()) {
            why = "life " + std::to_string(index) + ": sanitizer report\n" + report;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kExitFailed) {
            const auto lines = readLines(options.runDir / "failure.txt");
            for (const auto& l : lines)
                why += l + "\n";
        } else if (WIFSIGNALED(status)) {
            why = "life " + std::to_string(index) + " crashed with signal " + std::to_string(WTERMSIG(status));
        } else if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kExitKilled)) {
            why = "life " + std::to_string(index) + " ended with status " + std::to_string(WEXITSTATUS(status));
        }
        if (!why.empty()) {
            result.ok = false;
            // The path goes on a line after the reason, out of sight of signature, which compares
            // first lines only.
            result.failure = why + "\n(error output: " + errFile.string() + ")";
            break;
        }
        // A life that ended early leaves its frames to the next.
        left -= std::max(1L, played);
    }
    // Read after the loop, so it holds the headers and steps of all lives up to the failing one
    // and can be passed back as options.replay.
    result.steps = readLines(stepsFile);
    return result;
}

}  // namespace soak
