#pragma once
// The application: the game's answer to the platform's application events.
//
// The game derives one class from this and creates it once; the host (the desktop program or
// the phone's activity) calls these hooks as the platform reports the events.
namespace eng {

/// Bits per component of the drawing surface the game asks for.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    /// The one application of the process, or null before the game has created it.
    static Application* getInstance();

    virtual ~Application();
    /// Before the drawing surface is made: the attributes the game wants.
    virtual void initGLContextAttrs() {}
    /// The app has finished launching; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (another app in front, screen off).
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    /// The attributes set by initGLContextAttrs.
    static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return attrs_; }

protected:
    Application();

private:
    static inline GLContextAttrs attrs_{};
};

}  // namespace eng
