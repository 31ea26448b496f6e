/*
 * Turns a camera frame or an album photo into a small picture with few colours and stores it for
 * colouring. Run draws the live feed as a grey, blocky preview; ClickDone or DealImportPNG then
 * freezes a full-colour shot in backTexture, and ClickFinishDone converts and stores it. The flags
 * isStartCamera and isPauseCamera decide whether live frames are drawn, curPageIndex tells which
 * button row is up, and imageType records where the shot came from. The conversion functions come
 * first and take their input as arguments, apart from the page's state.
 */
#include "game/secondary/import/UGUI_ImpCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/codec/codec.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "game/colouring/PngManager.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/UGUI_Home.h"
#include "game/secondary/import/NormalEvent_AutoEnterImp.h"
#include "game/secondary/SecondaryPages.h"
#include "game/secondary/import/UGUI_Wait.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"
#include "game/toolkit/ValueChangeEvent.h"

namespace {

constexpr int kTimerTrack = 11;
constexpr int kBadPhotoText = 1133;

float Lerp(float a, float b, float t) {
    // The clamp keeps t within 0 to 1, so a difficulty outside 6 to 10 gets the colours and side
    // of the nearer end.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

eng::GameObject* Child(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = Extension::ExtFindChild(root, path);
    return t ? t->gameObject() : nullptr;
}

void ToastBadPhoto() {
    Single<TipsManager>::m_Instance()->Add(Single<LocalizationManager>::m_Instance()->GetText(kBadPhotoText), 1.2f);
}

}  // namespace

// ---- the conversion, on its own ----

UGUI_ImpCamera::Difficulty UGUI_ImpCamera::GetDifficulty(int d) {
    // Difficulty 6 gives t = 0, 8 gives 0.5 and 10 gives 1. For d = 8 the preview block is 4 and
    // the picture block 3. The block sizes are not clamped as t is: d must stay below 11 for the
    // picture block to remain at least 1.
    const float t = static_cast<float>(d - 6) * 0.25f;
    Difficulty out;
    out.previewBlock = 12 - d;
    out.pictureBlock = 11 - d;
    out.colours = static_cast<int>(Lerp(StaticValue_minColorType, StaticValue_maxColorTtpe, t));
    out.side = static_cast<int>(Lerp(StaticValue_minSize, StaticValue_maxSize, t));
    return out;
}

UGUI_ImpCamera::ViewOrientation UGUI_ImpCamera::GetViewOrientation(eng::RuntimePlatform platform,
                                                                   bool isFrontCamera) {
    switch (platform) {
        case eng::RuntimePlatform::Android:
            // The front camera is mirrored by a negative y scale. With the view turned by a
            // quarter, its own y axis lies across the screen, so the player sees a left-right
            // mirror.
            return isFrontCamera ? ViewOrientation{90.0f, -1.0f} : ViewOrientation{-90.0f, 1.0f};
        case eng::RuntimePlatform::IPhone:
            return isFrontCamera ? ViewOrientation{-90.0f, -1.0f} : ViewOrientation{-90.0f, 1.0f};
        default:
            return {};
    }
}

UGUI_ImpCamera::ShotTurn UGUI_ImpCamera::GetShotTurn(eng::RuntimePlatform platform, bool isFrontCamera,
                                                     int imageType) {
    const bool phone = platform == eng::RuntimePlatform::Android || platform == eng::RuntimePlatform::IPhone;
    // Just a camera shot, imageType 1 from ClickDone, needs turning on a phone. An album photo has
    // imageType 2 and keeps its direction, as does a shot on other platforms.
    if (imageType != 1 || !phone) return {};
    if (!isFrontCamera) return {true, true, false};
    // The two front cases differ in the second value alone, in step with the opposite view
    // rotations that GetViewOrientation gives these platforms.
    return platform == eng::RuntimePlatform::IPhone ? ShotTurn{true, true, true} : ShotTurn{true, false, true};
}

std::shared_ptr<eng::Texture2D> UGUI_ImpCamera::ConvertShot(std::span<eng::Color> pixels, int width, int height,
                                                           int d, const ShotTurn& turn) {
    // The later steps index the pixels by width and height, so a span of another length is refused
    // here. The cast makes the product a size_t and avoids int overflow.
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * height) {
        eng::Log::warning("photo import: the shot does not hold its pixels");
        return nullptr;
    }
    const Difficulty diff = GetDifficulty(d);
    // Works in place and changes the caller's pixels. ClickFinishDone therefore hands in a copy,
    // which leaves the stored shot intact for another try.
    Extension::PictureQuicklyPixelate(pixels, width, height, diff.pictureBlock);
    // The palette is counted over the whole shot, but only the pixels the square samples are given their
    // palette colour: each pixel's colour is its own, so the order does not change the picture.
    const std::vector<eng::Color> palette = Extension::PicturePopularPalette(pixels, diff.colours);
    // The whole shot is stretched to a square, whatever its proportions; a 640 x 480 frame is
    // squeezed in width relative to its height.
    const std::vector<eng::Color> square = Extension::PictureScale(pixels, width, height, diff.side, diff.side);
    const std::vector<std::uint32_t> nearest = Extension::PictureNearestPaletteIndices(square, palette);
    std::shared_ptr<eng::Texture2D> picture =
        nearest.empty() ? nullptr : eng::Texture2D::Create(diff.side, diff.side);
    if (!picture) return nullptr;
    std::vector<eng::Color32> paletteBytes;
    for (const eng::Color& c : palette) paletteBytes.push_back(eng::Color32::FromColor(c));
    std::vector<eng::Color32> bytes(nearest.size());
    // Palette colours are turned into bytes once and then copied by index, so pixels that share an
    // entry get identical bytes. An index of 3 takes the fourth palette entry.
    for (std::size_t k = 0; k < nearest.size(); ++k) bytes[k] = paletteBytes[nearest[k]];
    picture->SetPixels32(bytes);
    picture->Apply();
    if (!turn.rotate) return picture;
    // A quarter turn swaps width and height, which are equal here, so the turned pixels fit the
    // same texture.
    const std::vector<eng::Color> turned = Extension::PictureRotate90(picture->GetPixels(), diff.side, diff.side,
                                                                      turn.isClockWise, turn.isLeftRightChange);
    picture->SetPixels(turned);
    picture->Apply();
    return picture;
}

