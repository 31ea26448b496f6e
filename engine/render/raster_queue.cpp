#include "engine/render/raster_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <climits>
#include <cstring>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/render/pixel_rows.h"

namespace eng::raster {
namespace {

// Bands per thread: more bands than threads evens out rows that cost more than others, and a 1080-pixel
// wide band of 40 rows keeps its colour and depth (about 350 KB) in a core's own cache.
constexpr int kBandsPerThread = 6;
// Bands whatever the threads: a frame drawn band by band keeps each band's rows in cache from the first
// draw to the last, so that even one thread writes the target out to memory once, not once per layer.
constexpr int kMinBands = 48;
// Fewer rows than this in a band cost more in repeated set-up than they gain.
constexpr int kMinBandRows = 32;
// The least work (pixels drawn, roughly) worth handing to another thread: about what waking one costs.
constexpr int64_t kMinJobWork = 32 * 1024;

int defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(cores), 1, 8);
}

std::atomic<int>& threadSetting() {
    static std::atomic<int> threads{defaultThreads()};
    return threads;
}

// A 512 x 512 model thumbnail takes as long in bands as at once (its time goes to the vertices, which
// the recording thread works out), so it draws at once; a 1080 x 1920 frame gains several times over.
std::atomic<int64_t>& minPixelSetting() {
    static std::atomic<int64_t> pixels{int64_t{1} << 19};
    return pixels;
}

using Clock = std::chrono::steady_clock;

// Sleeping on a 32-bit word while it holds `seen` (a return may be spurious), and waking up to `count`
// of the threads asleep on it: the kernel's futex on Linux (one call for any count), the standard atomic
// wait elsewhere.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
void sleepOn(std::atomic<uint32_t>& word, uint32_t seen) {
#ifdef __linux__
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
#else
    word.wait(seen);
#endif
}
void wakeOn(std::atomic<uint32_t>& word, int count) {
#ifdef __linux__
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
#else
    (void)count;
    word.notify_all();
#endif
}

int64_t ticks(Clock::time_point t) {
    return t.time_since_epoch().count();
}

// Waits without sleeping while `waiting()` holds, reading the clock every 64 turns: false once the clock
// passes `deadline()` (ticks, read again each time, as it may move on meanwhile).
template <class Waiting, class Deadline>
bool spinWhile(Waiting waiting, Deadline deadline) {
    for (unsigned turn = 1; waiting(); ++turn) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if ((turn & 63) == 0 && ticks(Clock::now()) >= deadline()) return false;
    }
    return true;
}

constexpr std::chrono::microseconds kAwake{100};  // workers after a run that came right after another
constexpr std::chrono::microseconds kFinish{50};  // the caller, for the last jobs of a run
// Workers called awake while a list is recorded wait so much longer than lists take to record; lists
// that take longer than kLongRecording to record leave them asleep (their wake is a small share then).
constexpr std::chrono::microseconds kRecordingMargin{50};
constexpr std::chrono::microseconds kLongRecording{300};

// A persistent pool: `threads - 1` workers and the calling thread take jobs 0..count-1 in turn.
//
// A run opens under a new id, and workers join it without a lock: a worker counts itself in, then looks
// whether the run is still open; the caller closes it once every job is taken and waits only for those
// counted in, so a worker that comes too late never touches the run's jobs. Workers wait awake (spinning
// on the signal word) while a run is expected soon: after a run that came right after another (several
// targets or passes of one frame) and when a list bound for the pool is being recorded (prepare); else
// they sleep on the signal word, and a run wakes only as many of them as it has jobs to share.
class BandPool {
public:
    explicit BandPool(int threads) {
        for (int i = 1; i < threads; ++i)
            workers_.emplace_back([this] { loop(); });
    }
    ~BandPool() {
        stop_.store(true);
        signal_.fetch_add(1);
        wakeOn(signal_, INT_MAX);
        for (std::thread& t : workers_)
            t.join();
    }
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // A run comes soon: up to `helpers` workers wait for it awake until `until`.
    void prepare(int helpers, Clock::time_point until) {
        stayAwake(until);
        wake(helpers);
    }

