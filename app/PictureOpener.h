#pragma once
// The --picture shortcut: opens one catalogue picture as its home cell would, once the home page is up
// the first time and the picture is ready to show (its files present and its grey image loaded, which on
// a fresh data folder the gallery's loader may still be doing).
namespace app {

class PictureOpener {
public:
    // Frames to wait for the picture before giving up (about 20 s at 60 frames a second).
    static constexpr int kPatienceFrames = 1200;

    explicit PictureOpener(int id) : id_(id) {}
    // Once after every frame.
    void afterFrame();
    bool done() const { return done_; }

private:
    int id_;
    bool done_ = false;
    int waited_ = 0;
};

}  // namespace app
