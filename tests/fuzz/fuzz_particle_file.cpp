// Fuzz target: particle-file bytes of any shape must give a configuration or an error, and a
// system made from what was read must run without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::setLogHook([](eng::LogLevel, const std::string&) {});
        // The test fixtures' images, so inputs that name them get past the first image.
        const std::string here = __FILE__;
        eng::FileUtils::getInstance()->setResourceRoot(here.substr(0, here.rfind('/')) + "/../data");
        return true;
    }();
    (void)ready;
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
