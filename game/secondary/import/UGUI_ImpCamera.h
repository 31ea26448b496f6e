#pragma once
// The photo import page: a live camera view that already looks pixelated and grey, a difficulty slider, a
// shutter, a camera switch and an album button; a confirm step with the frozen shot; and the conversion that
// turns the shot into a new imported picture in the picture store.
//
// On this desktop build the camera is the engine's camera feed (frames from picture files per facing) and the
// album is the simulated phone's pick folder; the build presents itself as Android, so camera shots are turned
// as an Android phone's sensor frames are.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/codec/png.h"
#include "engine/core/core.h"
#include "engine/platform/camera_feed.h"
#include "engine/platform/device.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "game/frame/UIBase.h"

class UGUI_ImpCamera : public UIBase {
public:
    static inline float StaticValue_minSize = 40.0f;
    static inline float StaticValue_maxSize = 100.0f;
    static inline float StaticValue_minColorType = 25.0f;
    static inline float StaticValue_maxColorTtpe = 64.0f;

    // What one difficulty d makes.
    struct Difficulty {
        int previewBlock = 0;  // pixelation block of the live preview
        int pictureBlock = 0;  // pixelation block of the picture (below 2: none)
        int colours = 0;       // colour count N
        int side = 0;          // picture side S
    };
    static Difficulty GetDifficulty(int d);

    // How the view is turned and mirrored so that it shows the camera as the picture will be.
    struct ViewOrientation {
        float zRotation = 0.0f;
        float yScale = 1.0f;
    };
    static ViewOrientation GetViewOrientation(eng::RuntimePlatform platform, bool isFrontCamera);

    // The quarter turn of a finished picture: camera shots on phones only, never album photos.
    struct ShotTurn {
        bool rotate = false;
        bool isClockWise = false;
        bool isLeftRightChange = false;
    };
    static ShotTurn GetShotTurn(eng::RuntimePlatform platform, bool isFrontCamera, int imageType);

    // The conversion of a shot buffer of width x height into the S x S picture: pixelation, popular-colour
    // limit, square resize and the turn. `pixels` is pixelated in place. Null when the buffer is refused.
    static std::shared_ptr<eng::Texture2D> ConvertShot(std::span<eng::Color> pixels, int width, int height, int d,
                                                      const ShotTurn& turn);

    // Album photos larger than these are refused before any pixel is decoded.
    static constexpr std::uintmax_t MaxPhotoBytes = 50ull * 1024 * 1024;
    static constexpr std::int64_t MaxPhotoPixels = 100'000'000;
    // A progressive JPEG is held whole by its decoder (every coefficient, whatever the scale): beyond this it
    // is refused, so that no photo the page takes needs more than about 256 MB.
    static constexpr std::uint64_t MaxPhotoDecoderBytes = 192ull * 1024 * 1024;
    // A PNG or JPEG photo stretched to a frame of frameWidth x frameHeight (nearest pixel, corners to corners,
    // the aspect not kept). Only what the stretch samples is kept: a PNG is decoded row by row, a JPEG much
    // larger than the frame at a reduced scale that still covers it (PhotoJpegScale). Null (with a log line)
    // when refused.
    static std::optional<eng::codec::Image> DecodePhoto(std::span<const std::uint8_t> bytes, int frameWidth,
                                                        int frameHeight, eng::codec::DecodeStats* stats = nullptr);
    // The JPEG scale denominator (8, 4, 2 or 1) DecodePhoto decodes a photo of `size` at.
    static int PhotoJpegScale(eng::codec::ImageSize size, int frameWidth, int frameHeight);
    // The photo's pixels as colours, rows bottom-up.
    static std::vector<eng::Color> PhotoColors(const eng::codec::Image& photo);

    // The live preview of one frame into `out` (resized to the frame): grey, pixelated in blocks of `block`.
    static void PreviewFrame(const eng::codec::Image& frame, int block, std::vector<eng::Color>& out);
    // Writes the preview's pixels into its image and uploads them, through a byte buffer that is reused.
    static void UploadPreview(eng::Texture2D& image, std::span<const eng::Color> pixels,
                              std::vector<eng::Color32>& bytes);

    void Init() override;
    void OnEnter(const ObjectList& paras) override;
    void Run(float SecTime) override;
    void Destroy() override;
    void OnScreenResize() override;

    void LocalSet();
    void CamereReset();
    void OpenBottomFirst();
    void OpenBottomSecond();
    void OpenCamera();
    void CloseCamera();
    void SetDifficulty(int diffValue, bool isSendGA);
    void OpenAlbumCallBack(const std::string& path);
    // False (nothing kept, a toast shown) when the bytes are not a photo the page can take.
    bool DealImportPNG(std::span<const std::uint8_t> bytes);
    void Back();

    // The buttons, as their handlers call them.
    void ClickDone();
    void ClickCameraDir();
    void ClickImport();
    void ClickFinishDone();
    void ClickFinishCancel();
    void SliderChange(int value);

    eng::Ref<eng::RawImage> cameraImage;
    eng::Ref<eng::Slider> sl;
    bool isStartCamera = false;
    bool isPauseCamera = false;
    std::unique_ptr<eng::CameraFeed> texture;
    std::shared_ptr<eng::Texture2D> textureBrige;
    int diffFacotr = 10;
    eng::Ref<eng::GameObject> bottomFirstRoot;
    eng::Ref<eng::GameObject> bottomSecondRoot;
    std::shared_ptr<eng::Texture2D> backTexture;
    bool isFrontCamera = false;
    int imageType = 0;
    eng::Color initColor{74.0f / 255.0f, 74.0f / 255.0f, 74.0f / 255.0f, 1.0f};
    int curPageIndex = 1;

    // The size every step works at: the feed's frame, or the requested size when there is no camera.
    int FrameWidth() const;
    int FrameHeight() const;

private:
    void ResumeLive();
    void RemakePreviewFromShot();
    void EnsurePreview(int width, int height);
    void EnsureShotBuffer(int width, int height);
    void ShowPreview(std::span<const eng::Color> pixels);
    bool IsShown() const;
    static constexpr int kRequestedSize = 100;
    std::vector<eng::Color> work_;  // the preview's pixels, reused every frame
    std::vector<eng::Color32> work32_;
    eng::Ref<eng::Transform> cameraTransform_;
};