int UGUI_ImpCamera::PhotoJpegScale(eng::codec::ImageSize size, int frameWidth, int frameHeight) {
    // Tries the strongest reduction first and takes the first that still covers the frame on both
    // sides. For a 4000 x 3000 photo and a 640 x 480 frame, 8 gives 500 x 375, which is too small,
    // and 4 gives 1000 x 750, so 4 is returned. A photo that not even 2 can cover is decoded at
    // full size.
    for (int candidate : {8, 4, 2}) {
        const eng::codec::ImageSize scaled = eng::codec::jpegScaledSize(size, candidate);
        if (scaled.width >= frameWidth && scaled.height >= frameHeight) return candidate;
    }
    return 1;
}

std::optional<eng::codec::Image> UGUI_ImpCamera::DecodePhoto(std::span<const std::uint8_t> bytes, int frameWidth,
                                                             int frameHeight, eng::codec::DecodeStats* stats) {
    if (frameWidth < 1 || frameHeight < 1) {
        eng::Log::warning("photo import: no frame to stretch the photo to");
        return std::nullopt;
    }
    const std::optional<eng::codec::ImageSize> size = eng::codec::readImageSize(bytes);
    if (!size) return std::nullopt;
    // The size is read and judged before the pixels are decoded. The product is taken in 64 bits,
    // since 50000 x 50000 is already more than a 32-bit int can hold.
    if (std::int64_t{size->width} * size->height > MaxPhotoPixels) {
        eng::Log::warning("photo import: the photo is " + std::to_string(size->width) + " x " +
                          std::to_string(size->height) + ", over the limit");
        return std::nullopt;
    }
    eng::codec::ImageLimits limits;
    limits.maxPixels = MaxPhotoPixels;
    // The stretch samples one pixel in many: only the rows and columns it samples are ever kept.
    std::vector<int> columns(static_cast<std::size_t>(frameWidth));
    std::vector<int> rows(static_cast<std::size_t>(frameHeight));
    // Fills the source column and row for each output pixel. It must be given the size of the
    // image actually read from: the full size on the PNG path, the reduced size after a JPEG
    // decode.
    auto sample = [&](int width, int height) {
        for (int j = 0; j < frameWidth; ++j) columns[j] = Extension::PictureScaleSourceIndex(j, frameWidth, width);
        for (int i = 0; i < frameHeight; ++i) rows[i] = Extension::PictureScaleSourceIndex(i, frameHeight, height);
    };
    // Whatever is not recognised as JPEG goes to the PNG decoder, which picks the sampled pixels
    // while decoding and so needs the index tables beforehand.
    if (eng::codec::detectImageFormat(bytes) != eng::codec::ImageFormat::Jpeg) {
        sample(size->width, size->height);
        return eng::codec::decodePngSampled(bytes, limits, columns, rows, stats);
    }
    // A progressive JPEG is held whole while it is decoded, so its cost is estimated from the
    // bytes first. When the estimate gives no value, this limit does not apply.
    if (const auto held = eng::codec::jpegWholeImageBytes(bytes); held && *held > MaxPhotoDecoderBytes) {
        eng::Log::warning("photo import: the photo is a progressive JPEG of " + std::to_string(size->width) + " x " +
                          std::to_string(size->height) + " that would take " + std::to_string(*held >> 20) +
                          " MB to decode, over the limit");
        return std::nullopt;
    }
    // A reduced decode that still covers the frame gives the same kind of picture for a fraction of the work.
    const std::optional<eng::codec::Image> photo =
        eng::codec::decodeJpeg(bytes, PhotoJpegScale(*size, frameWidth, frameHeight), limits);
    if (!photo || !photo->valid()) return std::nullopt;
    sample(photo->width, photo->height);
    eng::codec::Image out = eng::codec::Image::blank(frameWidth, frameHeight);
    std::uint8_t* dst = out.pixels.data();
    // Copies nearest source pixels in output order. A small photo repeats rows and columns, a
    // large one skips them; dst simply runs on because the output has no gaps between rows.
    for (int r : rows) {
        const std::uint8_t* row = photo->pixels.data() + static_cast<std::size_t>(r) * photo->rowBytes();
        for (int c : columns) {
            std::memcpy(dst, row + static_cast<std::size_t>(c) * eng::codec::Image::channels,
                        eng::codec::Image::channels);
            dst += eng::codec::Image::channels;
        }
    }
    // The reduced photo and the output exist together at this point, so their sizes are added.
    if (stats) stats->peakBytes = photo->pixels.size() + out.pixels.size();
    return out;
}

