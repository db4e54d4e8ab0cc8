/*
 * Holds the process-wide pointer to the application constructed last. A destructor clears it only
 * when it still points to that object, so destroying a replaced application leaves its successor
 * in place.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
Application* gApplication = nullptr;  // the one application; set by its constructor
}

Application* Application::getInstance() { return gApplication; }

Application::Application() {
    if (gApplication) log(LogLevel::Warning, "Application: a second application replaces the first");
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this) gApplication = nullptr;
}

}  // namespace eng
