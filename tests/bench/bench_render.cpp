// Drawing N sprites through the scene tree and SdlRenderer, against the best bare-SDL drawing
// of the same picture, in the same run; the table at the end gives ours / best bare, for both
// ways SdlRenderer can draw turned or tinted sprites.
//
//   build/bench/tests/bench/bench_render                 software renderer (no display needed)
//   xvfb-run -a build/bench/tests/bench/bench_render     also OpenGL on llvmpipe (hidden window)
// On a busy machine add --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true:
// the table keeps the fastest repetition of each.
//
// Pictures: N = 100, 300, 1000 sprites of 64 x 64 or full-screen (640 x 960) images, either all
// upright and unmodulated, or mixed: of every four, one upright, one turned, one faded, one both.
// Bare SDL is drawn three ways, and the fastest counts as the best (software full-screen: copies
// only, since SDL's software renderer crashes filling turned full-screen triangles):
//   copy      every sprite one call: RenderCopyF, RenderCopyExF for turns, texture alpha mod for fades
//   mixed     copies for upright unmodulated sprites, runs of the others in one RenderGeometry call
//   geometry  the whole picture in one RenderGeometry call
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWidth = 640, kHeight = 960;

// ---- the pictures ---------------------------------------------------------------------------
struct Placed {
    float x, y, rotation;  // centre in design space, clockwise degrees
    uint8_t alpha;
};

enum class Mix { Upright, Mixed };

std::vector<Placed> layout(int n, bool full, Mix mix) {
    std::vector<Placed> out;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        Placed p{full ? kWidth / 2.0f + (next() - 0.5f) * 40 : 32 + next() * (kWidth - 64),
                 full ? kHeight / 2.0f + (next() - 0.5f) * 40 : 32 + next() * (kHeight - 64), 0, 255};
        if (mix == Mix::Mixed) {
            const int kind = i % 4;
            if (kind == 1 || kind == 3) p.rotation = 5 + next() * 350;
            if (kind == 2 || kind == 3) p.alpha = 128;
        }
        out.push_back(p);
    }
    return out;
}

std::vector<uint8_t> image(int w, int h) {
    // A disc with a soft rim on a transparent ground: real blending everywhere.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy) * 2;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(255 * x / w);
            p[1] = static_cast<uint8_t>(255 * y / h);
            p[2] = 180;
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : d > 0.8f ? 255 * (1 - d) / 0.2f : 255);
        }
    return px;
}

// ---- one backend: our renderer and a bare SDL renderer of the same kind ---------------------
struct Backend {
    std::string name;
    std::unique_ptr<eng::SdlRenderer> ours;
    SDL_Renderer* bare = nullptr;
    SDL_Surface* bareSurface = nullptr;
    SDL_Window* windows[2] = {nullptr, nullptr};
    eng::RefPtr<eng::Texture2D> small, full;  // ours
    SDL_Texture* bareSmall = nullptr;
    SDL_Texture* bareFull = nullptr;
    bool gl = false;
};

SDL_Texture* bareTexture(SDL_Renderer* r, const std::vector<uint8_t>& rgba, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<uint8_t> argb(rgba.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void addTextures(Backend& b) {
    const auto small = image(64, 64), full = image(kWidth, kHeight);
    b.small = eng::Texture2D::createWithPixels(64, 64, small);
    b.full = eng::Texture2D::createWithPixels(kWidth, kHeight, full);
    b.bareSmall = bareTexture(b.bare, small, 64, 64);
    b.bareFull = bareTexture(b.bare, full, kWidth, kHeight);
}

std::unique_ptr<Backend> softwareBackend() {
    auto b = std::make_unique<Backend>();
    b->name = "software";
    b->ours = eng::SdlRenderer::createHeadless(kWidth, kHeight);
    b->bareSurface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    b->bare = SDL_CreateSoftwareRenderer(b->bareSurface);
    if (!b->ours || !b->bare) return nullptr;
    addTextures(*b);
    return b;
}

std::unique_ptr<Backend> glBackend() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    auto b = std::make_unique<Backend>();
    for (auto& w : b->windows) {
        w = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!w) return nullptr;
    }
    b->ours = eng::SdlRenderer::createForWindow(b->windows[0]);
    b->bare = SDL_CreateRenderer(b->windows[1], -1, SDL_RENDERER_ACCELERATED);
    if (!b->ours || !b->bare || b->ours->getBackendName() == "software") return nullptr;
    b->name = b->ours->getBackendName() + "-" + SDL_GetCurrentVideoDriver();
    b->gl = true;
    addTextures(*b);
    return b;
}