    // Returns when every job has run.
    void run(int count, const std::function<void(int)>& job) {
        const auto start = Clock::now();
        job_ = &job;
        count_ = count;
        next_.store(0, std::memory_order_relaxed);
        if (++runs_ == 0) ++runs_;
        open_.store(runs_);
        wake(count - 1);
        take(job, count);
        open_.store(0);
        // Those counted in have taken their last job, or are on it.
        const int64_t finishBy = ticks(Clock::now() + kFinish);
        const auto inside = [this] { return inside_.load(std::memory_order_acquire) != 0; };
        if (!spinWhile(inside, [finishBy] { return finishBy; })) {
            while (inside_.load() != 0) {
                const uint32_t seen = finished_.load();
                callerAsleep_.store(true);
                if (inside_.load() != 0) sleepOn(finished_, seen);
                callerAsleep_.store(false);
            }
        }
        const auto end = Clock::now();
        if (start - lastEnd_ < kAwake) stayAwake(end + kAwake);
        lastEnd_ = end;
    }

private:
    void take(const std::function<void(int)>& job, int count) {
        for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next_.fetch_add(1, std::memory_order_relaxed))
            job(i);
    }

    void stayAwake(Clock::time_point until) {
        const int64_t t = ticks(until);
        int64_t now = awakeUntil_.load();
        while (now < t && !awakeUntil_.compare_exchange_weak(now, t)) {
        }
    }

    // Moves the signal on and wakes up to n sleeping workers, less those awake and idle. Waking a thread
    // costs the waker several microseconds, so the caller wakes one and each woken worker up to two more.
    void wake(int n) {
        signal_.fetch_add(1);
        n = std::min(n - idle_.load(), sleepers_.load());
        if (n <= 0) return;
        toWake_.store(n);
        passOnWakes(1);
    }

    // Wakes up to `most` of the workers still to wake.
    void passOnWakes(int most) {
        int left = toWake_.load();
        int k = 0;
        do {
            k = std::min(left, most);
        } while (k > 0 && !toWake_.compare_exchange_weak(left, left - k));
        if (k > 0 && sleepers_.load() > 0) wakeOn(signal_, k);
    }

    void join(uint32_t id) {
        inside_.fetch_add(1);
        // Still open once counted in: the caller waits for this worker.
        if (open_.load() == id) take(*job_, count_);
        if (inside_.fetch_sub(1) == 1) {
            finished_.fetch_add(1);
            if (callerAsleep_.load()) wakeOn(finished_, 1);
        }
    }

    void loop() {
        uint32_t joined = 0;  // the last run this worker joined
        for (;;) {
            const uint32_t seen = signal_.load();
            if (stop_.load()) return;
            const uint32_t id = open_.load();
            if (id != 0 && id != joined) {
                joined = id;
                join(id);
                continue;
            }
            const auto awakeUntil = [this] { return awakeUntil_.load(std::memory_order_relaxed); };
            if (ticks(Clock::now()) < awakeUntil()) {
                idle_.fetch_add(1);
                const bool called =
                    spinWhile([&] { return signal_.load(std::memory_order_acquire) == seen; }, awakeUntil);
                idle_.fetch_sub(1);
                if (called) continue;
            }
            sleepers_.fetch_add(1);
            if (signal_.load() == seen) sleepOn(signal_, seen);
            sleepers_.fetch_sub(1);
            passOnWakes(2);
        }
    }

    std::vector<std::thread> workers_;
    // The run's jobs: written before its id opens, read by workers that joined it.
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    uint32_t runs_ = 0;  // the caller's (runs are one at a time)
    Clock::time_point lastEnd_{};
    std::atomic<uint32_t> open_{0};    // the open run's id, 0 between runs
    std::atomic<uint32_t> signal_{0};  // moves on with every run and call; workers sleep on it
    std::atomic<uint32_t> finished_{0};  // moves on when the last worker counted in leaves; the caller sleeps on it
    std::atomic<int> next_{0};
    std::atomic<int> inside_{0};  // workers counted in to a run
    std::atomic<int> idle_{0};    // workers awake between runs
    std::atomic<int> sleepers_{0};
    std::atomic<int> toWake_{0};  // sleeping workers that the woken ones are to wake
    std::atomic<bool> callerAsleep_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> awakeUntil_{0};  // clock ticks
};

