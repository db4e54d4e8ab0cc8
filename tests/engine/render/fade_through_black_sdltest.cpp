// A fade between two scenes, as drawn: the outgoing scene darkens to black over the first
// half, black at the middle, and the incoming scene comes up from black over the second.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <random>
#include <vector>

#include "RenderTest.h"
#include "engine/action/PropertyActions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace eng;
using salon_test::near;
using salon_test::str;

namespace {

class FadeDrawTest : public salon_test::RenderTest {};

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

Color4B dimmed(Color4B c, double by) {
    const auto f = [by](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (1 - by))); };
    return {f(c.r), f(c.g), f(c.b), 255};
}

// Passes every call on to the real renderer and notes, as each frame begins, which scene the
// fade draws and how many of the watched images are uploaded by then. With `snapshots` off it
// stands for a renderer that cannot draw into a picture of its own.
class FrameWatch : public Renderer {
public:
    FrameWatch(SdlRenderer& next, Scene* incoming, const std::vector<Texture2D*>& images, bool snapshots = true)
        : next_(next), incoming_(incoming), images_(images), snapshots_(snapshots) {}
    struct Begun {
        bool showsIncoming = false;
        size_t uploaded = 0;
    };
    std::vector<Begun> frames;
    std::vector<std::vector<Texture2D*>> drawn;  // the images each frame drew
    int uploadsInFrames = 0;                     // textures uploaded while frames were drawn
    std::function<void(Texture2D*)> beforeUpload;

    void beginFrame(Color4B clear) override {
        Begun b;
        auto* fade = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene());
        b.showsIncoming = fade ? fade->sceneToDraw() == incoming_ : Director::getInstance()->getRunningScene() == incoming_;
        for (Texture2D* t : images_) b.uploaded += t->getBackendHandle() != nullptr && !partlyUp_.count(t);
        frames.push_back(b);
        drawn.emplace_back();
        next_.beginFrame(clear);
    }
    void drawTexture(Texture2D* t, const Rect& uv, const Size& size, const AffineTransform& m, Color4B tint,
                     BlendMode blend) override {
        if (inFrame_ && !drawn.empty()) drawn.back().push_back(t);
        next_.drawTexture(t, uv, size, m, tint, blend);
    }
    void drawSolidRect(const Size& size, const AffineTransform& m, Color4B color) override { next_.drawSolidRect(size, m, color); }
    void prepareTexture(Texture2D* t) override {
        if (beforeUpload) beforeUpload(t);
        const bool first = !t->getBackendHandle() || partlyUp_.count(t);
        next_.prepareTexture(t);
        partlyUp_.erase(t);
        if (first) slowDown(t->getDecodedBytes());
    }
    size_t prepareTextureRows(Texture2D* t, size_t maxBytes) override {
        if (beforeUpload && !t->getBackendHandle()) beforeUpload(t);
        ++bands;
        const size_t before = partlyUp_.count(t) ? partlyUp_[t] : t->getDecodedBytes();
        const size_t left = next_.prepareTextureRows(t, maxBytes);
        if (left > 0) partlyUp_[t] = left;
        else partlyUp_.erase(t);
        slowDown(before - left);
        return left;
    }
    int bands = 0;  // prepareTextureRows calls
    double uploadMsPerMegabyte = 0;  // added to every upload: a machine that uploads slowly
    void drawTriangles(Texture2D* t, const Vertex* v, size_t count, BlendMode blend) override {
        next_.drawTriangles(t, v, count, blend);
    }
    void drawText(const std::string& text, const std::string& font, float points, const Size& box, const AffineTransform& m,
                  Color4B color, TextAlign align) override {
        next_.drawText(text, font, points, box, m, color, align);
    }
    void endFrame() override {
        next_.endFrame();
        uploadsInFrames += next_.getLastFrameStats().uploads;
    }
    bool readPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return next_.readPixels(rgba, w, h); }
    bool beginSnapshot(Color4B clear) override {
        inFrame_ = !(snapshots_ && next_.beginSnapshot(clear));
        return !inFrame_;
    }
    void endSnapshot() override {
        inFrame_ = true;
        next_.endSnapshot();
    }
    void drawSnapshot() override { next_.drawSnapshot(); }
    bool drawSnapshotCovered(Color4B cover) override { return next_.drawSnapshotCovered(cover); }
    bool holdsImagesInProcessHeap() const override { return next_.holdsImagesInProcessHeap(); }
    void dropSnapshot() override { next_.dropSnapshot(); }
    size_t snapshotBytes() const override { return next_.snapshotBytes(); }

