// Screen capture: the frame is drawn, written whole under the writable folder and reported;
// a failure reports ok = false and leaves nothing half-written under the final name.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "RenderTest.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"

using namespace eng;
using eng::SdlRenderer;
using salon_test::near;

namespace {

// A directory that can't be opened gives an empty list. Names starting with a dot are skipped,
// which drops "." and "..". The order is whatever readdir gives, so the exact comparisons below
// expect a single name.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

class ScreenCaptureTest : public salon_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Each test gets a folder named after itself, so none sees another's files. It is cleared
        // at the start, so what an earlier run left can't pass for this run's output.
        folder = std::string(SALON_BINARY_DIR) + "/capture-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        FileUtils::getInstance()->setWritablePath(folder);
        // Scene y grows upwards, so a layer 480 high at the origin fills the lower half of the 960
        // high screen.
        LayerColor* l = LayerColor::create({255, 0, 0, 255}, 640, 480);
        scene->addChild(l);
    }

    // The defaults stand for a callback that never came; counting the calls also shows one that
    // came twice.
    struct Result {
        int calls = 0;
        bool ok = false;
        std::string path;
    };
    /// Capture `name` and run one frame; the callback's arguments.
    Result capture(const std::string& name) {
        Result r;
        // The callback writes to `r` by reference, so it has to run before this function returns.
        // The single frame below is what gives the capture its chance to do so.
        captureScreen(name, [&r](bool ok, const std::string& path) {
            ++r.calls;
            r.ok = ok;
            r.path = path;
        });
        frames(1);
        return r;
    }

    std::string folder;
};

TEST_F(ScreenCaptureTest, WritesTheDrawnFrameAsAPng) {
    // The test makes no "shots" folder, so the capture has to create it on the way to the file.
    const Result r = capture("shots/photo.png");
    ASSERT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.path, folder + "/shots/photo.png");
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodePng(r.path, w, h, rgba));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 960);
    salon_test::Image img{w, h, rgba};
    // Image rows count from the top: row 900 is about scene y 60, inside the red layer, and row
    // 100 is about y 860, above it.
    EXPECT_TRUE(near(img.at(320, 900), {255, 0, 0, 255})) << "the lower half is red";
    EXPECT_TRUE(near(img.at(320, 100), {0, 0, 0, 255}));
    EXPECT_EQ(filesIn(folder + "/shots"), std::vector<std::string>{"photo.png"}) << "no temporary file left";
}

TEST_F(ScreenCaptureTest, ACaptureAskedForAfterDrawingWaitsForTheNextFrame) {
    // Asked from end-of-frame work, after this frame was drawn: it must draw and write the next one.
    Result r;
    Director::getInstance()->runAtEndOfFrame([&] {
        captureScreen("late.png", [&](bool ok, const std::string&) {
            ++r.calls;
            r.ok = ok;
        });
    });
    frames(1);
    // The frame that ran the request was already drawn, so no report may come from it. `r` is
    // declared outside both lambdas because it has to last until the second frame.
    EXPECT_EQ(r.calls, 0);
    frames(1);
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
}

TEST_F(ScreenCaptureTest, ThePictureLeavesOutTheHostsOverlayWhichTheScreenStillShows) {
    // On a phone the banner and the ads are views of their own, outside the game's surface.
    Director::getInstance()->setOverlayDrawer([](Renderer& r) {
        // Opaque green over the whole design area: had the overlay been in the capture, no red
        // would be left to find.
        r.drawSolidRect({640, 960}, AffineTransform::identity(), {0, 255, 0, 255});
    });
    const Result r = capture("photo.png");
    ASSERT_TRUE(r.ok);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decodePng(r.path, w, h, rgba));
    salon_test::Image img{w, h, rgba};
    EXPECT_TRUE(near(img.at(320, 900), {255, 0, 0, 255})) << "the scene, not the overlay";
    // Without the overlay this pixel is the black upper half, so green here can only come from the
    // overlay.
    EXPECT_TRUE(near(pixel(draw(), 320, 100), {0, 255, 0, 255})) << "the next frame has the overlay again";
}