namespace {

void ToColours(const eng::codec::Image& image, std::vector<eng::Color>& out) {
    // Resizing an existing buffer lets the live preview reuse its memory from frame to frame. The
    // loop then reads four bytes per pixel with no row padding; a byte of 51 becomes 0.2 and 255
    // becomes 1.
    out.resize(static_cast<std::size_t>(image.width) * image.height);
    const std::uint8_t* p = image.pixels.data();
    for (eng::Color& c : out) {
        c = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        p += 4;
    }
}

}  // namespace

std::vector<eng::Color> UGUI_ImpCamera::PhotoColors(const eng::codec::Image& photo) {
    std::vector<eng::Color> out;
    ToColours(photo, out);
    return out;
}

void UGUI_ImpCamera::PreviewFrame(const eng::codec::Image& frame, int block, std::vector<eng::Color>& out) {
    ToColours(frame, out);
    // Blocks are formed from the colours before the greying, and the result stays in out, leaving
    // the camera frame untouched.
    Extension::PictureQuicklyPixelate(out, frame.width, frame.height, block);
    Extension::PictureColorGray(out);
}

// ---- the page ----

int UGUI_ImpCamera::FrameWidth() const {
    // An album photo is stretched to this size, so with a camera it takes the feed's dimensions;
    // without one the requested size stands in.
    return texture ? texture->width() : kRequestedSize;
}

