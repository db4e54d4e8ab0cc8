// Loading a scene file of 200 nodes with a 600-frame timeline (read the first time, and again
// from its kept parsed form), applying one frame of it, and the memory the kept parsed forms of
// the game's own scene files take.
//
// Counts allocations as well as time: C++ allocations through a replaced operator new, and
// jansson's own through its allocation hooks (libpng's header reads go to malloc and are not
// counted; they happen once per image, the texture cache keeps them afterwards).
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/tests/bench/bench_scene_load
#include <benchmark/benchmark.h>
#include <jansson.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace {

std::atomic<long long> g_cppAllocs{0};
std::atomic<long long> g_jsonAllocs{0};

void* countedMalloc(size_t n) {
    ++g_jsonAllocs;
    return std::malloc(n);
}

constexpr int kNodes = 200;
constexpr int kFrames = 600;
constexpr int kKeyEvery = 30;  // frames between keys: 21 keys a track

/// A scene of 20 groups of 9 sprites (plus groups and root: 200 nodes), every sprite with a
/// position, rotation and opacity track, keys every 30 frames, easings mixed.
std::string makeScene() {
    std::string s = R"({"version": 1, "root": {"type": "node", "name": "root", "size": [640, 960], "children": [)";
    int nodes = 1;
    std::string tracks;
    for (int g = 0; nodes < kNodes; ++g) {
        if (g) s += ",";
        s += R"({"type": "node", "name": "g)" + std::to_string(g) + R"(", "position": [10, 20], "children": [)";
        ++nodes;
        for (int i = 0; i < 9 && nodes < kNodes; ++i, ++nodes) {
            if (i) s += ",";
            const std::string name = "s" + std::to_string(i);
            s += R"({"type": "sprite", "name": ")" + name + R"(", "image": "bench.png", "position": [)" +
                 std::to_string(i * 30) + ", " + std::to_string(g * 40) + R"(], "scale": 0.5, "z": )" +
                 std::to_string(i % 3) + "}";
            const std::string path = "g" + std::to_string(g) + "/" + name;
            for (const char* property : {"position", "rotation", "opacity"}) {
                if (!tracks.empty()) tracks += ",";
                tracks += R"({"node": ")" + path + R"(", "property": ")" + property + R"(", "keys": [)";
                for (int f = 0; f <= kFrames; f += kKeyEvery) {
                    if (f) tracks += ",";
                    const std::string v = std::string(property) == "position"
                                              ? "[" + std::to_string(f % 640) + ", " + std::to_string(f % 960) + "]"
                                              : std::to_string(f % 255);
                    tracks += R"({"frame": )" + std::to_string(f) + R"(, "value": )" + v +
                              (f % 60 ? R"(, "ease": "inOut"})" : "}");
                }
                tracks += "]}";
            }
        }
        s += "]}";
    }
    s += R"(]}, "timeline": {"duration": )" + std::to_string(kFrames) +
         R"(, "animations": [{"name": "all", "start": 0, "end": 600}, {"name": "half", "start": 0, "end": 300}],)" +
         R"( "tracks": [)" + tracks + "]}}";
    return s;
}

/// A resource folder with the one image every sprite uses.
const std::string& resourceDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "salon_bench_scene").string() + "/";
        std::filesystem::create_directories(d);
        // A 2 x 2 RGBA PNG.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
            0x24, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x05, 0x0c,
            0x30, 0x06, 0x00, 0x8f, 0x82, 0x0f, 0xf1, 0x3c, 0xa5, 0x56, 0x51, 0x00, 0x00, 0x00, 0x00, 0x49,
            0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        std::ofstream(d + "bench.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(d + "bench.csb", std::ios::binary) << makeScene();
        return d;
    }();
    return dir;
}

void setUp() {
    eng::FileUtils::getInstance()->setResourceRoot(resourceDir());
    json_set_alloc_funcs(countedMalloc, std::free);
}