private:
    void slowDown(size_t bytes) const {
        if (uploadMsPerMegabyte <= 0) return;
        const double ms = uploadMsPerMegabyte * static_cast<double>(bytes) / (1 << 20);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    }

    SdlRenderer& next_;
    Scene* incoming_;
    std::map<Texture2D*, size_t> partlyUp_;  // going in by bands: the bytes still to go
    std::vector<Texture2D*> images_;
    bool snapshots_;
    bool inFrame_ = true;
};

// Six square PNG files of noise, `side` pixels a side, each of its own; empty when one could
// not be written.
std::vector<std::string> noiseImages(const std::string& prefix, int side, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> noise(static_cast<size_t>(side) * side * 4);
    for (uint8_t& v : noise) v = static_cast<uint8_t>(random());
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(std::string(SALON_BINARY_DIR) + "/" + prefix + "-" + std::to_string(i) + ".png");
        noise[static_cast<size_t>(i)] ^= 1;  // a file of its own each
        if (!writePng(paths.back(), side, side, noise)) return {};
    }
    return paths;
}

}  // namespace

// A scene brought in by a fade, on a renderer drawing every frame: its images are neither
// decoded nor uploaded in the frame that asked for it; they come in over frames that still
// show the scene going out, and every one is uploaded before the first frame that shows the
// new scene begins. A fade too short for them (as the usual one is on a slow machine) holds
// that frame until they are all in.
TEST_F(FadeDrawTest, TheIncomingScenesImagesLoadBehindTheFirstHalfAndAreAllInBeforeItShows) {
    // Noise does not compress: each image takes a while to decode, longer than a frame's
    // upload time on any machine.
    const std::vector<std::string> paths = noiseImages("streamed", 1024, 7);
    ASSERT_EQ(paths.size(), 6u);
    const struct {
        const char* name;
        double seconds;
        bool partlyInBeforeHalf;  // some frame of the first half has some images in, not all
        double slowUploadMsPerMegabyte = 0;
    } cases[] = {
        {"the game's fade", 0.5, true},
        {"a fade of three frames", 0.05, false},
        // Slower than any frame's share: the large images go in by bands over the frames.
        {"uploads of 5 ms a megabyte", 0.5, true, 5},
    };
    Director* d = Director::getInstance();
    int copy = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d->getTextureCache()->removeAllTextures();
        Scene* incoming = Scene::create();
        std::vector<Texture2D*> images;
        ++copy;
        for (const std::string& path : paths) {
            // Files of their own, so each case loads its images afresh.
            const std::string own = path + "." + std::to_string(copy) + ".png";
            std::filesystem::copy_file(path, own, std::filesystem::copy_options::overwrite_existing);
            Sprite* s = Sprite::create(own);
            ASSERT_NE(s, nullptr);
            incoming->addChild(s);
            images.push_back(s->getTexture());
        }
        d->getTextureCache()->purgeRetired();
        FrameWatch watch(*renderer, incoming, images);
        watch.uploadMsPerMegabyte = c.slowUploadMsPerMegabyte;
        d->setRenderer(&watch);
        d->setDrawEveryFrame(true);
        d->replaceScene(TransitionFade::create(c.seconds, incoming, Color3B::BLACK));
        for (Texture2D* t : images) EXPECT_FALSE(t->isDecoded() || t->getBackendHandle()) << "decoded in the asking frame";
        frames(32);
        d->setRenderer(renderer.get());

        bool partlyIn = false;
        int firstShown = -1;
        for (size_t i = 0; i < watch.frames.size(); ++i) {
            const FrameWatch::Begun& f = watch.frames[i];
            if (!f.showsIncoming) {
                partlyIn = partlyIn || (f.uploaded > 0 && f.uploaded < images.size());
                continue;
            }
            if (firstShown < 0) firstShown = static_cast<int>(i);
            EXPECT_EQ(f.uploaded, images.size()) << "frame " << i << " shows the new scene";
        }
        if (c.partlyInBeforeHalf) {
            EXPECT_TRUE(partlyIn) << "no frame of the first half had some images in, others coming";
        }
        if (c.slowUploadMsPerMegabyte > 0) {
            EXPECT_GT(watch.bands, 1) << "no image went in by bands";
        }
        EXPECT_GT(firstShown, 1) << "the fade's first half was skipped";
        // The next case fades out of this scene.
        Scene* next = Scene::create();
        d->replaceScene(next);
        frames(1);
    }
}

