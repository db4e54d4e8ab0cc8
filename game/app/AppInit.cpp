#include "game/app/AppInit.h"

#include <memory>

#include "engine/services/Platform.h"
#include "game/app/AppDelegate.h"

void salonAppInit(void*) {
    eng::Platform::get().platformLog("main", eng::LogLevel::Debug, kAppInitHookName);
    // A child must not meet the same parental-gate question at every launch.
    eng::Platform::get().seedRandomAtStartUp();
    // One delegate for the life of the process; a second call keeps the first.
    static std::unique_ptr<AppDelegate> delegate;
    if (!delegate) delegate = std::make_unique<AppDelegate>();
}
