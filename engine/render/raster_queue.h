#pragma once
// Banded drawing of large targets. The settings are for runners, tests and benches; the rest is internal
// to engine/render.
//
// Drawing into a frame buffer of at least bandMinPixels() pixels is recorded rather than run: every primitive with everything it needs (vertices, Paint, clip, texel
// views). The list runs when anything needs the pixels (see frame_buffer.h), at the end of the frame's
// rendering, and when any texture's drawn pixels change or go away (texture.cpp). Running
// it splits the target into horizontal bands that the band threads take in turn; each band runs every
// primitive that reaches it, in order, with its clip narrowed to the band. Coverage, attributes and
// texture lookups are worked out per pixel from absolute coordinates, so the picture is byte for byte
// what drawing at once on one thread gives.
//
// One recording per thread, for one target at a time: drawing into another buffer, or writing to any
// buffer by other means, runs the recorded list first, so a later draw never changes what an earlier one
// sampled.
//
// Frames drawn over the last one: each thread keeps the last list whose first draw set every pixel of its
// target (a clear or an opaque cover) and that used no depth. When the next such list runs on the same
// target, untouched since (same store, same version), only the boxes that the differing draws reach are
// drawn again, with every draw that reaches them; the other pixels already hold those bytes.
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/render/frame_buffer.h"
#include "engine/render/rasterizer.h"

namespace eng::raster {

// Threads that run a list (the calling thread counts as one); with 1 the calling thread runs the bands
// one after the other (a band's rows stay in cache through all its draws). Default: the machine's cores,
// at most 8. Values are clamped to 1..kMaxBandThreads. Runs anything recorded first.
constexpr int kMaxBandThreads = 16;
void setBandThreads(int threads);
int bandThreads();
// Targets below this many pixels draw at once (above every target's size: nothing is recorded). Runs
// anything recorded first.
void setBandMinPixels(int64_t pixels);
int64_t bandMinPixels();

// Runs job(0) .. job(count - 1) on the band threads, the calling thread among them, and returns when all
// are done; with one band thread, in order on the calling thread. For work that draws nothing (a job
// that draws would record into its own thread's list); never from inside a job.
void runJobs(int count, const std::function<void(int)>& job);

class Recording {
public:
    void addTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p,
                     bool perspective);
    // A run of triangles with one paint, as vertex triples (copied): one entry, however many triangles.
    void addTriangles(const ScreenVertex* v, size_t count, const Paint& p, bool perspective);
    void addRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 color,
                 const Paint& p);
    void addLine(Vec2 a, Vec2 b, Color32 color, const Clip& clip);
    void addClear(Color32 color);
    void addClearDepth();

    static Recording* forTarget(FrameBuffer& fb);
    static bool records(const FrameBuffer& fb);
    static void runPending();

    struct Lists;  // the recorded draws, binned by band (raster_queue.cpp)

private:
    void begin(FrameBuffer& fb);
    void run();
    void runAll();
    void runChanged(const Lists& before);
    void shareOut(int count, int64_t work, const std::function<void(int)>& step);
    // One band; with `only`, just that rectangle of it.
    void runBand(int band, const Clip* only);

    Lists* lists_ = nullptr;
    FrameBuffer* target_ = nullptr;
    // The last list that alone decided its target's picture, and what the target was when it ran
    // (compared, never followed: the store id tells a buffer that took its place).
    Lists* previous_ = nullptr;
    const FrameBuffer* previousTarget_ = nullptr;
    uint64_t previousStore_ = 0;
    uint64_t previousVersion_ = 0;
    // When the list being recorded began, how many jobs the last list shared out (0: it ran on the
    // recording thread) and how long lists take to record, roughly: while lists go to the band pool, its
    // workers are called awake when recording begins.
    std::chrono::steady_clock::time_point begun_{};
    int lastJobs_ = 0;
    std::chrono::steady_clock::duration recordTime_{};
};

// The calling thread's recording into `fb`, or null when `fb` is drawn at once. Either way any list
// recorded for another target is run first.
inline Recording* recordingFor(FrameBuffer& fb) {
    return Recording::forTarget(fb);
}
// Whether drawing into `fb` is recorded (drawn in bands) rather than drawn at once.
inline bool recordsDraws(const FrameBuffer& fb) {
    return Recording::records(fb);
}
// Runs the calling thread's recorded list, if any.
inline void runPending() {
    Recording::runPending();
}

}  // namespace eng::raster
