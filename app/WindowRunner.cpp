#include "app/WindowRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/url_opener.h"
#include "engine/render/screen.h"

namespace app {

bool WindowRunner::available() const {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    bool ok = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

namespace {

std::optional<eng::KeyCode> mapKey(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return eng::KeyCode::Escape;
    if (k == SDLK_SPACE) return eng::KeyCode::Space;
    if (k == SDLK_RETURN) return eng::KeyCode::Return;
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha0) + (k - SDLK_0));
    return std::nullopt;
}

}  // namespace

int WindowRunner::run(const std::function<void(float)>& step, const std::function<void()>& onClose) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        eng::Log::error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    const int fw = eng::Screen::width(), fh = eng::Screen::height();
    const int wh = options_.windowHeight;
    const int ww = std::max(1, wh * fw / std::max(1, fh));
    SDL_Window* window = SDL_CreateWindow("Dudiruz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                                    : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) {
        eng::Log::error(std::string("no window: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, fw, fh);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    eng::SdlAudioBackend audio(eng::AudioMixer::shared());
    audio.open();
    eng::UrlOpener::setLaunch(true);
    eng::Input::setTouchEmulation(true);

    auto toScreen = [&](int x, int y) {
        // Window pixels to frame pixels, y up from the bottom.
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(renderer, x, y, &lx, &ly);
        return eng::Vec2{lx, static_cast<float>(fh) - ly};
    };
    bool running = true;
    bool pinching = false;
    float pinchDistance = 400.0f;
    Uint64 last = SDL_GetPerformanceCounter();
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        eng::World::current().applicationFocus(false);
                        eng::World::current().applicationPause(true);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        eng::World::current().applicationPause(false);
                        eng::World::current().applicationFocus(true);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    eng::Vec2 p = toScreen(e.motion.x, e.motion.y);
                    if (pinching) {
                        pinchDistance = std::max(20.0f, pinchDistance + static_cast<float>(e.motion.yrel) * 2.0f);
                        eng::Input::pinchMove(p, pinchDistance);
                    } else {
                        eng::Input::mouseMove(p);
                    }
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && (SDL_GetModState() & KMOD_CTRL)) {
                        pinching = true;
                        pinchDistance = 400.0f;
                        eng::Input::pinchBegin(toScreen(e.button.x, e.button.y), pinchDistance);
                    } else {
                        eng::Input::mouseMove(toScreen(e.button.x, e.button.y));
                        eng::Input::mouseDown(e.button.button == SDL_BUTTON_LEFT ? 0 : 1);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (pinching) {
                        pinching = false;
                        eng::Input::pinchEnd();
                    } else {
                        eng::Input::mouseMove(toScreen(e.button.x, e.button.y));
                        eng::Input::mouseUp(e.button.button == SDL_BUTTON_LEFT ? 0 : 1);
                    }
                    break;
                case SDL_MOUSEWHEEL: eng::Input::scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat)
                        if (auto k = mapKey(e.key.keysym.sym)) eng::Input::keyDown(*k);
                    break;
                case SDL_KEYUP:
                    if (auto k = mapKey(e.key.keysym.sym)) eng::Input::keyUp(*k);
                    break;
                default: break;
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
        last = now;
        step(std::min(dt, 0.1f));
        const eng::FrameBuffer& fb = eng::Screen::frameBuffer();
        if (fb.width() == fw && fb.height() == fh) {
            // The frame buffer keeps row 0 at the bottom; the texture wants the top row first.
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
                for (int y = 0; y < fh; ++y)
                    std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                                fb.data() + static_cast<size_t>(fh - 1 - y) * fw * 4, static_cast<size_t>(fw) * 4);
                SDL_UnlockTexture(texture);
            }
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // A phone that closes the app reports the focus loss first; the game saves on it.
    eng::World::current().applicationFocus(false);
    eng::World::current().applicationPause(true);
    if (onClose) onClose();
    audio.close();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace app