TEST_F(ScreenCaptureTest, FailuresReportAndLeaveNoFile) {
    // Each case is a file name to ask for and, unless `prepare` is null, a step that spoils the
    // surroundings first.
    struct Case {
        const char* name;
        std::string file;
        void (*prepare)(const std::string& folder);
    };
    const Case cases[] = {
        {"the writable folder is a file", "a.png",
         [](const std::string& folder) {
             // The temporary stream closes at the end of this statement, so the file exists before
             // it is set as the writable folder.
             std::ofstream(folder + "-file") << "x";
             FileUtils::getInstance()->setWritablePath(folder + "-file");
         }},
        {"the final name is a folder", "taken.png",
         [](const std::string& folder) { makeDirectories(folder + "/taken.png"); }},
        {"an empty name", "", nullptr},
        {"an absolute name", "/tmp/salon-capture-test.png", nullptr},
        {"a name that climbs out", "../outside.png", nullptr},
        {"a name that climbs out further in", "a/../../outside.png", nullptr},
        {"no renderer", "none.png", [](const std::string&) { Director::getInstance()->setRenderer(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything an earlier case may have changed is put back first: the files, the writable
        // path and the renderer. `prepare` must come after this, or its change would be undone.
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(folder + "-file");
        FileUtils::getInstance()->setWritablePath(folder);
        Director::getInstance()->setRenderer(renderer.get());
        makeDirectories(folder);
        if (c.prepare) c.prepare(folder);
        // Cleared after `prepare`, so a message found later was logged by the capture itself.
        errors.clear();
        const Result r = capture(c.file);
        // Each refusal must still call back exactly once, even when there is no renderer to draw a
        // frame with.
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(errors.empty()) << "a failure is logged";
        // The check is for ".tmp" names and not for an empty folder, because one case puts a
        // folder called taken.png there itself.
        for (const std::string& f : filesIn(folder)) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
        // Both climbing names resolve to this path: in "a/../../outside.png" the first ".."
        // cancels "a" and the second leaves the folder.
        EXPECT_FALSE(isRegularFile(folder + "/../outside.png"));
    }
    std::remove((folder + "-file").c_str());
}

TEST_F(ScreenCaptureTest, AWriteCutShortKeepsThePreviousFile) {
    ASSERT_TRUE(capture("photo.png").ok);
    std::ifstream in(folder + "/photo.png", std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    // Files may grow to 1 KB only, as on a full disk: the write fails part way through.
    scene->addChild(LayerColor::create({0, 0, 255, 255}, 320, 960));
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With it
    // ignored, the write returns an error that the capture can handle.
    auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit as it was. Only the soft one is lowered, and a
    // process may raise that again without special rights.
    rlimit small = old;
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit applies to the whole process, so it is in force for this call alone and lifted
    // before the checks read or report anything.
    const Result r = capture("photo.png");
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    std::ifstream again(folder + "/photo.png", std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(again)), {});
    // The blue layer added since the first capture changes the picture, so equal bytes mean the
    // old file was kept, not that the same picture was written again.
    EXPECT_EQ(after, before) << "the earlier capture is untouched";
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"photo.png"});
}

TEST_F(ScreenCaptureTest, AWindowKeepsTheCapturedFrameBeforePresenting) {
    // SDL's dummy video driver gives a window with no display; presenting may lose a frame,
    // so a window renderer has pixels to read only for a frame that was asked for.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("capture", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner block sets the order of release: the renderer is destroyed at its end, before
        // the window it was created for.
        std::unique_ptr<SdlRenderer> windowed = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(windowed);
        Director::getInstance()->setRenderer(windowed.get());
        Director::getInstance()->setDrawEveryFrame(true);
        frames(1);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // This frame was drawn without a capture pending, so there is nothing to read. The capture
        // below goes through the same renderer and succeeds because it asks before its frame is
        // drawn.
        EXPECT_FALSE(windowed->readPixels(rgba, w, h));

        const Result r = capture("window.png");
        EXPECT_TRUE(r.ok);
        ASSERT_TRUE(decodePng(r.path, w, h, rgba));
        salon_test::Image img{w, h, rgba};
        EXPECT_TRUE(near(img.at(320, 900), {255, 0, 0, 255}));
        // The Director holds a plain pointer to `windowed`, so it is cleared before the block ends
        // and destroys the renderer.
        Director::getInstance()->setRenderer(nullptr);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ScreenCaptureTest, AnUnwritableFolderFails) {
    // A "folder" that is a regular file: no one, root included, can write under it.
    makeDirectories(folder);
    { std::ofstream(folder + "/notAFolder") << "kept"; }
    const Result r = capture("notAFolder/photo.png");
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"notAFolder"}) << "nothing left beside it";
    std::ifstream in(folder + "/notAFolder");
    // The file standing in the way must keep its content, so a capture may not replace it with a
    // folder to make room.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "kept");
}

}  // namespace