// A frame's work is done when its pixels can be read: GL queues it, so both sides read one back.
void finish(SDL_Renderer* r) {
    uint32_t pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// ---- ours: the scene tree drawn by the director ---------------------------------------------
struct Case {
    Backend* backend;
    int n;
    bool full;
    Mix mix;
    std::string key;  // backend/size/mix/N, shared by the four ways of drawing it
};

eng::Node* oursTree(const Case& c) {
    static std::map<std::string, eng::RefPtr<eng::Node>> trees;
    auto& tree = trees[c.key];
    if (!tree) {
        tree = eng::Node::create();
        eng::Texture2D* tex = c.full ? c.backend->full.get() : c.backend->small.get();
        for (const Placed& p : layout(c.n, c.full, c.mix)) {
            eng::Sprite* s = eng::Sprite::createWithTexture(tex);
            s->setPosition({p.x, p.y});
            s->setRotation(p.rotation);
            s->setOpacity(p.alpha);
            tree->addChild(s);
        }
    }
    return tree.get();
}

void BM_Ours(benchmark::State& state, Case c, eng::SdlRenderer::QuadPath path) {
    eng::Director* d = eng::Director::getInstance();
    const eng::SdlRenderer::QuadPath before = c.backend->ours->getQuadPath();
    c.backend->ours->setQuadPath(path);
    eng::Scene* scene = d->getRunningScene();
    scene->removeAllChildren();
    scene->addChild(oursTree(c));
    d->setRenderer(c.backend->ours.get());
    d->drawScene();  // uploads outside the timing
    for (auto _ : state) {
        d->drawScene();
        finish(c.backend->ours->getSdlRenderer());
    }
    const auto& st = c.backend->ours->getLastFrameStats();
    state.counters["copies"] = st.copies;
    state.counters["batches"] = st.geometryCalls;
    d->setRenderer(nullptr);
    c.backend->ours->setQuadPath(before);
}

// ---- bare SDL -------------------------------------------------------------------------------
enum class Bare { Copy, Mixed, Geometry };

// The quad of a sprite of `w` x `h` pixels centred at (x, y) design, turned clockwise, in pixels.
void quad(const Placed& p, float w, float h, SDL_Color c, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    const float r = p.rotation * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
    const float cx = p.x, cy = kHeight - p.y;
    const float hx[4] = {-w / 2, w / 2, w / 2, -w / 2}, hy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    const float u[4] = {0, 1, 1, 0}, vv[4] = {0, 0, 1, 1};
    const int base = static_cast<int>(v.size());
    for (int i = 0; i < 4; ++i)  // y points down on screen, so clockwise is the usual matrix
        v.push_back({{cx + hx[i] * cs - hy[i] * sn, cy + hx[i] * sn + hy[i] * cs}, c, {u[i], vv[i]}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BM_Bare(benchmark::State& state, Case c, Bare how) {
    SDL_Renderer* r = c.backend->bare;
    SDL_Texture* tex = c.full ? c.backend->bareFull : c.backend->bareSmall;
    const float w = c.full ? kWidth : 64, h = c.full ? kHeight : 64;
    const std::vector<Placed> sprites = layout(c.n, c.full, c.mix);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(sprites.size() * 4);
    idx.reserve(sprites.size() * 6);
    auto frame = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        v.clear();
        idx.clear();
        for (const Placed& p : sprites) {
            const bool plain = p.rotation == 0 && p.alpha == 255;
            if (how == Bare::Geometry || (how == Bare::Mixed && !plain)) {
                quad(p, w, h, {255, 255, 255, p.alpha}, v, idx);
                continue;
            }
            if (!v.empty()) {
                SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
                v.clear();
                idx.clear();
            }
            const SDL_FRect dst{p.x - w / 2, kHeight - p.y - h / 2, w, h};
            SDL_SetTextureAlphaMod(tex, p.alpha);
            if (p.rotation == 0) SDL_RenderCopyF(r, tex, nullptr, &dst);
            else SDL_RenderCopyExF(r, tex, nullptr, &dst, p.rotation, nullptr, SDL_FLIP_NONE);
        }
        if (!v.empty())
            SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        SDL_SetTextureAlphaMod(tex, 255);
        if (c.backend->gl) SDL_RenderPresent(r);
        else SDL_RenderFlush(r);
        finish(r);
    };
    frame();
    for (auto _ : state) frame();
}

// ---- the ratio table ------------------------------------------------------------------------
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With --benchmark_repetitions each repetition counts and the fastest stands:
            // a shared machine only ever slows a run down.
            if (run.run_type == Run::RT_Aggregate) continue;
            const std::string name = run.run_name.function_name;
            const size_t slash = name.rfind('/');
            const std::string key = name.substr(0, slash), how = name.substr(slash + 1);
            const double t = run.GetAdjustedRealTime();
            auto& row = rows_[key];
            auto keepMin = [t](double& slot) { slot = slot == 0 ? t : std::min(slot, t); };
            if (how == "ours_copies") keepMin(row.copies);
            else if (how == "ours_batches") keepMin(row.batches);
            else if (row.bestBare == 0 || t < row.bestBare) row.bestBare = t, row.bestHow = how;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nours: the scene tree through SdlRenderer, turned or tinted sprites as copies or as batches;\n"
                    "the software renderer's default is copies, an accelerated renderer's batches (marked *)\n");
        std::printf("%-36s %9s %9s %10s %-14s %7s %7s\n", "picture", "copies", "batches", "best bare", "(how)",
                    "copies", "batches");
        for (const auto& [key, row] : rows_) {
            if (row.copies == 0 || row.batches == 0 || row.bestBare == 0) continue;
            const bool software = key.rfind("software", 0) == 0;
            std::printf("%-36s %9.3f %9.3f %10.3f %-14s %6.2f%s %6.2f%s\n", key.c_str(), row.copies, row.batches,
                        row.bestBare, row.bestHow.c_str(), row.copies / row.bestBare, software ? "*" : " ",
                        row.batches / row.bestBare, software ? " " : "*");
        }
    }

private:
    struct Row {
        double copies = 0, batches = 0, bestBare = 0;
        std::string bestHow;
    };
    std::map<std::string, Row> rows_;
};

