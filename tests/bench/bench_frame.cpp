// The cost of a frame of the engine core: 1,000 nodes running action sequences, and scene
// replacements through fades. Reports ns per frame and bytes allocated per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/action/Action.h"
#include "engine/action/PropertyActions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace {
// Both totals only grow, as the deletes below subtract nothing, so a benchmark takes a snapshot
// before its loop and reports the difference. They are atomic because any thread may allocate.
std::atomic<size_t> gAllocatedBytes{0};
std::atomic<size_t> gAllocations{0};
}  // namespace

// Counting every allocation of the process: the figure the benchmark reports per frame.
void* operator new(size_t size) {
    gAllocatedBytes += size;
    ++gAllocations;
    // A zero-size request must still return a usable pointer, but malloc(0) may give null, which
    // would be taken here for running out of memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    gAllocatedBytes += size;
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
// Memory from the operators above comes from malloc, so the matching deletes have to be replaced
// too and call free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

void setUpDirector() {
    Director* d = Director::getInstance();
    d->reset();
    GLView* view = GLView::create("bench", {640, 960});
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    d->setOpenGLView(view);
}

Scene* sceneOfBusyNodes(int count) {
    Scene* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 960));
        // One round lasts 0.5 + 0.25 + 0.1 + 0.5 + 0.25 + 0.25 = 1.85 s, or 111 frames, with the
        // spawned fade and scale sharing one 0.25 s. The two moves cancel out, and opacity and
        // scale end at 255 and 1, so repeating never makes a node drift.
        n->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5, {10, 0}), Spawn::create({FadeTo::create(0.25, 100), ScaleTo::create(0.25, 1.5f)}),
             DelayTime::create(0.1), MoveBy::create(0.5, {-10, 0}), FadeTo::create(0.25, 255),
             ScaleTo::create(0.25, 1.0f)})));
        scene->addChild(n, i % 5);
    }
    return scene;
}

void BM_FrameOfBusyNodes(benchmark::State& state) {
    setUpDirector();
    Director* d = Director::getInstance();
    d->runWithScene(sceneOfBusyNodes(static_cast<int>(state.range(0))));
    // This frame runs before the snapshot, which keeps the scene's first-frame work out of the
    // per-frame figures.
    d->mainLoop(kFrame);
    const size_t bytesBefore = gAllocatedBytes, countBefore = gAllocations;
    for (auto _ : state) d->mainLoop(kFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["bytes/frame"] = static_cast<double>(gAllocatedBytes - bytesBefore) / frames;
    state.counters["allocs/frame"] = static_cast<double>(gAllocations - countBefore) / frames;
    d->reset();
}
BENCHMARK(BM_FrameOfBusyNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_HundredReplacementsWithFades(benchmark::State& state) {
    setUpDirector();
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    size_t frames = 0;
    const size_t bytesBefore = gAllocatedBytes;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            Scene* next = sceneOfBusyNodes(20);
            d->replaceScene(TransitionFade::create(0.5, next));
            // A 0.5 s fade spans 30 frames of 1/60 s; the 31st takes it past its end before the
            // next replacement. One iteration is thus 3,100 frames, and its cost includes building
            // the 100 scenes.
            for (int f = 0; f < 31; ++f, ++frames) d->mainLoop(kFrame);
        }
    }
    // The rate flag divides frames by the measured time and the invert flag flips that: 3,100
    // frames in 0.31 s show as 0.0001 s each.
    state.counters["s/frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                    benchmark::Counter::kInvert);
    state.counters["bytes/frame"] = static_cast<double>(gAllocatedBytes - bytesBefore) / static_cast<double>(frames);
    d->reset();
}
BENCHMARK(BM_HundredReplacementsWithFades)->Unit(benchmark::kMillisecond);

}  // namespace