// One pool for the process, shared by every thread's lists one run at a time; never torn down at exit,
// so that buffers destroyed late still find it.
std::mutex& poolMutex() {
    static auto* m = new std::mutex;
    return *m;
}

BandPool*& poolSlot() {
    static BandPool* pool = nullptr;
    return pool;
}

void runOnPool(int threads, int count, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> l(poolMutex());
    BandPool*& pool = poolSlot();
    if (!pool || pool->threads() != threads) {
        delete pool;
        pool = new BandPool(threads);
    }
    pool->run(count, job);
}

// Skipped while another thread runs a list: its workers are busy anyway.
void prepareOnPool(int threads, int helpers, Clock::time_point until) {
    std::unique_lock<std::mutex> l(poolMutex(), std::try_to_lock);
    BandPool* pool = l ? poolSlot() : nullptr;
    if (pool && pool->threads() == threads) pool->prepare(helpers, until);
}

bool samePaint(const Paint& a, const Paint& b) {
    const TexelView &s = a.texture, &t = b.texture;
    return s.data == t.data && s.width == t.width && s.height == t.height && s.opaque == t.opaque &&
           s.white == t.white && s.filter == t.filter && s.wrap == t.wrap && a.shade == b.shade &&
           a.numAlpha == b.numAlpha && a.blend == b.blend && a.depthTest == b.depthTest &&
           a.depthWrite == b.depthWrite && a.cull == b.cull && a.clip.x0 == b.clip.x0 && a.clip.y0 == b.clip.y0 &&
           a.clip.x1 == b.clip.x1 && a.clip.y1 == b.clip.y1;
}

// Rows first..last (inclusive) inside `clip` that a shape spanning lo..hi in y may touch, `margin` rows
// wider. Anything not finite gets the whole clip: the drawing code decides what it draws.
// Columns of `clip` that a shape spanning lo..hi in x may touch (the whole clip when not finite).
int64_t columnSpan(float lo, float hi, const Clip& clip) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return clip.x1 - clip.x0;
    const float l = std::max(lo, static_cast<float>(clip.x0)), h = std::min(hi, static_cast<float>(clip.x1));
    return h > l ? static_cast<int64_t>(h - l) + 1 : 0;
}

bool rowSpan(float lo, float hi, int margin, const Clip& clip, int& first, int& last) {
    first = clip.y0;
    last = clip.y1 - 1;
    if (std::isfinite(lo) && std::isfinite(hi)) {
        const float big = kMaxCoord * 4;
        first = std::max(first, static_cast<int>(std::floor(std::clamp(lo, -big, big))) - margin);
        last = std::min(last, static_cast<int>(std::ceil(std::clamp(hi, -big, big))) + margin);
    }
    return first <= last;
}

// Columns [first, last) inside `clip` that a shape spanning lo..hi in x may touch, `margin` columns wider
// (the whole clip when not finite).
void columnBounds(float lo, float hi, int margin, const Clip& clip, int& first, int& last) {
    first = clip.x0;
    last = clip.x1;
    if (std::isfinite(lo) && std::isfinite(hi)) {
        const float big = kMaxCoord * 4;
        first = std::max(first, static_cast<int>(std::floor(std::clamp(lo, -big, big))) - margin);
        last = std::min(last, static_cast<int>(std::ceil(std::clamp(hi, -big, big))) + margin + 1);
    }
    if (last < first) last = first;
}

// The same pixels sampled: the same paint over the same version of the same texture store.
bool samePicture(const Paint& a, const Paint& b) {
    if (!samePaint(a, b)) return false;
    return !a.texture.valid() ||
           (a.texture.source != 0 && a.texture.source == b.texture.source && a.texture.version == b.texture.version);
}

template <class T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Clip unite(const Clip& a, const Clip& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Registry of every thread's recording, reachable for as long as the process runs.
std::mutex& registryMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<Recording*>& spareRecordings() {
    static auto* spare = new std::vector<Recording*>;
    return *spare;
}

thread_local Recording* tlsRecording = nullptr;

// Gives the thread's recording back when the thread ends, after running what it still holds.
struct RecordingHolder {
    ~RecordingHolder() {
        Recording* r = tlsRecording;
        if (!r) return;
        Recording::runPending();
        tlsRecording = nullptr;
        std::lock_guard<std::mutex> l(registryMutex());
        spareRecordings().push_back(r);
    }
};
thread_local RecordingHolder tlsHolder;

Recording& threadRecording() {
    if (!tlsRecording) {
        {
            std::lock_guard<std::mutex> l(registryMutex());
            auto& spare = spareRecordings();
            if (!spare.empty()) {
                tlsRecording = spare.back();
                spare.pop_back();
            }
        }
        if (!tlsRecording) tlsRecording = new Recording;
        (void)&tlsHolder;  // constructed with the first use, so that it gives the recording back
    }
    return *tlsRecording;
}

}  // namespace