// The scene going out is never drawn again once the fade has its picture (a snapshot, on a
// renderer that can draw into one) or once the fade is black (one that cannot): the renderer's
// copies of its own images go then, the first before any of the incoming scene's is uploaded,
// so the two scenes' images are never held together. An image both scenes show stays. A fade
// with nothing to upload (the incoming scene's images all in), or less than its picture would
// hold, takes no picture: the scene going out is drawn as it is until black.
TEST_F(FadeDrawTest, TheOutgoingScenesOwnImagesAreLetGoOnceItIsNoLongerDrawn) {
    const std::string large = salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen.png");
    ASSERT_FALSE(large.empty());
    const struct {
        const char* name;
        bool snapshots;
        int lastFrameDrawingIt;  // of the fade, counted from the one that starts it
        std::string incomingImage;  // one of its own each, so each case loads it afresh
        int ownHeldAtIncomingUpload;  // -1: the incoming image was in before the fade
    } cases[] = {{"a renderer with snapshots", true, 0, large, 0},
                 {"a renderer without render targets", false, 15, "golden_scene.png", 1},
                 {"a fade with every image in already", true, 15, "bar.png", -1},
                 {"a fade with less to upload than its picture would hold", true, 15, "soft.png", 1}};
    Director* d = Director::getInstance();
    d->setDrawEveryFrame(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* outgoing = Scene::create();
        Sprite* own = Sprite::create("quadrants.png");
        Sprite* shared = Sprite::create("bar.png");
        ASSERT_TRUE(own && shared);
        outgoing->addChild(own);
        outgoing->addChild(shared);
        d->replaceScene(outgoing);
        frames(1);
        // Kept past the fade, which ends with the outgoing scene gone.
        const RefPtr<Texture2D> ownImage(own->getTexture()), sharedImage(shared->getTexture());
        ASSERT_NE(ownImage->getBackendHandle(), nullptr);
        ASSERT_NE(sharedImage->getBackendHandle(), nullptr);

        d->getTextureCache()->removeAllTextures();  // as a scene being built starts
        Scene* incoming = Scene::create();
        incoming->addChild(Sprite::create("bar.png"));
        Sprite* incomingOwn = Sprite::create(c.incomingImage);
        ASSERT_TRUE(incomingOwn);
        incoming->addChild(incomingOwn);
        d->getTextureCache()->purgeRetired();
        FrameWatch watch(*renderer, incoming, {incomingOwn->getTexture()}, c.snapshots);
        int ownHeldAtIncomingUpload = -1;
        watch.beforeUpload = [&](Texture2D* t) {
            if (t == incomingOwn->getTexture() && ownHeldAtIncomingUpload < 0)
                ownHeldAtIncomingUpload = ownImage.get()->getBackendHandle() != nullptr;
        };
        d->setRenderer(&watch);
        d->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
        frames(32);
        d->setRenderer(renderer.get());

        EXPECT_EQ(ownHeldAtIncomingUpload, c.ownHeldAtIncomingUpload) << "the outgoing image at the incoming one's upload";
        ASSERT_GE(watch.frames.size(), 3u);
        if (c.ownHeldAtIncomingUpload == 0) {
            // The tap's frame draws the scene going out as any frame; the next takes the picture.
            // Neither takes a share of uploads.
            EXPECT_EQ(watch.frames[0].uploaded, 0u) << "the tap's frame uploaded too";
            EXPECT_EQ(watch.frames[1].uploaded, 0u) << "the frame taking the picture uploaded too";
        }
        int lastDrawingOwn = -1;
        for (size_t i = 0; i < watch.drawn.size(); ++i)
            for (Texture2D* t : watch.drawn[i])
                if (t == ownImage.get()) lastDrawingOwn = static_cast<int>(i);
        EXPECT_EQ(lastDrawingOwn, c.lastFrameDrawingIt);
        EXPECT_EQ(ownImage.get()->getBackendHandle(), nullptr);
        EXPECT_NE(sharedImage.get()->getBackendHandle(), nullptr);
        EXPECT_EQ(watch.uploadsInFrames, 0) << "an image was let go and uploaded again";
        ASSERT_FALSE(watch.frames.empty());
        EXPECT_TRUE(watch.frames.back().showsIncoming);
    }
}

