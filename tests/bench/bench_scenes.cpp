// The real scenes, measured in one run: the autoplay tour plays the game (every scene it
// visits is measured, so a scene that joins the tour is measured too) and, per scene:
//   - its busiest frame (most draw calls; particles and items in flight are in the tour),
//     recorded from the game and replayed through SdlRenderer and through the best bare-SDL
//     drawing of the same picture, in interleaved repetitions (medians, ours / bare);
//   - its creation (the frame that builds it and starts its fade) and the worst other frame of
//     the change, in steady frames of that scene;
// and for the process: headless game seconds per wall second of the tour, peak RSS against
// the bare-SDL floor plus the largest scene's decoded textures, RSS after 10 and 100 round
// trips main menu -> activity -> main menu.
//
//   build/bench/tests/bench/bench_scenes               software renderer (no display needed)
//   xvfb-run -a build/bench/tests/bench/bench_scenes --gl      the tour (scene changes) and the replays
//                                                      on OpenGL (llvmpipe) too
//   valgrind --tool=callgrind --collect-atstart=no build/bench/tests/bench/bench_scenes
//                                                      instruction counts of the replays (exact)
//   BENCH_MEMORY_DIR=DIR build/bench/tests/bench/bench_scenes
//                                                      also where the tour's peak RSS is set:
//                                                      DIR/peaks.txt (each frame that raised it),
//                                                      DIR/smaps.txt and DIR/malloc.xml at the peak
// `make bench` runs all three (scripts/bench-scenes).
#include <SDL.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transition.h"
#include "game/scenes/activities/Activities.h"
#include "game/scenes/navigation/MainMenu.h"
#include "host/tour/Autoplay.h"
#include "host/run/GameSession.h"
#include "host/run/Options.h"
#include "host/script/Script.h"
#include "host/script/ScriptPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 960;
constexpr double kStep = 1.0 / 60.0;
// Frames after a fade ends before a scene's frames count as steady.
constexpr int kSettleFrames = 10;
constexpr int kReplayRepetitions = 15;
constexpr int kCallgrindRepetitions = 2;
constexpr int kRoundTripFrames = 45;
constexpr int kHeadlessRuns = 30;    // whole processes of the headless tour (median)  // each leg: the fade (0.5 s) and a moment on the scene

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Bytes the allocator has handed out and not had back (every arena), in kB; 0 off glibc.
long allocatedKb() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
#else
    return 0;
#endif
}

// The process's mappings into BENCH_MEMORY_DIR/`file`, when that is set (to compare with the floor's).
void writeMappings(const char* file) {
    const char* dir = std::getenv("BENCH_MEMORY_DIR");
    if (!dir) return;
    std::ifstream in("/proc/self/smaps");
    std::ofstream(std::string(dir) + "/" + file) << in.rdbuf();
}

// The allocator's arenas (glibc's malloc_info) into BENCH_MEMORY_DIR/`file`, when that is set.
void writeArenas(const char* file) {
    const char* dir = std::getenv("BENCH_MEMORY_DIR");
    if (!dir) return;
#if defined(__GLIBC__)
    if (FILE* f = std::fopen((std::string(dir) + "/" + file).c_str(), "w")) {
        malloc_info(0, f);
        std::fclose(f);
    }
#else
    (void)file;
#endif
}

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    return 0;
}

// ---- recording ------------------------------------------------------------------------------
// One draw call as the scene tree made it. A file's texture is kept by path (so a recording
// does not keep a scene's textures alive); pixels made in memory are kept by reference.
struct Command {
    enum class Kind { Quad, Rect, Triangles, Text } kind = Kind::Quad;
    std::string path;
    eng::RefPtr<eng::Texture2D> memory;
    eng::Rect uv;
    eng::Size size;
    eng::AffineTransform toWorld;
    eng::Color4B color;
    eng::BlendMode blend = eng::BlendMode::Alpha;
    std::vector<eng::Vertex> vertices;
    std::string text, font;
    float points = 0;
    eng::TextAlign align = eng::TextAlign::Left;
};

// Records the draw calls of every frame and hands them on to a real renderer when it has one.
class Tap : public eng::Renderer {
public:
    explicit Tap(eng::Renderer* next) : next_(next) {}
    std::vector<Command> frame;