struct Recording::Lists {
    enum class Kind : uint8_t { Triangle, Triangles, Rect, Line, Clear, ClearDepth };
    struct Item {
        Kind kind;
        bool perspective;
        uint32_t index;  // into the list of its kind
    };
    struct Tri {
        ScreenVertex a, b, c;
        uint32_t paint;
    };
    struct TriangleRun {
        uint32_t first, count;  // vertices from runVertices[first], count triangles
        uint32_t paint;
    };
    struct RectDraw {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        Color32 color;
        uint32_t paint;
    };
    static_assert(offsetof(RectDraw, paint) == 9 * sizeof(float));
    struct LineDraw {
        Vec2 a, b;
        Color32 color;
        Clip clip;
    };

    std::vector<Item> items;
    std::vector<Tri> tris;
    std::vector<TriangleRun> runs;
    std::vector<ScreenVertex> runVertices;
    std::vector<RectDraw> rects;
    std::vector<LineDraw> lines;
    std::vector<Color32> clears;
    std::vector<Paint> paints;
    // Items reaching each band, in drawing order.
    std::vector<std::vector<uint32_t>> bands;
    // The pixels each item may touch, conservatively, inside its clip.
    std::vector<Clip> boxes;
    FrameBuffer* target = nullptr;
    // Some recorded draw writes depth: a cover of the whole target does not make it disappear.
    bool writesDepth = false;
    // Some recorded draw tests or writes depth, so pixels may depend on depth from before the list.
    bool usesDepth = false;
    // The first item sets every pixel whatever the target held: the list alone decides the picture.
    bool fromScratch = false;
    // The target holds exactly what the recording's previous list drew, untouched since.
    bool continues = false;
    // Per band, the pixels to draw again when only what changed is drawn (runChanged).
    std::vector<Clip> damage;
    std::vector<int> changedBands;
    int64_t work = 0;  // pixels the draws reach, roughly
    int threads = 1;
    int bandRows = 1;
    int bandCount = 0;

    void noteDepth(const Paint& p, FrameBuffer& fb) {
        if (!fb.depth_ || !(p.depthTest || p.depthWrite)) return;
        fb.depthDirty_ = true;
        usesDepth = true;
        if (p.depthWrite) writesDepth = true;
    }

    uint32_t paintIndex(const Paint& p) {
        if (paints.empty() || !samePaint(paints.back(), p)) paints.push_back(p);
        return static_cast<uint32_t>(paints.size() - 1);
    }

    // `columns`: how wide the draw is, for the estimate of the list's work; `x0`..`x1`: the columns it
    // may touch.
    void add(Kind kind, bool perspective, uint32_t index, int firstRow, int lastRow, int64_t columns, int x0, int x1) {
        work += columns * (lastRow - firstRow + 1);
        const auto id = static_cast<uint32_t>(items.size());
        items.push_back({kind, perspective, index});
        boxes.push_back({x0, std::max(firstRow, 0), x1, lastRow + 1});
        const int b0 = std::max(firstRow, 0) / bandRows;
        const int b1 = std::min(lastRow / bandRows, bandCount - 1);
        for (int b = b0; b <= b1; ++b)
            bands[static_cast<size_t>(b)].push_back(id);
    }

    // Forgets the recorded draws (the band layout stays).
    void dropDraws() {
        items.clear();
        tris.clear();
        runs.clear();
        runVertices.clear();
        rects.clear();
        lines.clear();
        clears.clear();
        paints.clear();
        for (auto& b : bands)
            b.clear();
        boxes.clear();
        writesDepth = false;
        usesDepth = false;
        fromScratch = false;
        work = 0;
    }

    void reset() {
        dropDraws();
        target = nullptr;
        continues = false;
    }

