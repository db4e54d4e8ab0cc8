// Fuzz target: particle-file bytes of any shape must give a configuration or an error, and a
// system made from what was read must run without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "FuzzSetup.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietEngineOverTestData();
    eng::ParticleConfig config;
    std::string error;
    if (eng::readParticleConfig(reinterpret_cast<const char*>(data), size, "fuzz.plist", config, error)) {
        eng::ParticleSystem* p = eng::ParticleSystem::createWithConfig(config);
        for (int i = 0; i < 5; ++i) p->update(1.0 / 60);
        p->stopSystem();
        p->update(1.0 / 60);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