// On a renderer drawing every frame, the fade's first half shows the picture the outgoing
// scene had when the fade began, darkening; its nodes go on running meanwhile (a sprite moving
// under the fade moves, undrawn). The second half shows the incoming scene as usual.
TEST_F(FadeDrawTest, TheFirstHalfDarkensTheOutgoingScenesLastPicture) {
    Director* d = Director::getInstance();
    d->setDrawEveryFrame(true);
    scene->addChild(LayerColor::create(kRed));
    Sprite* moving = Sprite::create("quadrants.png");
    ASSERT_TRUE(moving);
    moving->setScale(4);
    moving->setPosition(200, 300);
    scene->addChild(moving);
    Scene* incoming = Scene::create();
    incoming->addChild(LayerColor::create(kBlue));
    // An image to load larger than the picture, so the fade takes one; never shown.
    const std::string large = salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen-darkened.png");
    ASSERT_FALSE(large.empty());
    Sprite* hidden = Sprite::create(large);
    ASSERT_TRUE(hidden);
    hidden->setVisible(false);
    incoming->addChild(hidden);
    d->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
    moving->runAction(MoveBy::create(0.25, {240, 300}));
    // The frame that starts the fade (the tap's) draws the scene as it stands, not yet darkened;
    // the next takes the picture, darkened by a fifteenth.
    const salon_test::Image first = draw();
    const salon_test::Image picture = draw();
    ASSERT_EQ(first.rgba.size(), picture.rgba.size());
    EXPECT_NE(first.rgba, picture.rgba) << "the picture was not taken from the frame after the tap's";

    // Frame n of the fade has run n/60 s of the fade's 0.25 s half: the picture of frame 1,
    // darkened to 1 - n/15 of its own brightness.
    const auto darkened = [](Color4B c, int n) {
        const auto f = [n](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (15.0 - n) / 14.0)); };
        return Color4B{f(c.r), f(c.g), f(c.b), 255};
    };
    for (int n = 2; n < 15; ++n) {
        const salon_test::Image img = draw();
        ASSERT_EQ(img.rgba.size(), picture.rgba.size());
        int off = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < img.height; y += 4)
            for (int x = 0; x < img.width; x += 4)
                if (!near(img.at(x, y), darkened(picture.at(x, y), n), 3) && off++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(off, 0) << "frame " << n << ": first at (" << firstX << ", " << firstY << ") "
                          << (off ? str(img.at(firstX, firstY)) + ", expected " + str(darkened(picture.at(firstX, firstY), n)) : "");
    }
    EXPECT_NEAR(moving->getPosition().x, 440, 1) << "the outgoing scene's sprite stopped moving during the half";
    EXPECT_TRUE(near(pixel(draw(), 320, 480), kBlack));
    EXPECT_TRUE(near(pixel(draw(), 320, 480), dimmed(kBlue, 14 / 15.0)));
}