    // Called before recording something that sets every pixel of the target whatever it held: the
    // colour-only draws before it cannot show, so they are not run at all.
    void coverWhole() {
        if (writesDepth) return;
        dropDraws();
        fromScratch = true;
    }

    // Whether item i here draws exactly what item j of `o` drew.
    bool sameItem(uint32_t i, const Lists& o, uint32_t j) const {
        const Item &a = items[i], &b = o.items[j];
        if (a.kind != b.kind || a.perspective != b.perspective || !sameBytes(boxes[i], o.boxes[j])) return false;
        switch (a.kind) {
            case Kind::Triangle: {
                const Tri &x = tris[a.index], &y = o.tris[b.index];
                return sameBytes(x.a, y.a) && sameBytes(x.b, y.b) && sameBytes(x.c, y.c) &&
                       samePicture(paints[x.paint], o.paints[y.paint]);
            }
            case Kind::Triangles: {
                const TriangleRun &x = runs[a.index], &y = o.runs[b.index];
                return x.count == y.count && samePicture(paints[x.paint], o.paints[y.paint]) &&
                       std::memcmp(runVertices.data() + x.first, o.runVertices.data() + y.first,
                                   sizeof(ScreenVertex) * 3 * x.count) == 0;
            }
            case Kind::Rect: {
                const RectDraw &x = rects[a.index], &y = o.rects[b.index];
                return std::memcmp(&x, &y, offsetof(RectDraw, paint)) == 0 &&
                       samePicture(paints[x.paint], o.paints[y.paint]);
            }
            case Kind::Line: return sameBytes(lines[a.index], o.lines[b.index]);
            case Kind::Clear: return sameBytes(clears[a.index], o.clears[b.index]);
            case Kind::ClearDepth: return true;
        }
        return false;
    }
};

void setBandThreads(int threads) {
    runPending();
    threadSetting().store(std::clamp(threads, 1, kMaxBandThreads));
}

int bandThreads() {
    return threadSetting().load();
}

void setBandMinPixels(int64_t pixels) {
    runPending();
    minPixelSetting().store(std::max<int64_t>(pixels, 0));
}

int64_t bandMinPixels() {
    return minPixelSetting().load();
}

bool Recording::records(const FrameBuffer& fb) {
    return !fb.view_ && !fb.empty() && int64_t{fb.width_} * fb.height_ >= minPixelSetting().load();
}

void runJobs(int count, const std::function<void(int)>& job) {
    const int threads = threadSetting().load();
    if (threads <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    runOnPool(threads, count, job);
}

Recording* Recording::forTarget(FrameBuffer& fb) {
    if (fb.view_) return nullptr;
    Recording* r = tlsRecording;
    if (r && r->target_ == &fb) return r;
    if (r && r->target_) r->run();
    if (!records(fb)) return nullptr;
    Recording& mine = threadRecording();
    mine.begin(fb);
    return &mine;
}

void Recording::runPending() {
    Recording* r = tlsRecording;
    if (r && r->target_) r->run();
}

void Recording::begin(FrameBuffer& fb) {
    if (!lists_) lists_ = new Lists;
    Lists& l = *lists_;
    l.reset();
    l.target = &fb;
    l.threads = threadSetting().load();
    const int h = fb.height_;
    const int wanted = std::max(1, std::min(std::max(l.threads * kBandsPerThread, kMinBands), h / kMinBandRows));
    l.bandRows = (h + wanted - 1) / wanted;
    l.bandCount = (h + l.bandRows - 1) / l.bandRows;
    if (l.bands.size() < static_cast<size_t>(l.bandCount)) l.bands.resize(static_cast<size_t>(l.bandCount));
    l.continues = previousTarget_ == &fb && previousStore_ == fb.storeId_ && previousVersion_ == fb.version_;
    target_ = &fb;
    fb.pending_ = true;
    // The workers take a while to wake: they do so while this list is recorded, as the last one went to them.
    begun_ = Clock::now();
    if (lastJobs_ > 1 && l.threads > 1 && recordTime_ <= kLongRecording)
        prepareOnPool(l.threads, lastJobs_ - 1, begun_ + recordTime_ * 3 / 2 + kRecordingMargin);
}

void Recording::addTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p,
                            bool perspective) {
    int first, last;
    if (!rowSpan(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), 0, p.clip, first, last)) return;
    Lists& l = *lists_;
    l.noteDepth(p, *target_);
    l.tris.push_back({a, b, c, l.paintIndex(p)});
    const float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
    int x0, x1;
    columnBounds(left, right, 1, p.clip, x0, x1);
    // Half its bounds, roughly.
    const int64_t columns = columnSpan(left, right, p.clip) / 2;
    l.add(Lists::Kind::Triangle, perspective, static_cast<uint32_t>(l.tris.size() - 1), first, last, columns, x0, x1);
    target_->touch();
}