    void beginFrame(eng::Color4B clear) override {
        frame.clear();
        if (next_) next_->beginFrame(clear);
    }
    void drawTexture(eng::Texture2D* t, const eng::Rect& uv, const eng::Size& size, const eng::AffineTransform& m,
                     eng::Color4B tint, eng::BlendMode blend) override {
        Command c = texture(t);
        c.uv = uv;
        c.size = size;
        c.toWorld = m;
        c.color = tint;
        c.blend = blend;
        frame.push_back(std::move(c));
        if (next_) next_->drawTexture(t, uv, size, m, tint, blend);
    }
    void drawSolidRect(const eng::Size& size, const eng::AffineTransform& m, eng::Color4B color) override {
        Command c;
        c.kind = Command::Kind::Rect;
        c.size = size;
        c.toWorld = m;
        c.color = color;
        frame.push_back(std::move(c));
        if (next_) next_->drawSolidRect(size, m, color);
    }
    void prepareTexture(eng::Texture2D* t) override {
        if (!next_) return;
        // Uploads a scene change asks for ahead of drawing (the fade's streamed images among them).
        const bool first = t && !t->getBackendHandle();
        const Clock::time_point t0 = Clock::now();
        next_->prepareTexture(t);
        if (!first) return;
        uploadMs += ms(Clock::now() - t0);
        uploadBytes += t->getDecodedBytes();
    }
    size_t prepareTextureRows(eng::Texture2D* t, size_t maxBytes) override {
        if (!next_) return 0;
        // Called only for an image going in by bands: each band timed, its bytes counted once it is in.
        const Clock::time_point t0 = Clock::now();
        const size_t left = next_->prepareTextureRows(t, maxBytes);
        uploadMs += ms(Clock::now() - t0);
        if (left == 0 && t) uploadBytes += t->getDecodedBytes();
        return left;
    }
    double uploadMs = 0;
    size_t uploadBytes = 0;
    void drawTriangles(eng::Texture2D* t, const eng::Vertex* v, size_t count, eng::BlendMode blend) override {
        Command c = texture(t);
        c.kind = Command::Kind::Triangles;
        c.vertices.assign(v, v + count);
        c.blend = blend;
        frame.push_back(std::move(c));
        if (next_) next_->drawTriangles(t, v, count, blend);
    }
    void drawText(const std::string& text, const std::string& font, float points, const eng::Size& box,
                  const eng::AffineTransform& m, eng::Color4B color, eng::TextAlign align) override {
        Command c;
        c.kind = Command::Kind::Text;
        c.text = text;
        c.font = font;
        c.points = points;
        c.size = box;
        c.toWorld = m;
        c.color = color;
        c.align = align;
        frame.push_back(std::move(c));
        if (next_) next_->drawText(text, font, points, box, m, color, align);
    }
    void endFrame() override {
        if (next_) next_->endFrame();
    }
    void keepNextFrame() override {
        if (next_) next_->keepNextFrame();
    }
    // What the scene tree leaves out as hidden depends on the output's scale: the real one's.
    float pixelsPerUnit() const override { return next_ ? next_->pixelsPerUnit() : 1; }
    // A fade's snapshot is drawn between frames and shown as one copy: not part of a frame's commands.
    bool beginSnapshot(eng::Color4B clear) override { return next_ && next_->beginSnapshot(clear); }
    void endSnapshot() override {
        if (next_) next_->endSnapshot();
    }
    void drawSnapshot() override {
        if (next_) next_->drawSnapshot();
    }
    bool drawSnapshotCovered(eng::Color4B cover) override { return next_ && next_->drawSnapshotCovered(cover); }
    bool holdsImagesInProcessHeap() const override { return !next_ || next_->holdsImagesInProcessHeap(); }
    void dropSnapshot() override {
        if (next_) next_->dropSnapshot();
    }
    size_t snapshotBytes() const override { return next_ ? next_->snapshotBytes() : 0; }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
        if (next_) return next_->readPixels(rgba, w, h);
        // Recording only: a black frame, so what the game captures (the photo) still works.
        w = kWidth;
        h = kHeight;
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        return true;
    }

private:
    static Command texture(eng::Texture2D* t) {
        Command c;
        if (t && !t->getPath().empty()) c.path = t->getPath();
        else c.memory = t;
        return c;
    }
    eng::Renderer* next_;
};

// ---- the tour -------------------------------------------------------------------------------
struct SceneFigures {
    std::vector<Command> busiest;
    size_t textureBytes = 0;   // decoded bytes of the scene's textures at its busiest frame
    size_t ownTextureBytes = 0;  // the same, less the images it holds preloaded for a later scene
    // Frame end to frame end (input handling included); the *Loop figures time mainLoop alone,
    // as the bench did before.
    double creationMs = 0;     // the frame that built it
    double worstChangeMs = 0;  // the worst other frame until its fade ended
    std::vector<double> steadyMs;
    double creationLoopMs = 0, worstChangeLoopMs = 0;
    std::vector<double> steadyLoopMs;
    std::string from;  // the scene it was entered from (the last time)
    int order = 0;
    // Every frame of its changes with the scene that frame draws: the creation frame and the
    // fade's first half draw the scene going out, the second half this one.
    enum class Part { Creation, FirstHalf, SecondHalf };
    struct ChangeFrame {
        double ms;
        Part part;
        std::string drawn;
    };
    std::vector<ChangeFrame> changeFrames;
};

// Where the peak RSS is set, frame by frame (BENCH_MEMORY_DIR): each frame that raises the
// high-water mark is listed with the scene and the part of its change, and the mappings and the
// allocator's arenas are kept as they stand at the highest one. Slow (a /proc read a frame and
// the mappings at each new peak): the run's timings are not a player's then.
class PeakWatch {
public:
    explicit PeakWatch(const char* dir) : dir_(dir ? dir : "") {}
    bool on() const { return !dir_.empty(); }
    // `text`: the renderer's cached strings, when it is an SdlRenderer.
    void afterFrame(long frame, const std::string& scene, const char* part, const eng::SdlRenderer* text) {
        const long hwm = statusKb("VmHWM:");
        if (hwm <= peakKb_) return;
        // The cache's images: uploaded (the renderer's copy), and decoded pixels held.
        size_t uploaded = 0, held = 0;
        for (eng::Texture2D* t : eng::Director::getInstance()->getTextureCache()->textures()) {
            if (t->getBackendHandle()) uploaded += t->getDecodedBytes();
            held += t->getHeldPixelBytes();
        }
        char line[400];
        std::snprintf(line, sizeof line,
                      "frame %5ld  %-28s %-9s VmHWM %6.1f MB (+%.1f)  VmRSS %6.1f MB  allocated %6.1f MB  "
                      "cache: uploaded %5.1f MB, pixels held %4.1f MB  strings %zu (%.2f MB)\n",
                      frame, scene.c_str(), part, hwm / 1024.0, (hwm - peakKb_) / 1024.0, statusKb("VmRSS:") / 1024.0,
                      allocatedKb() / 1024.0, uploaded / 1048576.0, held / 1048576.0, text ? text->getTextCacheSize() : 0,
                      text ? static_cast<double>(text->getTextCacheBytes()) / 1048576 : 0.0);
        peaks_ += line;
        peakKb_ = hwm;
        std::ifstream in("/proc/self/smaps");
        smaps_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#if defined(__GLIBC__)
        char* buffer = nullptr;
        size_t size = 0;
        if (FILE* f = open_memstream(&buffer, &size)) {
            malloc_info(0, f);
            std::fclose(f);
            arenas_.assign(buffer, size);
            std::free(buffer);
        }
#endif
    }
    void note(const std::string& line) { peaks_ += line; }
    void write() const {
        if (!on()) return;
        std::ofstream(dir_ + "/peaks.txt") << peaks_;
        std::ofstream(dir_ + "/smaps.txt") << smaps_;
        std::ofstream(dir_ + "/malloc.xml") << arenas_;
    }

private:
    std::string dir_, peaks_, smaps_, arenas_;
    long peakKb_ = 0;
};