// Particles drawn after everything else (a burst the tap set off) go on moving over the still
// picture, darkening with it; particles that something else is drawn over are part of the
// picture and stand still like the rest.
TEST_F(FadeDrawTest, ParticlesDrawnLastStayLiveOverThePicture) {
    const struct {
        const char* name;
        bool drawnLast;
    } cases[] = {{"particles drawn last", true}, {"particles with a layer drawn over them", false}};
    const std::string large = salon_test::imageLargerThanTheScreen(std::string(SALON_BINARY_DIR) + "/larger-than-the-screen-particles.png");
    ASSERT_FALSE(large.empty());
    Director* d = Director::getInstance();
    d->setDrawEveryFrame(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* outgoing = Scene::create();
        outgoing->addChild(LayerColor::create(kRed));
        ParticleConfig rising;
        rising.emissionRate = 120;
        rising.speed = 300;
        rising.startSize = 24;
        ParticleSystem* particles = ParticleSystem::createWithConfig(rising);
        ASSERT_TRUE(particles);
        particles->setPosition(320, 200);
        outgoing->addChild(particles);
        if (!c.drawnLast) outgoing->addChild(LayerColor::create(kBlue, 40, 40));  // far from them, drawn over them
        d->replaceScene(outgoing);
        frames(20);  // particles on their way up
        // An image of its own to load, larger than the picture, so the fade takes one.
        d->getTextureCache()->removeAllTextures();
        d->getTextureCache()->purgeRetired();
        Scene* incoming = Scene::create();
        Sprite* hidden = Sprite::create(large);
        ASSERT_TRUE(hidden);
        hidden->setVisible(false);
        incoming->addChild(hidden);
        d->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
        draw();  // the tap's frame, drawn as any
        const salon_test::Image picture = draw();  // the picture's, darkened by a fifteenth
        int changedFrames = 0;
        for (int n = 2; n < 15; ++n) {
            const salon_test::Image img = draw();
            int off = 0;
            for (int y = 0; y < img.height; y += 4)
                for (int x = 0; x < img.width; x += 4) {
                    const Color4B was = picture.at(x, y);
                    const auto f = [n](uint8_t v) { return static_cast<uint8_t>(std::lround(v * (15.0 - n) / 14.0)); };
                    off += !near(img.at(x, y), Color4B{f(was.r), f(was.g), f(was.b), 255}, 3);
                }
            changedFrames += off > 0;
            // Away from the particles, the picture is the last one, darkened.
            EXPECT_TRUE(near(pixel(img, 600, 900), dimmed(kRed, n / 15.0))) << "frame " << n;
        }
        EXPECT_EQ(changedFrames, c.drawnLast ? 13 : 0);
        frames(16);
    }
}

TEST_F(FadeDrawTest, TheOutgoingSceneDarkensToBlackAndTheIncomingOneComesUpFromIt) {
    scene->addChild(LayerColor::create(kRed));
    Scene* incoming = Scene::create();
    incoming->addChild(LayerColor::create(kBlue));
    Director::getInstance()->replaceScene(TransitionFade::create(0.5, incoming, Color3B::BLACK));
    frames(1);  // the fade starts at the end of this frame; its clock runs from the next

    // Frame n of the fade has run n/60 s; the black cover's opacity rises to full at 0.25 s.
    const struct {
        int frame;
        Color4B centre;
    } expected[] = {
        {1, dimmed(kRed, 1 / 15.0)},  {7, dimmed(kRed, 7 / 15.0)},   {14, dimmed(kRed, 14 / 15.0)},
        {15, kBlack},                 {16, dimmed(kBlue, 14 / 15.0)}, {23, dimmed(kBlue, 7 / 15.0)},
        {29, dimmed(kBlue, 1 / 15.0)}, {31, kBlue},
    };
    int at = 0;
    for (const auto& e : expected) {
        salon_test::Image img;
        while (at < e.frame) {
            img = draw();
            ++at;
        }
        const Color4B got = pixel(img, 320, 480);
        EXPECT_TRUE(near(got, e.centre, 3)) << "frame " << e.frame << ": " << str(got) << ", expected " << str(e.centre);
    }
}