void Recording::addTriangles(const ScreenVertex* v, size_t count, const Paint& p, bool perspective) {
    float lo = v[0].y, hi = v[0].y, left = v[0].x, right = v[0].x;
    for (size_t i = 1; i < count * 3; ++i) {
        lo = std::min(lo, v[i].y);
        hi = std::max(hi, v[i].y);
        left = std::min(left, v[i].x);
        right = std::max(right, v[i].x);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) {  // let each triangle decide, as one by one
        for (size_t i = 0; i < count; ++i)
            addTriangle(v[3 * i], v[3 * i + 1], v[3 * i + 2], p, perspective);
        return;
    }
    int first, last;
    if (!rowSpan(lo, hi, 0, p.clip, first, last)) return;
    Lists& l = *lists_;
    l.noteDepth(p, *target_);
    l.runs.push_back({static_cast<uint32_t>(l.runVertices.size()), static_cast<uint32_t>(count), l.paintIndex(p)});
    l.runVertices.insert(l.runVertices.end(), v, v + count * 3);
    int x0, x1;
    columnBounds(left, right, 1, p.clip, x0, x1);
    l.add(Lists::Kind::Triangles, perspective, static_cast<uint32_t>(l.runs.size() - 1), first, last,
          columnSpan(left, right, p.clip), x0, x1);
    target_->touch();
}

void Recording::addRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                        Color32 color, const Paint& p) {
    int first, last;
    if (!rowSpan(y0, y1, 1, p.clip, first, last)) return;
    Lists& l = *lists_;
    const Clip whole{0, 0, target_->width_, target_->height_};
    const bool covers = x0 <= 0 && y0 <= 0 && x1 >= static_cast<float>(whole.x1) &&
                        y1 >= static_cast<float>(whole.y1) && p.clip.x0 == 0 && p.clip.y0 == 0 &&
                        p.clip.x1 == whole.x1 && p.clip.y1 == whole.y1;
    // Opaque wherever it draws: written as it is, or a full-alpha colour (times an opaque picture).
    const bool opaque = p.blend == BlendMode::Opaque ||
                        (p.shade == Shade::Modulate && color.a == 255 && (!p.texture.valid() || p.texture.opaque));
    if (covers && opaque) l.coverWhole();
    if (target_->depth_ && (p.depthTest || p.depthWrite)) l.usesDepth = true;
    l.rects.push_back({x0, y0, x1, y1, u0, v0, u1, v1, color, l.paintIndex(p)});
    int c0, c1;
    columnBounds(x0, x1, 1, p.clip, c0, c1);
    l.add(Lists::Kind::Rect, false, static_cast<uint32_t>(l.rects.size() - 1), first, last,
          columnSpan(x0, x1, p.clip), c0, c1);
    target_->touch();
}

void Recording::addLine(Vec2 a, Vec2 b, Color32 color, const Clip& clip) {
    int first, last;
    if (!rowSpan(std::min(a.y, b.y), std::max(a.y, b.y), 2, clip, first, last)) return;
    Lists& l = *lists_;
    l.lines.push_back({a, b, color, clip});
    int x0, x1;
    columnBounds(std::min(a.x, b.x), std::max(a.x, b.x), 2, clip, x0, x1);
    l.add(Lists::Kind::Line, false, static_cast<uint32_t>(l.lines.size() - 1), first, last, 1, x0, x1);
    target_->touch();
}

void Recording::addClear(Color32 color) {
    Lists& l = *lists_;
    l.coverWhole();
    l.clears.push_back(color);
    l.add(Lists::Kind::Clear, false, static_cast<uint32_t>(l.clears.size() - 1), 0, target_->height_ - 1,
          target_->width_ / 4, 0, target_->width_);  // a fill costs little a pixel
}