int UGUI_ImpCamera::FrameHeight() const {
    return texture ? texture->height() : kRequestedSize;
}

// OpenAlbumCallBack relies on this to drop a photo that arrives during closing. The state is
// tested besides the active flag, since an object can still be active while its page is on the way
// out.
bool UGUI_ImpCamera::IsShown() const {
    return resource && resource->activeSelf() && state != UIState::Exit && state != UIState::Destroy &&
           state != UIState::DontDestroy;
}

void UGUI_ImpCamera::Init() {
    if (!resource) return;
    eng::GameObject* root = resource.get();
    std::weak_ptr<UIBase> weak = weak_from_this();
    // Binds a button to a member function through a weak reference; a missing child is skipped,
    // and a click after the page has gone does nothing.
    auto on = [&](const std::string& path, void (UGUI_ImpCamera::*handler)()) {
        if (eng::GameObject* obj = Child(root, path))
            Extension::AttachUGUIOnClick(obj, [weak, handler](eng::GameObject*) {
                if (auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock())) ((*page).*handler)();
            });
    };
    if (eng::GameObject* view = Child(root, "board/camera")) {
        cameraImage = view->GetComponent<eng::RawImage>();
        cameraTransform_ = view->transform();
    }
    if (eng::GameObject* slider = Child(root, "board/Slider")) {
        sl = slider->GetComponent<eng::Slider>();
        ValueChangeEvent* relay = slider->GetComponent<ValueChangeEvent>();
        // Reuses a relay already on the slider and adds one otherwise, so that there is a single
        // component to carry the callback.
        if (!relay) relay = slider->AddComponent<ValueChangeEvent>();
        relay->SetCallBackInt([weak](int32_t value) {
            if (auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock())) page->SliderChange(value);
        });
    }
    bottomFirstRoot = Child(root, "board/bottom");
    bottomSecondRoot = Child(root, "board/finish");
    on("board/bottom/done", &UGUI_ImpCamera::ClickDone);
    on("board/bottom/cameraDir", &UGUI_ImpCamera::ClickCameraDir);
    on("board/bottom/import", &UGUI_ImpCamera::ClickImport);
    on("board/finish/done", &UGUI_ImpCamera::ClickFinishDone);
    on("board/finish/cancel", &UGUI_ImpCamera::ClickFinishCancel);
    on("board/close/click", &UGUI_ImpCamera::Back);
    LocalSet();
    OnScreenResize();

    // The device that faces the user first, else the first one; without any camera only the album works.
    const std::vector<eng::CameraDevice> devices = eng::CameraFeed::devices();
    if (!devices.empty()) {
        auto front = std::find_if(devices.begin(), devices.end(), [](const auto& d) { return d.isFrontFacing; });
        const eng::CameraDevice& chosen = front != devices.end() ? *front : devices.front();
        texture = std::make_unique<eng::CameraFeed>(chosen.name, kRequestedSize, kRequestedSize);
        isFrontCamera = chosen.isFrontFacing;
        texture->play();
    } else {
        eng::Log::info("photo import: this device has no camera; the album still works");
    }
    // Starts at the upper end of the difficulty scale without calling SliderChange. OpenCamera
    // reads this value later.
    if (sl) sl->SetValueWithoutNotify(10.0f);

    EnterFinishCb = [weak] {
        auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock());
        if (!page) return;
        // Buttons stay locked from the end of the entry until OpenCamera unlocks the page, about
        // 0.1 s later. The delayed task holds the page weakly too, so closing in between is
        // harmless to it.
        page->Lock();
        if (page->texture) page->texture->play();
        Single<TimeTaskManager>::m_Instance()->AddAimTimeTask(
            0.1f,
            [weak] {
                if (auto p = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock())) p->OpenCamera();
            },
            kTimerTrack);
    };
    SDKCallBack::SetAlbumReceiver([weak](const std::string& path) {
        if (auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock())) page->OpenAlbumCallBack(path);
    });
}

