#include "host/window/window_frontend.h"

#include <algorithm>
#include <ctime>

#include "base/exit_status.h"
#include "host/frontend/png_file.h"
#include "host/window/keys.h"
#include "host/window/screenshot.h"
#include "host/window/stop_signals.h"
#include "host/window/window_fit.h"
#include "host/window/window_icon.h"

namespace host {

namespace {

constexpr char kTitle[] = "Drel";
// How long the title tells of a screenshot (milliseconds).
constexpr uint64_t kTitleNoteMs = 3000;
// While the buzzer stays on during a wait, this much sound is kept queued (samples).
constexpr int kSustainSamples = BuzzerTone::kSampleRate / 10;
// Sound queued behind which a new tone is not added (samples).
constexpr int kBacklogSamples = BuzzerTone::kSampleRate / 10;

}  // namespace

WindowFrontend::WindowFrontend(int scale, std::optional<std::string> readback_path, WindowView view)
    : scale_(scale),
      readback_path_(std::move(readback_path)),
      view_(view),
      snapshot_(std::make_unique<machine::DisplaySnapshot>()) {}

WindowFrontend::~WindowFrontend() {
  audio_.reset();
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool WindowFrontend::open(std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A 640 x 400 frame, drawn only when it changes, needs no GPU: SDL's software renderer, and the
  // window's surface without OpenGL behind it. On a display without a GPU SDL would otherwise
  // pick OpenGL over a software rasteriser (llvmpipe: libLLVM mapped, a thread per core, about
  // 110 MB) for the same pixels; with these, about 19 MB and two threads. SDL_RENDER_DRIVER and
  // SDL_FRAMEBUFFER_ACCELERATION in the environment still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int height = view_.monitor_shape ? render::kFrameWidth * 3 / 4 : render::kFrameHeight;
  // Hidden until it is complete: the renderer may have SDL make the window anew (for OpenGL),
  // and a desktop should only ever see the window that stays.
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             render::kFrameWidth * scale_, height * scale_,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 render::kFrameWidth, render::kFrameHeight);
  }
  if (!texture_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, render::kFrameWidth, height);
  if (whole_scale()) {
    // Any window size shows the picture at the largest whole scale that fits, letterboxed.
    SDL_RenderSetLogicalSize(renderer_, render::kFrameWidth, render::kFrameHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  }
  set_window_icon(window_);
  SDL_ShowWindow(window_);
  SDL_StartTextInput();
  return true;
}

void WindowFrontend::idle(machine::Machine& machine) {
  feed(machine);
  if (redraw_ || shown_version_ != machine.display_version()) present(machine);
  SDL_Event event;
  // Keys still queued for the program: no waiting, only what has come in already. Otherwise
  // wait for the next event, or for as long as a sounding tone or the title's note allows.
  if (machine.keys_waiting() == 0 && pending_.empty() && stop_signal() == 0 && !close_requested_) {
    const int timeout = wait_timeout_ms();
    if (SDL_WaitEventTimeout(&event, timeout)) {
      handle(event, machine);
    }
  }
  while (SDL_PollEvent(&event)) handle(event, machine);
  feed(machine);
  if (redraw_) present(machine);
  keep_buzzer_sounding();
  if (title_note_until_ != 0 && SDL_GetTicks64() >= title_note_until_) set_title("");
  if (int signal = stop_signal()) {
    stopped_ = true;
    machine.stop(exit_status_for_signal(signal));
  }
  if (close_requested_) {
    // As a hang-up ends a terminal's run.
    stopped_ = true;
    machine.stop(kExitWindowClosed);
  }
}

int WindowFrontend::wait_timeout_ms() const {
  if (tone_.sounding()) return kWaitMs;
  if (title_note_until_ != 0) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= title_note_until_) return 0;
    return static_cast<int>(std::min<uint64_t>(title_note_until_ - now, kLongestWaitMs));
  }
  return kLongestWaitMs;
}

void WindowFrontend::buzzer(bool on, uint64_t emulated_ns) {
  // The speaker is opened with the first sound: a drill without key clicks keeps no audio
  // thread awake.
  if (!audio_) audio_ = std::make_unique<WindowAudio>(BuzzerTone::kSampleRate);
  if (on) {
    tone_.on(emulated_ns);
    return;
  }
  tone_.off(emulated_ns, samples_);
  // The emulated program does not take the tone's time, so keys repeated faster than their
  // clicks would pile sound up behind the screen: a tone that finds more than this queued is
  // left out.
  if (audio_ && audio_->queued() <= kBacklogSamples) audio_->play(samples_);
  samples_.clear();
}