void Recording::addClearDepth() {
    lists_->writesDepth = true;
    lists_->add(Lists::Kind::ClearDepth, false, 0, 0, target_->height_ - 1, target_->width_ / 4, 0, target_->width_);
}

void Recording::run() {
    FrameBuffer& fb = *target_;
    target_ = nullptr;
    fb.pending_ = false;
    Lists& l = *lists_;
    // A list that alone decides the picture, over the picture its previous list drew: only the pixels
    // that some differing draw reaches are drawn again.
    const bool whole = l.fromScratch && !l.usesDepth;
    if (!l.items.empty()) {
        if (whole && l.continues && previous_)
            runChanged(*previous_);
        else
            runAll();
    }
    if (whole) {
        previousTarget_ = &fb;
        previousStore_ = fb.storeId_;
        previousVersion_ = fb.version_;
        if (!previous_) previous_ = new Lists;
        std::swap(lists_, previous_);
    } else if (previousTarget_ == &fb) {
        previousTarget_ = nullptr;
    }
    lists_->reset();
}

void Recording::runAll() {
    Lists& l = *lists_;
    shareOut(l.bandCount, l.work, [this](int b) { runBand(b, nullptr); });
}

// Bands sized to the work: a band thread's share is at least kMinJobWork, and work of less than two
// shares runs on the calling thread, where waking the workers would cost more than it gains. Job j runs
// steps count x j / jobs up to the next job's first, in order.
void Recording::shareOut(int count, int64_t work, const std::function<void(int)>& step) {
    int jobs = static_cast<int>(std::min<int64_t>(count, work / kMinJobWork));
    // Work enough for every thread: each step is a job of its own, so that the threads finish together
    // (all the workers wake either way).
    if (jobs >= lists_->threads) jobs = count;
    if (jobs < 2 || lists_->threads <= 1) {
        lastJobs_ = 0;
        for (int k = 0; k < count; ++k)
            step(k);
        return;
    }
    lastJobs_ = jobs;
    recordTime_ = (recordTime_ * 3 + (Clock::now() - begun_)) / 4;
    const std::function<void(int)> job = [&step, count, jobs](int j) {
        const int end = static_cast<int>(int64_t{count} * (j + 1) / jobs);
        for (int k = static_cast<int>(int64_t{count} * j / jobs); k < end; ++k)
            step(k);
    };
    runOnPool(lists_->threads, jobs, job);
}

// Items are matched in order: the common head and tail of the two lists, and between them pair by pair
// when both middles are as long, else all of both middles count as changed. Every pixel outside the
// boxes of the changed items is reached by the same draws in the same order as before, so it keeps its
// bytes; the changed boxes are drawn again with every draw that reaches them.
void Recording::runChanged(const Lists& before) {
    Lists& l = *lists_;
    std::vector<Clip>& damage = l.damage;
    damage.assign(static_cast<size_t>(l.bandCount), Clip{});
    const auto mark = [&](const Clip& box) {
        if (box.empty()) return;
        const int b0 = std::max(box.y0, 0) / l.bandRows, b1 = std::min((box.y1 - 1) / l.bandRows, l.bandCount - 1);
        for (int b = b0; b <= b1; ++b) {
            const Clip rows{0, b * l.bandRows, l.target->width_, std::min(l.target->height_, (b + 1) * l.bandRows)};
            damage[static_cast<size_t>(b)] = unite(damage[static_cast<size_t>(b)], intersect(box, rows));
        }
    };
    const size_t n = l.items.size(), m = before.items.size();
    size_t head = 0;
    while (head < n && head < m && l.sameItem(static_cast<uint32_t>(head), before, static_cast<uint32_t>(head)))
        ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head &&
           l.sameItem(static_cast<uint32_t>(n - 1 - tail), before, static_cast<uint32_t>(m - 1 - tail)))
        ++tail;
    if (n - tail - head == m - tail - head) {
        for (size_t i = head; i < n - tail; ++i)
            if (!l.sameItem(static_cast<uint32_t>(i), before, static_cast<uint32_t>(i))) {
                mark(l.boxes[i]);
                mark(before.boxes[i]);
            }
    } else {
        for (size_t i = head; i < n - tail; ++i)
            mark(l.boxes[i]);
        for (size_t i = head; i < m - tail; ++i)
            mark(before.boxes[i]);
    }
    // The work left, for sharing it out as a whole run does.
    std::vector<int>& changed = l.changedBands;
    changed.clear();
    int64_t work = 0;
    for (int b = 0; b < l.bandCount; ++b) {
        const Clip& d = damage[static_cast<size_t>(b)];
        if (d.empty()) continue;
        changed.push_back(b);
        for (uint32_t id : l.bands[static_cast<size_t>(b)]) {
            const Clip c = intersect(l.boxes[id], d);
            work += int64_t{c.x1 - c.x0} * (c.y1 - c.y0);
        }
    }
    shareOut(static_cast<int>(changed.size()), work, [this, &changed, &damage](int k) {
        const int b = changed[static_cast<size_t>(k)];
        runBand(b, &damage[static_cast<size_t>(b)]);
    });
}