// What a loading screen does: images preloaded for a scene asked for later come in behind the
// frames that follow, a few a frame, while the running scene goes on being drawn; the fade to
// the scene that shows them then has nothing left to upload. Drawing only on request, nothing
// is preloaded (the images load when first drawn).
TEST_F(FadeDrawTest, PreloadedImagesComeInBehindSteadyFramesAndLeaveTheirFadeNothingToUpload) {
    const std::vector<std::string> paths = noiseImages("preloaded", 512, 11);
    ASSERT_EQ(paths.size(), 6u);
    Director* d = Director::getInstance();
    d->getTextureCache()->removeAllTextures();
    d->getTextureCache()->purgeRetired();

    d->setDrawEveryFrame(false);
    {
        const RefPtr<Sprite> alone(Sprite::create(paths[0]));
        ASSERT_TRUE(alone);
        EXPECT_FALSE(d->preloadTextures(alone.get())) << "preloaded while drawing only on request";
        frames(3);
        EXPECT_FALSE(alone->getTexture()->isDecoded() || alone->getTexture()->getBackendHandle());
    }
    d->setDrawEveryFrame(true);
    scene->addChild(LayerColor::create(kRed));
    frames(1);

    // The trees are read for their images only, as a loading screen reads the next scene's.
    Node* tree = Node::create();
    std::vector<Texture2D*> images;
    for (const std::string& path : paths) {
        Sprite* s = Sprite::create(path);
        ASSERT_TRUE(s);
        tree->addChild(s);
        images.push_back(s->getTexture());
    }
    ASSERT_TRUE(d->preloadTextures(tree));
    for (Texture2D* t : images) EXPECT_FALSE(t->getBackendHandle()) << "uploaded in the asking frame";

    FrameWatch behind(*renderer, nullptr, images);
    d->setRenderer(&behind);
    // Frames until every image is in: the thread decodes behind them at its own pace, which a
    // loaded machine slows.
    const auto allIn = [&] {
        return std::all_of(images.begin(), images.end(), [](Texture2D* t) { return t->getBackendHandle() != nullptr; });
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int drawn = 0;
    while (drawn < 60 || (!allIn() && std::chrono::steady_clock::now() < until)) {
        frames(1);
        ++drawn;
    }
    d->setRenderer(renderer.get());
    ASSERT_EQ(behind.frames.size(), static_cast<size_t>(drawn)) << "a frame went undrawn";
    size_t before = 0, most = 0;
    for (const FrameWatch::Begun& f : behind.frames) {
        most = std::max(most, f.uploaded - before);
        before = f.uploaded;
    }
    EXPECT_EQ(before, images.size()) << "not all in after " << drawn << " frames";
    EXPECT_LT(most, images.size()) << "all uploaded in one frame";

    // The scene that shows them empties the cache as it is built, and the cache lets go of
    // what nothing asked for again before the scene's parts made as it enters ask for theirs.
    d->getTextureCache()->removeAllTextures();
    d->getTextureCache()->purgeRetired();
    Scene* next = Scene::create();
    for (size_t i = 0; i < paths.size(); ++i) {
        Sprite* s = Sprite::create(paths[i]);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getTexture(), images[i]) << "the cache made the image again";
        next->addChild(s);
    }
    FrameWatch fade(*renderer, next, images);
    d->setRenderer(&fade);
    d->replaceScene(TransitionFade::create(0.5, next, Color3B::BLACK));
    frames(32);
    d->setRenderer(renderer.get());
    ASSERT_FALSE(fade.frames.empty());
    for (size_t i = 0; i < fade.frames.size(); ++i) EXPECT_EQ(fade.frames[i].uploaded, images.size()) << "frame " << i;
    EXPECT_TRUE(fade.frames.back().showsIncoming);

    // Once a scene has entered, the cache holds the preloaded images no longer: one the next
    // scene did not use is read afresh when asked for.
    const WeakHandle<Texture2D> unused(images[0]);
    next->removeChild(next->getChildren().front());
    d->getTextureCache()->removeAllTextures();
    d->getTextureCache()->purgeRetired();
    EXPECT_EQ(unused.get(), nullptr) << "still held after the scene entered";
}