void BM_SceneLoad(benchmark::State& state) {
    setUp();
    const bool ok = eng::SceneReader::load("bench.csb").ok();  // warms the texture cache
    eng::AutoreleasePool::current().drain();
    if (!ok) {
        state.SkipWithError("the generated scene does not load");
        return;
    }
    const bool firstRead = state.range(0) == 0;
    long long cpp = 0, json = 0;
    const long long parses = eng::SceneReader::cacheStats().parses;
    for (auto _ : state) {
        if (firstRead) {
            state.PauseTiming();
            eng::SceneReader::clearCache();
            state.ResumeTiming();
        }
        const long long c0 = g_cppAllocs, j0 = g_jsonAllocs;
        eng::SceneFile f = eng::SceneReader::load("bench.csb");
        cpp += g_cppAllocs - c0;
        json += g_jsonAllocs - j0;
        benchmark::DoNotOptimize(f.root.get());
        state.PauseTiming();
        f = eng::SceneFile{};
        eng::AutoreleasePool::current().drain();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpp_allocs"] = static_cast<double>(cpp) / n;
    state.counters["json_allocs"] = static_cast<double>(json) / n;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(resourceDir() + "bench.csb"));
    state.counters["parses"] = static_cast<double>(eng::SceneReader::cacheStats().parses - parses) / n;
}
// 0: the file read the first time (parsed); 1: read again (built from its kept parsed form).
BENCHMARK(BM_SceneLoad)->Arg(0)->Arg(1)->ArgName("again")->Unit(benchmark::kMillisecond);

// ---- the kept parsed forms of the game's scene files -------------------------------------------
std::atomic<long long> g_jsonHeld{0};
void* sizedMalloc(size_t n) {
    auto* p = static_cast<size_t*>(std::malloc(n + sizeof(std::max_align_t)));
    if (!p) return nullptr;
    *p = n;
    g_jsonHeld += static_cast<long long>(n);
    return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}
void sizedFree(void* q) {
    if (!q) return;
    auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - sizeof(std::max_align_t));
    g_jsonHeld -= static_cast<long long>(*p);
    std::free(p);
}

/// What keeping every scene file of the game parsed holds: the parser's values (bytes asked of
/// malloc, its own overhead not counted) and the files' bytes, which the cache keeps too.
void BM_GameSceneFilesKept(benchmark::State& state) {
    json_malloc_t oldMalloc;
    json_free_t oldFree;
    json_get_alloc_funcs(&oldMalloc, &oldFree);
    json_set_alloc_funcs(sizedMalloc, sizedFree);
    long long held = 0, fileBytes = 0, files = 0;
    for (auto _ : state) {
        std::vector<json_t*> docs;
        held = fileBytes = files = 0;
        const long long before = g_jsonHeld;
        for (const auto& e : std::filesystem::directory_iterator(SALON_SOURCE_DIR "/resources/scenes")) {
            if (e.path().extension() != ".csb") continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            json_error_t error;
            docs.push_back(json_loadb(bytes.data(), bytes.size(), JSON_REJECT_DUPLICATES, &error));
            fileBytes += static_cast<long long>(bytes.size());
            ++files;
        }
        held = g_jsonHeld - before;
        for (json_t* d : docs) json_decref(d);
    }
    json_set_alloc_funcs(oldMalloc, oldFree);
    state.counters["files"] = static_cast<double>(files);
    state.counters["file_KB"] = static_cast<double>(fileBytes) / 1024;
    state.counters["parsed_KB"] = static_cast<double>(held) / 1024;
}
BENCHMARK(BM_GameSceneFilesKept)->Unit(benchmark::kMillisecond);

/// One frame of the loaded timeline: 540 tracks sampled and applied.
void BM_TimelineFrame(benchmark::State& state) {
    setUp();
    eng::SceneFile f = eng::SceneReader::load("bench.csb");
    f.timeline->startWithTarget(f.root.get());
    f.timeline->play("all", true);
    long long cpp = 0;
    for (auto _ : state) {
        const long long c0 = g_cppAllocs;
        double dt = 1.0 / 60;
        f.timeline->step(dt);
        cpp += g_cppAllocs - c0;
    }
    state.counters["cpp_allocs"] = static_cast<double>(cpp) / static_cast<double>(state.iterations());
    f = eng::SceneFile{};
    eng::AutoreleasePool::current().drain();
}
BENCHMARK(BM_TimelineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- allocation counting --------------------------------------------------------------------
void* operator new(size_t n) {
    ++g_cppAllocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    ++g_cppAllocs;
    return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