void Recording::runBand(int band, const Clip* only) {
    const Lists& l = *lists_;
    FrameBuffer view = FrameBuffer::viewOf(*l.target);
    const int y0 = band * l.bandRows;
    const Clip rows = only ? *only : Clip{0, y0, view.width_, std::min(view.height_, y0 + l.bandRows)};
    uint32_t lastPaint = UINT32_MAX;
    Paint paint;
    const auto narrowed = [&](uint32_t index) -> const Paint& {
        if (index != lastPaint) {
            lastPaint = index;
            paint = l.paints[index];
            paint.clip = intersect(paint.clip, rows);
        }
        return paint;
    };
    // Fills the rows' rectangle of a colour or depth plane, a row at a time unless it spans whole rows.
    const auto fill = [&](auto* plane, auto value, auto&& fillRun) {
        const size_t width = static_cast<size_t>(rows.x1 - rows.x0);
        if (rows.x0 == 0 && rows.x1 == view.width_) {
            fillRun(plane + static_cast<size_t>(rows.y0) * view.width_, value, width * (rows.y1 - rows.y0));
            return;
        }
        for (int y = rows.y0; y < rows.y1; ++y)
            fillRun(plane + static_cast<size_t>(y) * view.width_ + rows.x0, value, width);
    };
    for (uint32_t id : l.bands[static_cast<size_t>(band)]) {
        if (only && intersect(l.boxes[id], rows).empty()) continue;
        const Lists::Item& it = l.items[id];
        switch (it.kind) {
            case Lists::Kind::Triangle: {
                const Lists::Tri& t = l.tris[it.index];
                triangleNow(view, t.a, t.b, t.c, narrowed(t.paint), it.perspective);
                break;
            }
            case Lists::Kind::Triangles: {
                const Lists::TriangleRun& run = l.runs[it.index];
                const Paint& p = narrowed(run.paint);
                const ScreenVertex* v = l.runVertices.data() + run.first;
                for (uint32_t i = 0; i < run.count; ++i, v += 3)
                    triangleNow(view, v[0], v[1], v[2], p, it.perspective);
                break;
            }
            case Lists::Kind::Rect: {
                const Lists::RectDraw& r = l.rects[it.index];
                rectNow(view, r.x0, r.y0, r.x1, r.y1, r.u0, r.v0, r.u1, r.v1, r.color, narrowed(r.paint));
                break;
            }
            case Lists::Kind::Line: {
                const Lists::LineDraw& d = l.lines[it.index];
                lineNow(view, d.a, d.b, d.color, intersect(d.clip, rows));
                break;
            }
            case Lists::Kind::Clear: {
                const Color32 c = l.clears[it.index];
                const uint8_t px[4] = {c.r, c.g, c.b, c.a};
                uint32_t word;
                std::memcpy(&word, px, 4);
                // Pointer steps only: the kernel writes bytes.
                fill(reinterpret_cast<uint32_t*>(view.color_), word, [](uint32_t* at, uint32_t w, size_t count) {
                    rowKernels().fill(reinterpret_cast<uint8_t*>(at), w, count);
                });
                break;
            }
            case Lists::Kind::ClearDepth:
                if (view.depth_)
                    fill(view.depth_, 1.0f, [](float* at, float d, size_t count) { std::fill(at, at + count, d); });
                break;
        }
    }
}

}  // namespace eng::raster