class TourHost : public host::ScriptHost {
public:
    TourHost(Tap& tap, std::map<std::string, SceneFigures>& scenes) : tap_(tap), scenes_(scenes) {}
    PeakWatch peaks{std::getenv("BENCH_MEMORY_DIR")};
    const eng::SdlRenderer* drawer = nullptr;  // the renderer the tour draws with, if any
    bool runFrames(long n) override {
        eng::Director* d = eng::Director::getInstance();
        for (long i = 0; i < n; ++i) {
            if (d->isEnded()) return false;
            // From the end of the last frame to the end of this one, as a player feels it: the
            // script's taps (and the scenes their handlers build) between two frames count.
            const Clock::time_point t0 = Clock::now();
            d->mainLoop(kStep);
            const Clock::time_point t1 = Clock::now();
            const Clock::time_point since = lastEnd_ == Clock::time_point{} ? t0 : lastEnd_;
            lastEnd_ = t1;
            if (!observing) continue;
            observe(ms(t1 - since), ms(t1 - t0));
            ++frames;
            if (peaks.on()) peaks.afterFrame(frames, host::GameSession::runningSceneName(), partOfChange(), drawer);
        }
        return true;
    }
    bool screenshot(const std::string&, std::string&) override { return runFrames(1); }
    long frames = 0;
    bool observing = true;  // the tour's frames are measured; the round trips' are not

private:
    static const char* partOfChange() {
        eng::Director* d = eng::Director::getInstance();
        const auto* fade = dynamic_cast<const eng::TransitionScene*>(d->getRunningScene());
        if (!fade) return "steady";
        return fade->sceneToDraw() != fade->getInScene() ? "1st half" : "2nd half";
    }
    void observe(double frameMs, double loopMs) {
        eng::Director* d = eng::Director::getInstance();
        const std::string name = host::GameSession::runningSceneName();
        const bool changing = d->isInTransition();
        if (name.empty()) return;
        SceneFigures& s = scenes_[name];
        if (name != current_) {
            s.from = current_;
            s.changeFrames.push_back({frameMs, SceneFigures::Part::Creation, current_});
            current_ = name;
            if (s.order == 0) s.order = static_cast<int>(scenes_.size());
            s.creationMs = std::max(s.creationMs, frameMs);
            s.creationLoopMs = std::max(s.creationLoopMs, loopMs);
            sinceChange_ = 0;
            return;
        }
        ++sinceChange_;
        if (changing || sinceChange_ < 2) {
            const auto* fade = dynamic_cast<const eng::TransitionScene*>(d->getRunningScene());
            const bool outgoing = fade && fade->sceneToDraw() != fade->getInScene();
            s.changeFrames.push_back({frameMs, outgoing ? SceneFigures::Part::FirstHalf : SceneFigures::Part::SecondHalf,
                                      outgoing ? s.from : name});
            s.worstChangeMs = std::max(s.worstChangeMs, frameMs);
            s.worstChangeLoopMs = std::max(s.worstChangeLoopMs, loopMs);
            settled_ = 0;
            return;
        }
        if (++settled_ < kSettleFrames) return;
        s.steadyMs.push_back(frameMs);
        s.steadyLoopMs.push_back(loopMs);
        if (tap_.frame.size() >= s.busiest.size()) {
            s.busiest = tap_.frame;
            std::set<eng::Texture2D*> seen;
            size_t bytes = 0;
            for (eng::Texture2D* t : d->getTextureCache()->textures())
                if (seen.insert(t).second) bytes += t->getDecodedBytes();
            s.textureBytes = std::max(s.textureBytes, bytes);
            // Its own: not counting what it holds for a scene asked for later (a loading screen's preload).
            for (eng::Texture2D* t : d->getTextureCache()->preloadedTextures())
                if (seen.erase(t)) bytes -= t->getDecodedBytes();
            s.ownTextureBytes = std::max(s.ownTextureBytes, bytes);
        }
    }
    Tap& tap_;
    std::map<std::string, SceneFigures>& scenes_;
    std::string current_;
    int sinceChange_ = 0, settled_ = 0;
    Clock::time_point lastEnd_{};
};

// ---- replay ---------------------------------------------------------------------------------
eng::Texture2D* load(const Command& c, std::map<std::string, eng::RefPtr<eng::Texture2D>>& files) {
    if (c.path.empty()) return c.memory.get();
    auto it = files.find(c.path);
    if (it == files.end()) it = files.emplace(c.path, eng::Texture2D::createWithFile(c.path)).first;
    return it->second.get();
}

// Our renderer drawing the recorded calls.
void replayOurs(eng::SdlRenderer& r, const std::vector<Command>& frame,
                std::map<std::string, eng::RefPtr<eng::Texture2D>>& files) {
    r.beginFrame({0, 0, 0, 255});
    for (const Command& c : frame) {
        switch (c.kind) {
            case Command::Kind::Quad: r.drawTexture(load(c, files), c.uv, c.size, c.toWorld, c.color, c.blend); break;
            case Command::Kind::Rect: r.drawSolidRect(c.size, c.toWorld, c.color); break;
            case Command::Kind::Triangles:
                r.drawTriangles(load(c, files), c.vertices.data(), c.vertices.size(), c.blend);
                break;
            case Command::Kind::Text: r.drawText(c.text, c.font, c.points, c.size, c.toWorld, c.color, c.align); break;
        }
    }
    r.endFrame();
}

