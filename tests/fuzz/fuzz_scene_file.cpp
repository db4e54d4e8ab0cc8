// Fuzz target: scene-file text of any shape must give a tree or an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietEngineOverTestData();
    {
        eng::SceneFile f = eng::SceneReader::loadFromMemory(reinterpret_cast<const char*>(data), size, "fuzz.csb");
        // Exercise the timeline the file gave on the tree it gave.
        f.timeline->startWithTarget(f.root.get());
        if (const eng::TimelineData* t = f.timeline->getData()) {
            for (const eng::AnimationRange& a : t->animations) {
                f.timeline->play(a.name, true);
                double dt = 1.0 / 60;
                for (int i = 0; i < 3; ++i) f.timeline->step(dt);
            }
        }
        f.timeline->gotoFrameAndPause(f.timeline->getDurationInFrames() / 2);
        f.timeline->stop();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