void WindowFrontend::handle(const SDL_Event& event, machine::Machine& machine) {
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        close_requested_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redraw_ = true;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      if (is_fullscreen_toggle(k.sym, k.mod)) {
        if (!event.key.repeat) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          redraw_ = true;
        }
      } else if (is_screenshot_key(k.sym, k.mod)) {
        if (!event.key.repeat) {
          if (shown_version_ != machine.display_version()) present(machine);
          take_screenshot();
        }
      } else if (std::optional<KeyCode> key = key_for_keydown(k.sym, k.mod)) {
        type(*key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (KeyCode key : keys_for_text(event.text.text)) type(key);
      break;
    default:
      break;
  }
}

void WindowFrontend::type(KeyCode key) {
  if (pending_.size() < kMaxPendingKeys) pending_.push_back(key);
}

void WindowFrontend::feed(machine::Machine& machine) {
  // A key the full buffer refuses stays first in the queue for the next time.
  while (!pending_.empty() && machine.push_key(pending_.front())) pending_.pop_front();
}

void WindowFrontend::present(machine::Machine& machine) {
  if (shown_version_ != machine.display_version()) {
    machine.snapshot(*snapshot_);
    render::render_frame(*snapshot_, frame_, {view_.marks});
    SDL_UpdateTexture(texture_, nullptr, frame_.rgb.data(), render::kFrameWidth * 3);
    shown_version_ = machine.display_version();
  }
  if (whole_scale()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  } else if (!draw_smooth() && error_.empty()) {
    error_ = std::string("cannot scale the picture: ") + SDL_GetError();
  }
  if (readback_path_) read_back();
  SDL_RenderPresent(renderer_);
  redraw_ = false;
}

bool WindowFrontend::draw_smooth() {
  int out_width = 0, out_height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_width, &out_height) != 0) return false;
  const WindowFit fit = fit_window(out_width, out_height, view_.monitor_shape);
  if (fit.width <= 0 || fit.height <= 0) return true;
  const int width = render::kFrameWidth * fit.prescale_x;
  const int height = render::kFrameHeight * fit.prescale_y;
  if (!prescaled_ || prescaled_width_ != width || prescaled_height_ != height) {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                   width, height);
    if (!prescaled_) return false;
    SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    prescaled_width_ = width;
    prescaled_height_ = height;
  }
  // Pixel for pixel by whole factors first, then smoothed to the rectangle: only the seams
  // between the machine's pixels blend.
  if (SDL_SetRenderTarget(renderer_, prescaled_) != 0) return false;
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  picture_rect_ = {fit.x, fit.y, fit.width, fit.height};
  return SDL_RenderCopy(renderer_, prescaled_, nullptr, &picture_rect_) == 0;
}

// The picture as the renderer put it in the window (the letterbox left out), read back before
// it is presented.
void WindowFrontend::read_back() {
  SDL_Rect area{};
  if (whole_scale()) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    area = {static_cast<int>(viewport.x * sx), static_cast<int>(viewport.y * sy),
            static_cast<int>(viewport.w * sx), static_cast<int>(viewport.h * sy)};
  } else {
    area = picture_rect_;
  }
  const int width = area.w;
  const int height = area.h;
  if (width <= 0 || height <= 0) return;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  std::string why;
  // With a logical size the renderer reads the viewport for a null rectangle; without one, the
  // picture's own.
  const SDL_Rect* rect = whole_scale() ? nullptr : &area;
  if (SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGB24, pixels.data(), width * 3) != 0) {
    why = "could not read the window's pixels back: " + std::string(SDL_GetError());
  } else if (write_png_file(pixels.data(), width, height, *readback_path_,
                            safe_file::Special::write_through, why)) {
    return;
  }
  if (error_.empty()) error_ = why;
}

void WindowFrontend::take_screenshot() {
  std::string why;
  std::string name = save_screenshot(frame_, std::time(nullptr), &why);
  set_title(name.empty() ? "could not save the screenshot: " + why : "saved " + name);
}

void WindowFrontend::set_title(const std::string& note) {
  if (note.empty()) {
    SDL_SetWindowTitle(window_, kTitle);
    title_note_until_ = 0;
    return;
  }
  SDL_SetWindowTitle(window_, (std::string(kTitle) + " - " + note).c_str());
  title_note_until_ = SDL_GetTicks64() + kTitleNoteMs;
}

void WindowFrontend::keep_buzzer_sounding() {
  if (!tone_.sounding() || !audio_ || !audio_->open()) return;
  if (audio_->queued() < kSustainSamples) {
    tone_.sustain(kSustainSamples, samples_);
    audio_->play(samples_);
  }
}

}  // namespace host