// The same picture as a hand-written SDL program draws it: every rectangle, angle, blend mode
// and texture worked out beforehand, then only the SDL calls.
class BareFrame {
public:
    BareFrame(SDL_Renderer* r, const std::vector<Command>& frame) : r_(r), text_(r) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(r, &ow, &oh);
        sx_ = static_cast<float>(ow) / kWidth;
        sy_ = static_cast<float>(oh) / kHeight;
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        for (const Command& c : frame) add(c);
    }
    ~BareFrame() {
        for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
    }
    void draw() const {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const Call& c : calls_) {
            switch (c.kind) {
                case Call::Kind::Copy:
                    SDL_SetTextureBlendMode(c.texture, c.blend);
                    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                    SDL_SetTextureAlphaMod(c.texture, c.color.a);
                    if (c.angle == 0 && c.flip == SDL_FLIP_NONE) SDL_RenderCopyF(r_, c.texture, &c.src, &c.dst);
                    else SDL_RenderCopyExF(r_, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
                    break;
                case Call::Kind::Fill:
                    SDL_SetRenderDrawBlendMode(r_, c.blend);
                    SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b, c.color.a);
                    SDL_RenderFillRectF(r_, &c.dst);
                    break;
                case Call::Kind::Geometry:
                    if (c.texture) {
                        SDL_SetTextureBlendMode(c.texture, c.blend);
                        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                        SDL_SetTextureAlphaMod(c.texture, 255);
                    } else SDL_SetRenderDrawBlendMode(r_, c.blend);
                    SDL_RenderGeometry(r_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()), nullptr, 0);
                    break;
            }
        }
    }

private:
    struct Call {
        enum class Kind { Copy, Fill, Geometry } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        eng::Color4B color;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices;
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
    };

    eng::Vec2 px(eng::Vec2 p) const { return {p.x * sx_, (kHeight - p.y) * sy_}; }

    const Uploaded* upload(const Command& c) {
        const std::string key = c.path.empty() ? std::to_string(reinterpret_cast<uintptr_t>(c.memory.get())) : c.path;
        auto it = textures_.find(key);
        if (it != textures_.end()) return &it->second;
        eng::RefPtr<eng::Texture2D> t = c.path.empty() ? c.memory : eng::RefPtr<eng::Texture2D>(eng::Texture2D::createWithFile(c.path));
        Uploaded u;
        if (t) {
            const std::vector<uint8_t>& rgba = t->getPixels();
            u.w = t->getPixelsWide();
            u.h = t->getPixelsHigh();
            u.opaque = t->isOpaque();
            // In the format the output is in (the software renderer's fast path, as an SDL
            // program that knows its target would choose).
            SDL_RendererInfo info{};
            Uint32 format = SDL_PIXELFORMAT_ARGB8888;
            if (SDL_GetRendererInfo(r_, &info) == 0 && info.num_texture_formats > 0 &&
                SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[0]) && SDL_BITSPERPIXEL(info.texture_formats[0]) == 32)
                format = info.texture_formats[0];
            if (software_) format = SDL_PIXELFORMAT_ARGB8888;  // the headless surface's
            std::vector<uint8_t> converted(rgba.size());
            if (!rgba.empty() &&
                SDL_ConvertPixels(u.w, u.h, SDL_PIXELFORMAT_RGBA32, rgba.data(), u.w * 4, format, converted.data(),
                                  u.w * 4) == 0 &&
                (u.texture = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STATIC, u.w, u.h)))
                SDL_UpdateTexture(u.texture, nullptr, converted.data(), u.w * 4);
        }
        return &textures_.emplace(key, u).first->second;
    }

    static SDL_BlendMode blendOf(eng::BlendMode b) {
        return b == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD
               : b == eng::BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND;
    }

    // A quad of `w` x `h` node units through `m`, as one copy; false when it is sheared.
    // `opaque`: the image is opaque and drawn at full opacity, so it may go without blending
    // (in software only upright, the only way that is cheaper there).
    bool copy(SDL_Texture* texture, SDL_Rect src, float w, float h, const eng::AffineTransform& m, bool mirrorX,
              bool mirrorY, eng::Color4B color, SDL_BlendMode blend, bool opaque) {
        const eng::Vec2 o = px(m.apply({0, 0})), ex = px(m.apply({w, 0})), ey = px(m.apply({0, h}));
        const float ax = ex.x - o.x, ay = ex.y - o.y, bx = ey.x - o.x, by = ey.y - o.y;
        const float lx = std::hypot(ax, ay), ly = std::hypot(bx, by);
        if (lx < 0.01f || ly < 0.01f) return true;
        if (std::fabs(ax * bx + ay * by) > 1e-3f * lx * ly) return false;
        Call c;
        c.texture = texture;
        c.src = src;
        c.color = color;
        c.blend = blend;
        // In pixels y runs down: an unmirrored node has its y axis pointing up the screen.
        const float cross = ax * by - ay * bx;
        if (cross > 0) mirrorY = !mirrorY;
        c.angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
        if (std::fabs(c.angle) < 1e-4) c.angle = 0;
        const float cx = o.x + (ax + bx) / 2, cy = o.y + (ay + by) / 2;
        c.dst = {cx - lx / 2, cy - ly / 2, lx, ly};
        if (std::fabs(std::fabs(c.angle) - 180) < 1e-4) {
            c.angle = 0;
            mirrorX = !mirrorX;
            mirrorY = !mirrorY;
        }
        c.flip = static_cast<SDL_RendererFlip>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0));
        if (opaque && ((c.angle == 0 && c.flip == SDL_FLIP_NONE) || !software_)) c.blend = SDL_BLENDMODE_NONE;
        calls_.push_back(std::move(c));
        return true;
    }

    void geometry(SDL_Texture* texture, std::vector<SDL_Vertex> v, SDL_BlendMode blend) {
        Call c;
        c.kind = Call::Kind::Geometry;
        c.texture = texture;
        c.blend = blend;
        c.vertices = std::move(v);
        calls_.push_back(std::move(c));
    }

    void add(const Command& c) {
        const SDL_Color col{c.color.r, c.color.g, c.color.b, c.color.a};
        switch (c.kind) {
            case Command::Kind::Quad: {
                const Uploaded* u = upload(c);
                if (!u->texture || (c.color.a == 0 && c.blend != eng::BlendMode::Opaque)) return;
                const float u0 = std::min(c.uv.origin.x, c.uv.origin.x + c.uv.size.width);
                const float v0 = std::min(c.uv.origin.y, c.uv.origin.y + c.uv.size.height);
                const SDL_Rect src{static_cast<int>(std::lround(u0 * u->w)), static_cast<int>(std::lround(v0 * u->h)),
                                   static_cast<int>(std::lround(std::fabs(c.uv.size.width) * u->w)),
                                   static_cast<int>(std::lround(std::fabs(c.uv.size.height) * u->h))};
                const bool full = c.color.a == 255 && c.blend == eng::BlendMode::Alpha;
                if (copy(u->texture, src, c.size.width, c.size.height, c.toWorld, c.uv.size.width < 0,
                         c.uv.size.height < 0, c.color, blendOf(c.blend), full && u->opaque))
                    return;
                const float w = c.size.width, h = c.size.height;
                const float uL = c.uv.origin.x, uR = uL + c.uv.size.width, vT = c.uv.origin.y,
                            vB = vT + c.uv.size.height;
                auto vert = [&](float x, float y, float uu, float vv) {
                    const eng::Vec2 p = px(c.toWorld.apply({x, y}));
                    return SDL_Vertex{{p.x, p.y}, col, {uu, vv}};
                };
                const SDL_Vertex tl = vert(0, h, uL, vT), tr = vert(w, h, uR, vT), br = vert(w, 0, uR, vB),
                                 bl = vert(0, 0, uL, vB);
                geometry(u->texture, {tl, tr, br, tl, br, bl}, blendOf(c.blend));
                return;
            }
            case Command::Kind::Rect: {
                if (c.color.a == 0) return;
                const eng::Vec2 a = px(c.toWorld.apply({0, 0})), b = px(c.toWorld.apply({c.size.width, c.size.height}));
                Call call;
                call.kind = Call::Kind::Fill;
                call.dst = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
                call.color = c.color;
                call.blend = c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                calls_.push_back(std::move(call));
                return;
            }
            case Command::Kind::Triangles: {
                const Uploaded* u = c.path.empty() && !c.memory ? nullptr : upload(c);
                std::vector<SDL_Vertex> v;
                v.reserve(c.vertices.size());
                for (const eng::Vertex& in : c.vertices) {
                    const eng::Vec2 p = px(in.position);
                    v.push_back({{p.x, p.y}, {in.color.r, in.color.g, in.color.b, in.color.a}, {in.uv.x, in.uv.y}});
                }
                geometry(u ? u->texture : nullptr, std::move(v), blendOf(c.blend));
                return;
            }
            case Command::Kind::Text: {
                // As SdlRenderer lays text out: glyphs at the output's scale, centred down the box.
                const int pixels = std::max(1, static_cast<int>(std::lround(c.points * sy_)));
                const int skip = text_.lineSkip(c.font, pixels);
                if (skip <= 0 || c.color.a == 0) return;
                const bool wraps = c.size.width > 0 && c.size.height * sy_ >= 2.0f * skip;
                const int wrap = wraps ? std::max(1, static_cast<int>(std::lround(c.size.width * sy_))) : 0;
                const eng::SdlTextCache::Text* t = text_.get(c.text, c.font, pixels, wrap, c.align, c.color);
                if (!t) return;
                const float w = t->width / sy_, h = t->height / sy_;
                const float x = c.align == eng::TextAlign::Left    ? 0
                                : c.align == eng::TextAlign::Right ? c.size.width - w
                                                                   : (c.size.width - w) / 2;
                const eng::AffineTransform at = c.toWorld.after(eng::AffineTransform::translation(x, (c.size.height - h) / 2));
                copy(t->texture, {0, 0, t->width, t->height}, w, h, at, false, false, {255, 255, 255, c.color.a},
                     SDL_BLENDMODE_BLEND, false);
                return;
            }
        }
    }

    SDL_Renderer* r_;
    eng::SdlTextCache text_;
    float sx_ = 1, sy_ = 1;
    bool software_ = false;
    std::vector<Call> calls_;
    std::map<std::string, Uploaded> textures_;
};