void UGUI_ImpCamera::OnScreenResize() {
    UIBase::OnScreenResize();
    if (eng::GameObject* board = Child(resource.get(), "board"))
        Extension::SetLocalScale(board, Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f));
}

void UGUI_ImpCamera::Destroy() {
    // The album receiver is removed before the base class tears the page down, so a later path is
    // not delivered to it.
    SDKCallBack::SetAlbumReceiver(nullptr);
    texture.reset();
    UIBase::Destroy();
}

void UGUI_ImpCamera::LocalSet() {
    SecondaryPages::SetTexts(resource.get(), {{"board/Slider/text1", 1069},
                                    {"board/Slider/text2", 1070},
                                    {"board/finish/done/des", 1072},
                                    {"board/finish/cancel/des", 1071}});
}

void UGUI_ImpCamera::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    imageType = 0;
    // Keeps Run from drawing and SliderChange from acting until OpenCamera sets the flag again.
    isStartCamera = false;
    OpenBottomFirst();
    isPauseCamera = false;
}

// Puts back the rotation and mirroring that an album photo takes away. It runs whenever the first
// button row opens and after a change of camera.
void UGUI_ImpCamera::CamereReset() {
    const ViewOrientation o = GetViewOrientation(eng::Device::platform(), isFrontCamera);
    if (eng::Transform* view = cameraTransform_.get()) {
        Extension::SetLocalRotateZ(view, o.zRotation);
        view->setLocalScale({1.0f, o.yScale, 1.0f});
    }
}

void UGUI_ImpCamera::OpenBottomFirst() {
    if (bottomFirstRoot) bottomFirstRoot->SetActive(true);
    if (bottomSecondRoot) bottomSecondRoot->SetActive(false);
    // Run reads this for the back key: 1 means the key closes the page, 2 means it returns to the
    // live view.
    curPageIndex = 1;
    CamereReset();
}

void UGUI_ImpCamera::OpenBottomSecond() {
    if (bottomFirstRoot) bottomFirstRoot->SetActive(false);
    if (bottomSecondRoot) bottomSecondRoot->SetActive(true);
    curPageIndex = 2;
}