void registerCases(Backend* b, std::vector<std::unique_ptr<Case>>& keep) {
    for (bool full : {false, true})
        for (Mix mix : {Mix::Upright, Mix::Mixed})
            for (int n : {100, 300, 1000}) {
                char key[96];
                std::snprintf(key, sizeof key, "%s/%s/%s/N:%04d", b->name.c_str(), full ? "fullscreen" : "64px",
                              mix == Mix::Mixed ? "mixed" : "upright", n);
                auto c = std::make_unique<Case>(Case{b, n, full, mix, key});
                const double minTime = full ? 0.05 : 0.3;
                benchmark::RegisterBenchmark((std::string(key) + "/ours_copies").c_str(), BM_Ours, *c,
                                             eng::SdlRenderer::QuadPath::Copies)
                    ->Unit(benchmark::kMillisecond)->MinTime(minTime)->UseRealTime();
                benchmark::RegisterBenchmark((std::string(key) + "/ours_batches").c_str(), BM_Ours, *c,
                                             eng::SdlRenderer::QuadPath::Batches)
                    ->Unit(benchmark::kMillisecond)->MinTime(minTime)->UseRealTime();
                const std::pair<const char*, Bare> ways[] = {
                    {"bare_copy", Bare::Copy}, {"bare_mixed", Bare::Mixed}, {"bare_geometry", Bare::Geometry}};
                for (auto [name, how] : ways) {
                    // SDL's software renderer crashes filling turned full-screen triangles
                    // (SdlRenderer cuts them up); bare SDL can only copy those.
                    if (full && !b->gl && how != Bare::Copy) continue;
                    benchmark::RegisterBenchmark((std::string(key) + "/" + name).c_str(), BM_Bare, *c, how)
                        ->Unit(benchmark::kMillisecond)->MinTime(minTime)->UseRealTime();
                }
                keep.push_back(std::move(c));
            }
}

}  // namespace

int main(int argc, char** argv) {
    eng::setLogHook([](eng::LogLevel level, const std::string& text) {
        if (level >= eng::LogLevel::Warning) std::fprintf(stderr, "%s\n", text.c_str());
    });
    eng::Director::getInstance()->runWithScene(eng::Scene::create());

    std::vector<std::unique_ptr<Backend>> backends;
    std::vector<std::unique_ptr<Case>> cases;
    if (auto sw = softwareBackend()) backends.push_back(std::move(sw));
    else std::fprintf(stderr, "bench_render: no software renderer: %s\n", SDL_GetError());
    if (auto gl = glBackend()) backends.push_back(std::move(gl));
    else std::fprintf(stderr, "bench_render: no accelerated window renderer (run under xvfb-run -a for OpenGL)\n");
    for (auto& b : backends) registerCases(b.get(), cases);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    eng::Director::getInstance()->reset();
    for (auto& b : backends) {
        b->small.reset();
        b->full.reset();
        b->ours.reset();
        SDL_DestroyRenderer(b->bare);
        if (b->bareSurface) SDL_FreeSurface(b->bareSurface);
        for (SDL_Window* w : b->windows)
            if (w) SDL_DestroyWindow(w);
    }
    SDL_Quit();
    return 0;
}