// Read the frame back: waits for an accelerated renderer to finish, and gives the picture.
std::vector<uint8_t> finish(SDL_Renderer* r, bool whole) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const SDL_Rect area{0, 0, whole ? w : 1, whole ? h : 1};
    std::vector<uint8_t> px(static_cast<size_t>(area.w) * area.h * 4);
    SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, px.data(), area.w * 4);
    return px;
}

struct Replay {
    double oursMs = 0, bareMs = 0;
    double blendedMs = 0;  // ours with opaque images blended, as every image was before
    double differing = 0;  // share of channel values more than 8 apart between the two pictures
};

// Textures made here are autoreleased, as in a frame; a replay ends like a frame by draining.
struct DrainAtEnd {
    ~DrainAtEnd() { eng::AutoreleasePool::current().drain(); }
};

Replay replay(eng::SdlRenderer& ours, const std::vector<Command>& frame, bool callgrind, const std::string& label) {
    DrainAtEnd drain;
    std::map<std::string, eng::RefPtr<eng::Texture2D>> files;
    SDL_Renderer* sdl = ours.getSdlRenderer();
    replayOurs(ours, frame, files);  // uploads, text and fonts warmed
    const std::vector<uint8_t> a = finish(sdl, true);
    BareFrame bare(sdl, frame);
    bare.draw();
    const std::vector<uint8_t> b = finish(sdl, true);
    Replay out;
    size_t off = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) off += std::abs(a[i] - b[i]) > 8;
    out.differing = a.empty() ? 0 : static_cast<double>(off) / static_cast<double>(a.size());
    if (callgrind) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < kCallgrindRepetitions; ++i) replayOurs(ours, frame, files);
        CALLGRIND_TOGGLE_COLLECT;
        {
            const std::string named = label + " ours";  // the macro keeps the pointer past one expression
            CALLGRIND_DUMP_STATS_AT(named.c_str());
        }
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < kCallgrindRepetitions; ++i) bare.draw();
        CALLGRIND_TOGGLE_COLLECT;
        {
            const std::string named = label + " bare";
            CALLGRIND_DUMP_STATS_AT(named.c_str());
        }
        ours.setBlendOpaqueImages(true);
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < kCallgrindRepetitions; ++i) replayOurs(ours, frame, files);
        CALLGRIND_TOGGLE_COLLECT;
        ours.setBlendOpaqueImages(false);
        {
            const std::string named = label + " blended";
            CALLGRIND_DUMP_STATS_AT(named.c_str());
        }
        return out;
    }
    std::vector<double> o, s, bl;
    for (int i = 0; i < kReplayRepetitions; ++i) {
        // Interleaved, each repetition starting with another of the three.
        for (int k = 0; k < 3; ++k) {
            const int which = (i + k) % 3;
            const Clock::time_point t0 = Clock::now();
            if (which == 1) {
                bare.draw();
                if (!ours.isHeadless()) SDL_RenderPresent(sdl);
            } else {
                ours.setBlendOpaqueImages(which == 2);
                replayOurs(ours, frame, files);
                ours.setBlendOpaqueImages(false);
            }
            finish(sdl, false);
            (which == 0 ? o : which == 1 ? s : bl).push_back(ms(Clock::now() - t0));
        }
    }
    out.oursMs = median(o);
    out.bareMs = median(s);
    out.blendedMs = median(bl);
    return out;
}