void UGUI_ImpCamera::EnsurePreview(int width, int height) {
    // Called for each live frame, so the usual case must return without creating a texture.
    if (textureBrige && textureBrige->width() == width && textureBrige->height() == height) return;
    // A feed that changes its frame size gets a preview of the new size: a frame is never written into an
    // image of another size.
    textureBrige = eng::Texture2D::Create(width, height);
    if (!textureBrige) return;
    // Point filtering keeps the edges of the enlarged blocks sharp instead of blending them.
    textureBrige->setFilterMode(eng::FilterMode::Point);
    std::vector<eng::Color> white(static_cast<std::size_t>(width) * height, eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
    textureBrige->SetPixels(white);
    textureBrige->Apply();
    // A replaced texture has to be bound again, or the view would go on showing the old one.
    // Before the camera starts, this is left to OpenCamera.
    if (cameraImage && isStartCamera) cameraImage->setTexture(textureBrige);
}

void UGUI_ImpCamera::EnsureShotBuffer(int width, int height) {
    if (backTexture && backTexture->width() == width && backTexture->height() == height) return;
    // Resizes the existing texture where there is one. Its contents are not kept for use: both
    // callers write the full shot straight afterwards.
    if (backTexture)
        backTexture->Reinitialize(width, height);
    else
        backTexture = eng::Texture2D::Create(width, height);
}

void UGUI_ImpCamera::ShowPreview(std::span<const eng::Color> pixels) {
    if (textureBrige) UploadPreview(*textureBrige, pixels, work32_);
}

void UGUI_ImpCamera::UploadPreview(eng::Texture2D& image, std::span<const eng::Color> pixels,
                                   std::vector<eng::Color32>& bytes) {
    // A pixel count that does not match the texture is dropped, leaving the previous preview on
    // screen.
    if (pixels.size() != static_cast<std::size_t>(image.width()) * image.height()) return;
    bytes.resize(pixels.size());
    // Every frame: a plain rounding is enough for a preview, and the upload writes in place.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const eng::Color& c = pixels[i];
        // Clamping comes before the narrowing to a byte, so values outside 0 to 1 cannot wrap. For
        // example, 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, cut to 255.
        bytes[i] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    image.SetPixels32AndApply(0, 0, image.width(), image.height(), bytes);
}

void UGUI_ImpCamera::OpenCamera() {
    EnsurePreview(FrameWidth(), FrameHeight());
    if (cameraImage) {
        // Without a camera the view keeps its closed colour until an album photo comes.
        if (texture) {
            cameraImage->setTexture(textureBrige);
            cameraImage->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
    isStartCamera = true;
    isPauseCamera = false;
    // Slider moves made before this point were ignored by SliderChange, so the current value is
    // fetched here. Without a slider the difficulty is 10.
    diffFacotr = sl ? static_cast<int>(sl->value()) : 10;
    UnLock();
}

// Called from the close callbacks of Back and ClickFinishDone, so the view keeps its picture while
// the page is closing.
void UGUI_ImpCamera::CloseCamera() {
    if (cameraImage) {
        cameraImage->setTexture(nullptr);
        cameraImage->setColor(initColor);
    }
    isStartCamera = false;
    if (texture) texture->stop();
}

void UGUI_ImpCamera::Run(float SecTime) {
    if (eng::Input::backKeyDown() && !CheckIsLock()) {
        // On the second button row the back key does the same as the cancel button and drops the
        // shot; the page itself stays open.
        if (curPageIndex == 2) {
            OpenBottomFirst();
            ResumeLive();
        } else {
            Back();
            // Back has asked the page to close, so no further frame is drawn in this call.
            return;
        }
    }
    if (!isStartCamera || isPauseCamera || !texture) return;
    texture->update(SecTime);
    const eng::codec::Image* frame = texture->frame();
    // The feed may have no frame to give yet; the preview then stays as it was.
    if (!frame) return;
    // Sized by the frame itself and not by FrameWidth, because ShowPreview drops pixels that do
    // not fit the texture.
    EnsurePreview(frame->width, frame->height);
    PreviewFrame(*frame, GetDifficulty(diffFacotr).previewBlock, work_);
    ShowPreview(work_);
}

void UGUI_ImpCamera::ResumeLive() {
    // With a camera this is enough: the next frame that Run draws replaces the frozen shot.
    isPauseCamera = false;
    // An album photo was shown without a camera behind it: the view goes back to its closed colour.
    if (!texture && cameraImage) {
        cameraImage->setTexture(nullptr);
        cameraImage->setColor(initColor);
    }
}

void UGUI_ImpCamera::SliderChange(int value) {
    if (!isStartCamera) return;
    SetDifficulty(value, true);
}

void UGUI_ImpCamera::SetDifficulty(int diffValue, bool isSendGA) {
    (void)isSendGA;  // the difficulty is not reported
    diffFacotr = diffValue;
    // In the live view the next frame picks up the new difficulty by itself. A frozen shot gets no
    // new frames, so its preview has to be rebuilt here.
    if (isPauseCamera) RemakePreviewFromShot();
}

void UGUI_ImpCamera::RemakePreviewFromShot() {
    if (!backTexture) return;
    const int w = backTexture->width();
    const int h = backTexture->height();
    EnsurePreview(w, h);
    // Starts again from the full-colour shot and works on a copy. Moving the slider back and forth
    // therefore does not pile one pixelation on another, and the colours remain for
    // ClickFinishDone.
    work_ = backTexture->GetPixels();
    Extension::PictureQuicklyPixelate(work_, w, h, GetDifficulty(diffFacotr).previewBlock);
    Extension::PictureColorGray(work_);
    ShowPreview(work_);
}

void UGUI_ImpCamera::ClickDone() {
    if (CheckIsLock() || !texture) return;
    const eng::codec::Image* frame = texture->frame();
    // Before the first frame there is nothing to freeze, and the click is ignored.
    if (!frame) return;
    EnsureShotBuffer(frame->width, frame->height);
    if (!backTexture) return;
    // Takes the raw camera frame, not the grey preview, since the final palette is counted from
    // its colours.
    std::vector<eng::Color32> pixels(static_cast<std::size_t>(frame->width) * frame->height);
    const std::uint8_t* p = frame->pixels.data();
    for (eng::Color32& c : pixels) {
        c = {p[0], p[1], p[2], p[3]};
        p += 4;
    }
    backTexture->SetPixels32(pixels);
    backTexture->Apply();
    // Stops Run from drawing over the preview, which goes on showing the last live frame until the
    // slider is moved.
    isPauseCamera = true;
    OpenBottomSecond();
    imageType = 1;
}

void UGUI_ImpCamera::ClickCameraDir() {
    if (CheckIsLock() || !texture) return;
    const std::vector<eng::CameraDevice> devices = eng::CameraFeed::devices();
    auto other = std::find_if(devices.begin(), devices.end(),
                              [this](const auto& d) { return d.isFrontFacing != isFrontCamera; });
    // A device with cameras facing one way only keeps its current feed.
    if (other == devices.end()) return;
    // The running feed is stopped before its replacement is created, so the two do not play at the
    // same time.
    texture->stop();
    texture = std::make_unique<eng::CameraFeed>(other->name, kRequestedSize, kRequestedSize);
    texture->play();
    // Must be set before CamereReset, which chooses rotation and mirroring by it. ClickFinishDone
    // later uses it to turn the shot.
    isFrontCamera = other->isFrontFacing;
    CamereReset();
}

void UGUI_ImpCamera::ClickImport() {
    if (CheckIsLock()) return;
    Single<SDKManager>::m_Instance()->openAlbum();
    // The lock blocks further clicks while the album is opening. If no path comes back, the
    // automatic unlock frees the page after 2 s.
    Lock();
    AutoUnlock(2.0f);
}

void UGUI_ImpCamera::OpenAlbumCallBack(const std::string& path) {
    if (!IsShown()) {
        eng::Log::info("photo import: an album photo came after the page closed; dropped");
        return;
    }
    if (eng::Transform* view = cameraTransform_.get()) Extension::SetLocalRotateZ(view, 0.0f);
    UnLock();
    // The answer came: the album's unlock must not fire later, while an import is closing the page.
    CancelAutoUnlock();
    const std::optional<std::uint64_t> size = eng::Files::fileSize(path);
    // The file size is checked before reading, so an oversized file is not loaded into memory. A
    // size that cannot be obtained ends the same way, with the message to the player.
    if (!size || *size > MaxPhotoBytes) {
        eng::Log::warning("photo import: cannot take " + path + (size ? " (too large)" : " (cannot be read)"));
        ToastBadPhoto();
        return;
    }
    const std::optional<eng::Files::Bytes> bytes = eng::Files::readBytes(path);
    if (!bytes) {
        eng::Log::warning("photo import: cannot read " + path);
        ToastBadPhoto();
        return;
    }
    DealImportPNG(*bytes);
}

bool UGUI_ImpCamera::DealImportPNG(std::span<const std::uint8_t> bytes) {
    // Despite the method's name, JPEG photos are accepted as well. The photo is stretched to the
    // camera frame's size, so both kinds of shot share the same buffers and conversion.
    const int w = FrameWidth();
    const int h = FrameHeight();
    const std::optional<eng::codec::Image> photo = DecodePhoto(bytes, w, h);
    if (!photo || !photo->valid()) {
        ToastBadPhoto();
        return false;
    }
    EnsureShotBuffer(w, h);
    if (!backTexture) {
        ToastBadPhoto();
        return false;
    }
    backTexture->SetPixels(PhotoColors(*photo));
    backTexture->Apply();
    // Removes the mirroring of the front camera, which would show the photo reversed. CamereReset
    // restores it when the live view returns.
    if (eng::Transform* view = cameraTransform_.get()) view->setLocalScale({1.0f, 1.0f, 1.0f});
    isPauseCamera = true;
    OpenBottomSecond();
    // Without a camera the view starts showing pictures with the first album photo.
    if (cameraImage) {
        EnsurePreview(w, h);
        cameraImage->setTexture(textureBrige);
        cameraImage->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    // Rebuilds the preview from the new shot. This works because isPauseCamera is already true and
    // backTexture is filled; called earlier, it would just store the number.
    SetDifficulty(sl ? static_cast<int>(sl->value()) : diffFacotr, false);
    // Tells GetShotTurn to leave this picture unturned.
    imageType = 2;
    return true;
}

void UGUI_ImpCamera::ClickFinishCancel() {
    if (CheckIsLock()) return;
    // Opening the first row also restores the camera's rotation and mirroring, before ResumeLive
    // lets new frames through.
    OpenBottomFirst();
    ResumeLive();
}

void UGUI_ImpCamera::ClickFinishDone() {
    if (CheckIsLock() || !backTexture) return;
    const int w = backTexture->width();
    const int h = backTexture->height();
    // A copy, because ConvertShot pixelates its input in place and a failed attempt must leave the
    // shot as it was.
    std::vector<eng::Color> pixels = backTexture->GetPixels();
    std::shared_ptr<eng::Texture2D> picture =
        ConvertShot(pixels, w, h, diffFacotr, GetShotTurn(eng::Device::platform(), isFrontCamera, imageType));
    PlayerData* player = Single<PlayerData>::m_Instance();
    PngManager* store = Single<PngManager>::m_Instance();
    const int id = player->GetImportPicId();
    // The import is listed and saved further down just when both the conversion and the storing
    // have succeeded, so a failure here leaves no entry without a picture.
    if (!picture || !store->InternetImpPNGCreate(id, picture)) {
        // Nothing was stored: the player stays on the shot and may try again.
        eng::Log::warning("photo import: picture " + std::to_string(id) + " could not be stored");
        ToastBadPhoto();
        return;
    }
    OpenBottomFirst();
    store->CreateImpPacket(id);
    store->PNGImportDraingList.push_back(id);
    store->StartImpListCheck(id);
    player->SaveData();
    // Read later by NormalEvent_AutoEnterImp to start the colouring, so it has to be set before
    // that event is queued in the callback below.
    Single<Global>::m_Instance()->impCurId = id;
    // Blocks a second click on the button while the page closes, which would store the same shot
    // again.
    Lock();
    std::weak_ptr<UIBase> weak = weak_from_this();
    Close(
        false, false,
        [weak] {
            auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock());
            // The page may already be gone when the close finishes. The camera step is then
            // skipped, but the home page update, the wait page and the event still follow.
            if (page) page->CloseCamera();
            Global* g = Single<Global>::m_Instance();
            if (g->newHome) g->newHome->AfterImportImageDeal();
            // The wait page is requested before the event is queued, because closing that page is
            // the event's first act when it goes on to the picture.
            Single<ABUIManagerDepend>::m_Instance()->OpenUI<UGUI_Wait>("UGUI_Wait", false, nullptr, 1.0f, true);
            g->AddNormalEvent(std::make_shared<NormalEvent_AutoEnterImp>());
        },
        1.0f);
}

void UGUI_ImpCamera::Back() {
    if (CheckIsLock()) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The feed is stopped in the close callback, and the weak reference lets the callback pass if
    // the page no longer exists.
    SecondaryPages::CloseToHome(*this, [weak] {
        if (auto page = std::static_pointer_cast<UGUI_ImpCamera>(weak.lock())) page->CloseCamera();
    });
}