// ---- callgrind dumps ------------------------------------------------------------------------
// Each dump is a file whose "desc: Trigger: Client Request: LABEL" names it and whose
// "summary:" (or "totals:") line gives the instructions.
std::map<std::string, double> readDumps(const std::string& dir) {
    std::map<std::string, double> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path());
        std::string line, label;
        double count = -1;
        while (std::getline(in, line)) {
            if (line.rfind("desc: Trigger: Client Request: ", 0) == 0) label = line.substr(31);
            if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0) count = std::atof(line.c_str() + line.find(' ') + 1);
        }
        if (!label.empty() && count >= 0) out[label] = count;
    }
    return out;
}

int floorProcess() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%ld\n", statusKb("VmRSS:"));
    writeMappings("floor-smaps.txt");
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    SDL_Quit();
    return 0;
}

// A window with a renderer and nothing drawn in it: what any SDL program with a window costs.
int floorWindowProcess() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    SDL_Window* w = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    for (int i = 0; r && i < 10; ++i) {
        SDL_PumpEvents();
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    writeMappings("floor-window-smaps.txt");
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// Peak RSS (kB) of a command run through the shell, the shell's children included.
long peakKbOf(const std::string& command) {
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 0;
    return usage.ru_maxrss;
}

long runForNumber(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return 0;
    long v = 0;
    if (std::fscanf(p, "%ld", &v) != 1) v = 0;
    pclose(p);
    return v;
}

std::string self() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

}  // namespace

int main(int argc, char** argv) {
    bool gl = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--floor") == 0) return floorProcess();
        if (std::strcmp(argv[i], "--floor-window") == 0) return floorWindowProcess();
        if (std::strcmp(argv[i], "--gl") == 0) gl = true;
    }
    const bool callgrind = RUNNING_ON_VALGRIND;
    eng::setLogHook([](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Error) std::fprintf(stderr, "bench_scenes: %s\n", line.c_str());
    });

    // The tour: drawn every frame on the software renderer (under callgrind: recorded only).
    host::Options options;
    // Settings and photos of its own, so the bench neither reads nor changes a player's.
    char dataDir[] = "/tmp/bench_scenes.XXXXXX";
    if (!mkdtemp(dataDir)) return 2;
    options.dataDir = dataDir;
    host::GameSession session;
    std::string error;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "bench_scenes: %s\n", error.c_str());
        return 2;
    }
    eng::Director* d = eng::Director::getInstance();
    d->setOpenGLView(eng::GLView::create("bench", {kWidth, kHeight}));
    std::unique_ptr<eng::SdlRenderer> software = eng::SdlRenderer::createHeadless(kWidth, kHeight);
    // With --gl the tour is drawn through an OpenGL window set up as the window host sets it
    // up (a screen of the game's size, drawn straight into a window of that size), so its scene
    // changes are timed there; the software renderer then serves the replays only.
    SDL_Window* window = nullptr;
    std::unique_ptr<eng::SdlRenderer> windowed;
    if (gl && !callgrind) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 &&
            (window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN)))
            if ((windowed = eng::SdlRenderer::createForWindow(window))) windowed->setScreenSize(kWidth, kHeight);
        if (!windowed) {
            std::fprintf(stderr, "bench_scenes: no OpenGL window: %s\n", SDL_GetError());
            return 2;
        }
    }
    eng::SdlRenderer* tourRenderer = windowed ? windowed.get() : software.get();
    const std::string tourBackend = windowed ? windowed->getBackendName() : "software";
    Tap tap(callgrind ? nullptr : tourRenderer);
    d->setRenderer(&tap);
    d->setDrawEveryFrame(true);
    if (!session.launch()) return 2;
    std::map<std::string, SceneFigures> scenes;
    TourHost tour(tap, scenes);
    if (!callgrind) tour.drawer = tourRenderer;
    host::Script script;
    if (!host::parseScript("autoplay", host::autoplayScript(1, false), script, error)) return 2;
    host::ScriptPlayer player(session, tour);
    const Clock::time_point tourStart = Clock::now();
    const int code = player.play(script);
    const double tourWall = ms(Clock::now() - tourStart) / 1000;
    const double gameSeconds = static_cast<double>(tour.frames) * kStep;
    if (code != 0) std::fprintf(stderr, "bench_scenes: the tour ended with %d\n", code);
    const long peakKb = statusKb("VmHWM:");
    std::fprintf(stderr, "bench_scenes: tour of %ld frames in %.1f s\n", tour.frames, tourWall);
    const double uploadMs = tap.uploadMs;
    const size_t uploadBytes = tap.uploadBytes;
    if (tour.peaks.on()) {
        // What the bench itself holds for its figures (recorded frames), which the game does not.
        auto bytesOf = [](const std::vector<Command>& frame) {
            size_t b = frame.capacity() * sizeof(Command);
            for (const Command& c : frame)
                b += c.path.capacity() + c.text.capacity() + c.font.capacity() + c.vertices.capacity() * sizeof(eng::Vertex);
            return b;
        };
        size_t recorded = bytesOf(tap.frame);
        for (const auto& [name, s] : scenes) recorded += bytesOf(s.busiest) + s.changeFrames.capacity() * sizeof(s.changeFrames[0]) +
                                                   (s.steadyMs.capacity() + s.steadyLoopMs.capacity()) * sizeof(double);
        tour.peaks.note("the bench's own recordings at the tour's end: " + std::to_string(recorded / 1024) + " kB\n");
    }
    tour.peaks.write();

    // Round trips main menu -> activity -> main menu, straight through the game's scene makers.
    long after10 = 0, after100 = 0, allocated10 = 0, allocated100 = 0;
    if (!callgrind) {
        // Drawn once a leg, when the scene has faded in: its textures are all uploaded then.
        d->setDrawEveryFrame(false);
        tour.observing = false;
        auto leg = [&](eng::Scene* scene) {
            d->replaceScene(scene);
            tour.runFrames(kRoundTripFrames - 1);
            d->requestDraw();
            tour.runFrames(1);
        };
        for (int trip = 1; trip <= 100; ++trip) {
            leg(createActivityScene(Activity::HairSpa, Girl::One));
            leg(MainMenu::createScene());
            if (trip == 10) {
                after10 = statusKb("VmRSS:");
                allocated10 = allocatedKb();
                writeMappings("trips10-smaps.txt");
                writeArenas("trips10-malloc.xml");
            }
        }
        after100 = statusKb("VmRSS:");
        allocated100 = allocatedKb();
        writeMappings("trips100-smaps.txt");
        writeArenas("trips100-malloc.xml");
    }
    d->setRenderer(nullptr);
    session.finish();
    std::fprintf(stderr, "bench_scenes: round trips done\n");

    std::vector<std::pair<int, std::string>> order;
    for (const auto& [name, s] : scenes)
        if (!s.busiest.empty()) order.push_back({s.order, name});
    std::sort(order.begin(), order.end());

    // Replays of each scene's busiest frame.
    std::vector<std::pair<std::string, std::unique_ptr<eng::SdlRenderer>>> renderers;
    renderers.emplace_back("software", std::move(software));
    if (!renderers.back().second) renderers.back().second = eng::SdlRenderer::createHeadless(kWidth, kHeight);
    if (windowed) renderers.emplace_back(windowed->getBackendName(), std::move(windowed));
    const std::string dumps = callgrind ? std::string(std::getenv("BENCH_CALLGRIND_DIR") ? std::getenv("BENCH_CALLGRIND_DIR") : ".") : "";
    std::printf("\nReal scenes: busiest frame replayed, ours / best bare SDL (same picture)%s\n",
                callgrind ? ", instructions (callgrind)" : ", medians of interleaved repetitions");
    for (auto& [backend, r] : renderers) {
        if (!r) continue;
        d->setRenderer(r.get());
        r->setDesignSize({kWidth, kHeight});
        std::printf("  %-10s %-30s %5s %10s %10s %7s %6s %10s %7s\n", backend.c_str(), "scene", "calls", "ours", "bare",
                    "ratio", "diff", "blended", "ratio");
        for (const auto& [o, name] : order) {
            const SceneFigures& s = scenes[name];
            const Replay rp = replay(*r, s.busiest, callgrind, name);
            if (callgrind) continue;
            std::printf("  %-10s %-30s %5zu %8.3fms %8.3fms %6.2fx %5.1f%% %8.3fms %6.2fx\n", backend.c_str(), name.c_str(),
                        s.busiest.size(), rp.oursMs, rp.bareMs, rp.bareMs > 0 ? rp.oursMs / rp.bareMs : 0,
                        rp.differing * 100, rp.blendedMs, rp.bareMs > 0 ? rp.blendedMs / rp.bareMs : 0);
        }
        d->setRenderer(nullptr);
    }
    if (callgrind) {
        const std::map<std::string, double> counts = readDumps(dumps);
        std::printf("  %-30s %5s %13s %13s %7s %13s %7s\n", "scene", "calls", "ours Ir", "bare Ir", "ratio",
                    "blended Ir", "ratio");
        for (const auto& [o, name] : order) {
            auto a = counts.find(name + " ours"), b = counts.find(name + " bare"), c = counts.find(name + " blended");
            if (a == counts.end() || b == counts.end() || c == counts.end()) continue;
            std::printf("  %-30s %5zu %13.0f %13.0f %6.2fx %13.0f %6.2fx\n", name.c_str(), scenes[name].busiest.size(),
                        a->second / kCallgrindRepetitions, b->second / kCallgrindRepetitions, a->second / b->second,
                        c->second / kCallgrindRepetitions, c->second / b->second);
        }
        std::printf("  goal: every scene <= 1.10x\n");
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        return 0;
    }
    std::printf("  goal: every scene <= 1.10x (diff: share of channels more than 8 apart, a check of the picture;\n"
                "  blended: ours drawing opaque images with blending, as before they were copied)\n");
    renderers.clear();
    if (window) SDL_DestroyWindow(window);
    std::printf("\nScene changes on the %s renderer, in steady frames of the scene (median frame), timed from\n"
                "one frame's end to the next (taps and what they build included; mainLoop alone in brackets)\n",
                tourBackend.c_str());
    std::printf("  %-30s %9s %9s %9s %17s   %-30s %9s %s\n", "scene", "steady", "creation", "worst", "(loop: creation",
                "entered from", "steady", "worst / both");
    for (const auto& [o, name] : order) {
        const SceneFigures& s = scenes[name];
        const double steady = median(s.steadyMs), steadyLoop = median(s.steadyLoopMs);
        if (steady <= 0 || steadyLoop <= 0) continue;
        const double before = scenes.count(s.from) ? median(scenes[s.from].steadyMs) : 0;
        std::printf("  %-30s %7.2fms %8.2fx %8.2fx   (%6.2fx %6.2fx)   %-30s %7.2fms %8.2fx\n", name.c_str(), steady,
                    s.creationMs / steady, s.worstChangeMs / steady, s.creationLoopMs / steadyLoop,
                    s.worstChangeLoopMs / steadyLoop, s.from.c_str(), before, s.worstChangeMs / (steady + before));
    }
    std::printf("  goal: worst frame of a change <= 2x (creation: the frame that builds the scene; a fade draws\n"
                "  both scenes, so worst / both compares it with the two scenes' steady frames together)\n");

    // The goal's own figure: each frame of a change against the steady frame of the scene it
    // draws (the creation frame and the first half: the scene going out; the second half: this one).
    std::printf("\nScene changes, each frame against the steady frame of the scene it draws (worst of every visit)\n");
    std::printf("  %-30s %12s %12s %12s %9s\n", "scene", "creation/out", "1st half/out", "2nd half/in", "worst");
    double worstOfAll = 0;
    for (const auto& [o, name] : order) {
        const SceneFigures& s = scenes[name];
        double worst[3] = {0, 0, 0};
        for (const SceneFigures::ChangeFrame& f : s.changeFrames) {
            const double steady = scenes.count(f.drawn) ? median(scenes[f.drawn].steadyMs) : 0;
            if (steady <= 0) continue;
            double& w = worst[static_cast<int>(f.part)];
            w = std::max(w, f.ms / steady);
        }
        const double all = std::max({worst[0], worst[1], worst[2]});
        if (all <= 0) continue;
        worstOfAll = std::max(worstOfAll, all);
        std::printf("  %-30s %11.2fx %11.2fx %11.2fx %8.2fx\n", name.c_str(), worst[0], worst[1], worst[2], all);
    }
    std::printf("  goal: every frame <= 2x (worst here %.2fx; the splash's first half is measured against the\n"
                "  policy screen, a nearly empty frame)\n", worstOfAll);

    if (gl) {
        // The window process as a player runs it: the policy screen, the splash and the main
        // menu (the largest scene), against a bare SDL window on the same display.
        const long windowFloorKb = peakKbOf(self() + " --floor-window");
        const long windowKb = peakKbOf(std::string(SALON_BINARY) + " --seconds 20 --data-dir " + dataDir +
                                       "/window > /dev/null 2>&1");
        std::printf("\nWindow process (salon in a window to the main menu): peak RSS %.1f MB; a bare SDL window "
                    "%.1f MB; over the floor %.1f MB\n",
                    windowKb / 1024.0, windowFloorKb / 1024.0, (windowKb - windowFloorKb) / 1024.0);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        return 0;
    }

    // Headless speed: the same tour, as `salon --headless --autoplay` plays it, as whole
    // processes (start included), each with a fresh data folder as on a first start.
    const std::string salon = SALON_BINARY;
    std::vector<double> headlessWalls;
    int failed = 0;
    for (int run = 0; run < kHeadlessRuns; ++run) {
        const std::string folder = std::string(dataDir) + "/headless-" + std::to_string(run);
        const Clock::time_point h0 = Clock::now();
        failed += std::system((salon + " --headless --autoplay --data-dir " + folder + " > /dev/null 2>&1").c_str()) != 0;
        headlessWalls.push_back(ms(Clock::now() - h0) / 1000);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    const double headlessWall = median(headlessWalls);
    const double fastest = *std::min_element(headlessWalls.begin(), headlessWalls.end());
    std::printf("\nHeadless autoplay, median of %d processes: %.1f game s in %.3f wall s = %.0fx real time "
                "(fastest %.3f s = %.0fx; goal >= 1000x at the median)%s\n",
                kHeadlessRuns, gameSeconds, headlessWall, gameSeconds / headlessWall, fastest, gameSeconds / fastest,
                failed == 0 ? "" : " [salon failed]");
    const std::string start = salon + " --help > /dev/null";
    std::vector<double> starts;
    for (int run = 0; run < kHeadlessRuns; ++run) {
        const Clock::time_point h0 = Clock::now();
        if (std::system(start.c_str()) != 0) break;
        starts.push_back(ms(Clock::now() - h0));
    }
    std::printf("  process start (salon --help, through a shell): median %.1f ms\n", median(starts));
    std::printf("  (this tour drawn every frame in software: %.2f wall s = %.0fx)\n", tourWall, gameSeconds / tourWall);

    size_t largest = 0;
    std::string largestName;
    for (const auto& [name, s] : scenes)
        if (s.textureBytes > largest) {
            largest = s.textureBytes;
            largestName = name;
        }
    const long floorKb = runForNumber(self() + " --floor");
    const double budgetKb = static_cast<double>(floorKb) + 1.2 * static_cast<double>(largest) / 1024;
    std::printf("\nMemory\n  peak RSS %.1f MB; bare-SDL floor %.1f MB + 1.2 x largest scene's decoded textures (%s, %.1f MB)"
                " = %.1f MB: %s\n",
                peakKb / 1024.0, floorKb / 1024.0, largestName.c_str(), static_cast<double>(largest) / 1048576,
                budgetKb / 1024, peakKb <= budgetKb ? "within" : "over");
    size_t largestOwn = 0;
    std::string largestOwnName;
    for (const auto& [name, s] : scenes)
        if (s.ownTextureBytes > largestOwn) {
            largestOwn = s.ownTextureBytes;
            largestOwnName = name;
        }
    const double ownBudgetKb = static_cast<double>(floorKb) + 1.2 * static_cast<double>(largestOwn) / 1024;
    std::printf("  against the largest scene's own images, preloads for a later scene not counted (%s, %.1f MB): "
                "%.1f MB: %s by %.1f MB\n",
                largestOwnName.c_str(), static_cast<double>(largestOwn) / 1048576, ownBudgetKb / 1024,
                peakKb <= ownBudgetKb ? "within" : "over", std::fabs(peakKb - ownBudgetKb) / 1024);
    std::printf("  images uploaded ahead of drawing during the tour: %.1f MB in %.1f ms (%.3f ms a MB)\n",
                uploadBytes / 1048576.0, uploadMs, uploadBytes ? uploadMs / (uploadBytes / 1048576.0) : 0);
    std::printf("  RSS after 10 round trips %.1f MB, after 100 %.1f MB: %+.2f%% (goal within 1%%)\n", after10 / 1024.0,
                after100 / 1024.0, after10 ? 100.0 * (after100 - after10) / after10 : 0);
    std::printf("  allocated (not yet freed) after 10 round trips %.1f MB, after 100 %.1f MB: %+.2f%%\n",
                allocated10 / 1024.0, allocated100 / 1024.0,
                allocated10 ? 100.0 * (allocated100 - allocated10) / allocated10 : 0);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return 0;
}
