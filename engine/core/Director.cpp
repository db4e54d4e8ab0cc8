#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/base/FreedMemory.h"
#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/render/Occlusion.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStream.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace eng {

namespace {
// Decoding is most of a scene's load; a few threads take it in a fraction of the time.
constexpr int kDecodeThreads = 4;

// The textures of `n`'s tree; with `visibleOnly`, of what a frame would draw.
void gatherTextures(const Node* n, std::vector<Texture2D*>& out, bool visibleOnly = false) {
    if (visibleOnly && !n->isVisible()) return;
    n->collectTextures(out);
    for (const Node* child : n->getChildren()) gatherTextures(child, out, visibleOnly);
}
}  // namespace

Director* Director::getInstance() {
    static Director instance;
    return &instance;
}

Director::~Director() {
    purge();
    if (trimmer_.joinable()) trimmer_.join();
    AutoreleasePool::current().drain();
}

// ---- scenes ---------------------------------------------------------------------------------
void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Error, "runWithScene: null scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    prepareTextures();
    scene->retain();
    running_ = scene;
    eventDispatcher_.setSceneRoot(running_);
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    prepareTextures();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Error, "replaceScene: null scene");
        return;
    }
    scene->retain();
    if (next_) next_->release();  // the later request wins within one frame
    next_ = scene;
    if (streamsTextures(scene)) streamTextures();
    else prepareTextures();
}

bool Director::streamsTextures(Scene* incoming) const {
#ifdef __EMSCRIPTEN__
    return false;  // no threads of our own there: decoded in place, as for any scene
#else
    return renderer_ && drawEveryFrame_ && dynamic_cast<TransitionScene*>(incoming) != nullptr;
#endif
}

void Director::streamTextures() {
    if (!stream_) stream_ = std::make_unique<TextureStream>();
    streamHoldsOnlyPreloads_ = false;  // a scene waits for them now (preloads still queued included)
    for (Texture2D* t : textureCache_.textures()) {
        if (t->getBackendHandle()) continue;  // uploaded already (kept from the scene before)
        if (t->isDecoded() || t->getPath().empty()) renderer_->prepareTexture(t);
        else stream_->add(t);
    }
    textureCache_.purgeRetired();
}

void Director::releaseTexturesOnlyIn(Scene* outgoing, Scene* incoming, const std::vector<Texture2D*>& kept) {
    std::vector<Texture2D*> going, staying = textureCache_.textures();
    gatherTextures(outgoing, going);
    gatherTextures(incoming, staying);
    staying.insert(staying.end(), kept.begin(), kept.end());
    std::sort(staying.begin(), staying.end());
    for (Texture2D* t : going)
        if (t->getBackendHandle() && !std::binary_search(staying.begin(), staying.end(), t))
            t->setBackendHandle(nullptr, nullptr);  // frees the renderer's copy
}

namespace {
// A frame that uploads (in a fade's first half, or behind a steady frame) aims at this many
// times a steady frame of the scene it draws: room under twice for a loaded machine.
constexpr double kFrameShare = 1.6;
constexpr double kBytesPerMegabyte = 1 << 20;
// Uploads of this many megabytes or more are timed apart from smaller ones: a graphics driver
// takes a large image at a cost per megabyte of its own (fresh storage to fill).
constexpr double kLargeUploadMegabytes = 0.5;
}  // namespace

void Director::uploadTimed(Texture2D* texture, size_t bytes) {
    const auto start = std::chrono::steady_clock::now();
    renderer_->prepareTexture(texture);
    noteUploadTime(start, bytes);
}

void Director::noteUploadTime(std::chrono::steady_clock::time_point start, size_t bytes) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double megabytes = static_cast<double>(bytes) / kBytesPerMegabyte;
    if (megabytes >= kLargeUploadMegabytes) largeUploadMsPerMegabyte_ += (ms / megabytes - largeUploadMsPerMegabyte_) * 0.2;
    else if (megabytes > 0.05) uploadMsPerMegabyte_ += (ms / megabytes - uploadMsPerMegabyte_) * 0.2;
}

double Director::uploadMs(size_t bytes) const {
    const double megabytes = static_cast<double>(bytes) / kBytesPerMegabyte;
    return megabytes * (megabytes >= kLargeUploadMegabytes ? largeUploadMsPerMegabyte_ : uploadMsPerMegabyte_);
}

bool Director::uploadNextBand(size_t maxBytes) {
    const auto start = std::chrono::steady_clock::now();
    const size_t left = renderer_->prepareTextureRows(banded_.get(), maxBytes);
    noteUploadTime(start, bandedBytesLeft_ - std::min(left, bandedBytesLeft_));
    bandedBytesLeft_ = left;
    if (left == 0) banded_ = nullptr;
    return left == 0;
}

void Director::uploadWithin(double budgetMs, bool all, bool waitForDecoding, TextureStream::Clock::time_point frameStart) {
    using Clock = TextureStream::Clock;
    const auto msLeft = [&] {
        return budgetMs - std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    };
    const auto bytesIn = [this](double ms) {  // a band, of a large image
        return static_cast<size_t>(std::max(ms, 0.0) / largeUploadMsPerMegabyte_ * kBytesPerMegabyte);
    };
    const Clock::time_point deadline =
        all ? Clock::time_point::max()
            : frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(budgetMs));
    // An image going in by bands goes on first thing, a band a frame (at least a row), until it is in.
    // Every frame takes that band, or one image (or its first band), at least, so uploads never
    // stall behind a share smaller than any image; past that, one that does not fit waits,
    // decoded, for the next frame.
    bool uploadedOne = false;
    if (banded_) {
        uploadedOne = true;
        if (!uploadNextBand(all ? std::numeric_limits<size_t>::max() : bytesIn(msLeft()))) return;
    }
    while (all || !uploadedOne || Clock::now() < deadline) {
        const size_t bytes = stream_->readyBytes(waitForDecoding ? deadline : Clock::now());
        if (bytes == 0) break;
        const double left = msLeft();
        const bool fits = uploadMs(bytes) <= left;
        if (!all && !fits && uploadedOne) break;
        Texture2D* t = stream_->next(Clock::now());
        if (!t) break;
        uploadedOne = true;
        if (all || fits) {
            uploadTimed(t, bytes);
            continue;
        }
        // Larger than what is left of the share: what fits now, the rest in the next frames.
        banded_ = t;
        bandedBytesLeft_ = bytes;
        uploadNextBand(bytesIn(left));
        break;
    }
}

void Director::uploadStreamed(bool all, double secondsLeft, TextureStream::Clock::time_point frameStart) {
    // A frame of the fade spends on uploads what keeps pace to have them all in with a few
    // frames of the first half to spare, within what keeps it under about 1.6 times a steady frame of
    // the scene going out (its own drawing, the picture and the cover, counted first); more
    // only when the images still to come would not otherwise be in by the first frame that
    // shows the new scene. That frame waits for all of them (on a slow machine the fade holds
    // at black rather than show a scene without its images). The share counts from the
    // frame's start: what the fade did before (letting images go) is in it.
    constexpr double kMaxBudgetMs = 8;
    constexpr double kSpareFrames = 4;  // of the 15 a first half has at 60 frames a second
    // Never less than a small image takes, or the last few would wait for the midpoint.
    constexpr double kMinBudgetMs = 0.5;
    const double framesLeft = std::max(1.0, secondsLeft / interval_);
    const double pendingMs = uploadMs(stream_->pendingBytes() + bandedBytesLeft_);
    const double shareMs = kFrameShare * drawMsAverage_ - fadeDrawMsAverage_;
    const double pacedMs = pendingMs / std::max(1.0, framesLeft - kSpareFrames);
    const double neededMs = pendingMs / framesLeft;
    const double budgetMs = std::min(std::max({std::min(pacedMs, shareMs), neededMs, kMinBudgetMs}), kMaxBudgetMs);
    uploadWithin(budgetMs, all, true, frameStart);
    if (stream_->empty() && !banded_) stream_.reset();
}

bool Director::preloadsTextures() const { return kThreadsAvailable && renderer_ && drawEveryFrame_; }

bool Director::preloadTextures(const Node* tree) {
    if (!tree || !preloadsTextures()) return false;
    std::vector<Texture2D*> shown;
    gatherTextures(tree, shown);
    if (!stream_) {
        stream_ = std::make_unique<TextureStream>();
        streamHoldsOnlyPreloads_ = true;
    }
    for (Texture2D* t : shown) {
        textureCache_.holdPreloaded(t);       // until the next scene has entered
        if (t->getBackendHandle()) continue;  // uploaded already (or going in by bands)
        if (t->isDecoded() || t->getPath().empty()) renderer_->prepareTexture(t);
        else stream_->add(t);  // kept alive by the stream until uploaded
    }
    return true;
}

void Director::uploadPreloaded(TextureStream::Clock::time_point frameStart) {
    // None waited for: the decoding thread runs behind the frames.
    uploadWithin((kFrameShare - 1) * drawMsAverage_, false, false, frameStart);
    if (stream_->empty() && !banded_) {
        stream_.reset();
        returnFreedMemoryBehind();  // the decoded pixels' holes, as after a fade's uploads
    }
}

void Director::prepareTextures() {
    // A host that draws only the frames it is asked for (headless) decodes when it draws.
    // Preloads still on their way are taken in first, so none is decoded twice.
    if (stream_ && renderer_ && drawEveryFrame_) uploadStreamed(true, 0, TextureStream::Clock::now());
    if (renderer_ && drawEveryFrame_) uploadCachedTextures();
    textureCache_.purgeRetired();
}

void Director::uploadCachedTextures() {
    textureCache_.decodeAll(kDecodeThreads, [this](Texture2D* t) { renderer_->prepareTexture(t); });
    for (Texture2D* t : textureCache_.textures()) renderer_->prepareTexture(t);  // decoded earlier
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_) != nullptr; }

void Director::applyNextScene() {
    Scene* next = next_;
    next_ = nullptr;
    // A replace during a transition ends that transition first, then is handled like the first.
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) t->finishNow();
    Scene* outgoing = running_;
    running_ = next;  // retained by replaceScene
    if (auto* t = dynamic_cast<TransitionScene*>(next)) {
        // A new fade may take a finished one's address: what was done for that one is not done for this.
        outgoingReleasedFor_ = trimmedFor_ = nullptr;
        dropSnapshot();
        fadeBeganOnFrame_ = frames_;
        t->start(outgoing);  // the transition retains the outgoing scene until it ends
        eventDispatcher_.setEnabled(false);
        eventDispatcher_.setSceneRoot(t->getInScene());
    } else {
        if (outgoing) {
            outgoing->onExitTransitionDidStart();
            outgoing->onExit();
            outgoing->cleanup();
        }
        eventDispatcher_.setSceneRoot(running_);
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    if (outgoing) outgoing->release();
    // What the new scene loaded as it entered.
    if (stream_ && streamsTextures(running_)) streamTextures();
    else prepareTextures();
    // Preloaded images are held until a scene has entered (its parts made as it enters have
    // asked for theirs by now).
    textureCache_.releasePreloaded();
}

void Director::transitionFinished(TransitionScene* transition) {
    if (running_ != transition) return;
    Scene* in = transition->getInScene();
    in->retain();
    running_ = in;
    eventDispatcher_.setSceneRoot(in);
    eventDispatcher_.setEnabled(true);
    transition->release();
}

// ---- view and sizes -------------------------------------------------------------------------
void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size{640, 960}; }
Size Director::getWinSizeInPixels() const { return getWinSize() * contentScale_; }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size{640, 960}; }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2{}; }

// ---- frame loop -----------------------------------------------------------------------------
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Director::startAnimation() {
    if (!animating_) clampNextStep_ = true;
    animating_ = true;
}

void Director::mainLoop(double dt) {
    if (ended_) return;
    if (endRequested_) {
        purge();
        ended_ = true;
        return;
    }
    if (!animating_) return;
    if (!(dt > 0)) dt = 0;
    if (clampNextStep_) {
        dt = std::min(dt, interval_);
        clampNextStep_ = false;
    }
    totalTime_ += dt;
    ++frames_;
    actionManager_.beginFrame();
    scheduler_.beginFrame();

    mainQueue_.drain();
    actionManager_.update(dt);
    scheduler_.update(dt);
    if (next_) applyNextScene();

    if (renderer_ && (drawEveryFrame_ || drawRequested_)) drawScene();
    drawRequested_ = false;
    overlaySkipped_ = false;

    std::vector<std::function<void()>> endWork;
    endWork.swap(endOfFrame_);
    for (auto& fn : endWork) fn();
    auto observers = frameObservers_;
    for (auto& o : observers) o.fn();

    AutoreleasePool::current().drain();
    if (endRequested_) {
        purge();
        ended_ = true;
    }
}

int Director::addFrameObserver(std::function<void()> fn) {
    frameObservers_.push_back({nextObserverId_, std::move(fn)});
    return nextObserverId_++;
}

void Director::removeFrameObserver(int id) {
    frameObservers_.erase(std::remove_if(frameObservers_.begin(), frameObservers_.end(),
                                         [id](const FrameObs& o) { return o.id == id; }),
                          frameObservers_.end());
}

// ---- drawing --------------------------------------------------------------------------------
namespace {
struct DrawItem {
    Node* node;
    AffineTransform toWorld;
    uint8_t opacity;
};

void collect(Node* n, const AffineTransform& parent, uint8_t parentOpacity, bool parentCascades,
             std::vector<DrawItem>& out) {
    if (!n->isVisible()) return;
    const AffineTransform toWorld = parent.after(n->getNodeToParentTransform());
    const uint8_t opacity = parentCascades ? static_cast<uint8_t>(n->getOpacity() * parentOpacity / 255) : n->getOpacity();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collect(kids[i], toWorld, opacity, n->isCascadeOpacityEnabled(), out);
    out.push_back({n, toWorld, opacity});
    for (; i < kids.size(); ++i) collect(kids[i], toWorld, opacity, n->isCascadeOpacityEnabled(), out);
}
}  // namespace

void Director::setRenderer(Renderer* renderer) {
    if (renderer == renderer_) return;
    dropSnapshot();  // it lives in the renderer that drew it; another draws the fade afresh
    renderer_ = renderer;
}

namespace {
// Upright or turned by quarters (a quarter turn leaves float rounding in the zero terms).
bool axisAligned(const AffineTransform& m) {
    constexpr float kTolerance = 1e-4f;
    const float scale = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
    const auto zero = [&](float v) { return std::fabs(v) <= kTolerance * scale; };
    return (zero(m.b) && zero(m.c)) || (zero(m.a) && zero(m.d));
}

// Leaves out the draws that later opaque ones paint over entirely (the loading picture an
// activity lays over itself as it starts hides the whole scene). Where a draw lands is
// widened, and what a cover paints narrowed, by a few output pixels: renderers round edges
// their own way, and an edge pixel must never be left to a draw that was skipped.
void dropHidden(std::vector<DrawItem>& items, float pixelsPerUnit) {
    constexpr float kEdgePixels = 3;
    const float margin = kEdgePixels / std::max(pixelsPerUnit, 0.01f);
    std::vector<DrawCoverage> coverage(items.size());
    bool anyCover = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Rect area;
        if (!item.node->drawnArea(area)) continue;
        const Rect box = item.toWorld.applyRect(area);
        DrawCoverage& c = coverage[i];
        c.bounded = true;
        c.bounds = {box.getMinX() - margin, box.getMinY() - margin, box.size.width + 2 * margin,
                    box.size.height + 2 * margin};
        if (axisAligned(item.toWorld) && item.node->coversDrawnArea(item.opacity)) {
            c.covers = anyCover = true;
            c.cover = {box.getMinX() + margin, box.getMinY() + margin, box.size.width - 2 * margin,
                       box.size.height - 2 * margin};
        }
    }
    if (!anyCover) return;
    const std::vector<bool> hidden = hiddenUnderLaterDraws(coverage);
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (!hidden[i]) items[kept++] = items[i];
    items.resize(kept);
}

// What a frame of `scene` draws, in drawing order (what cannot be seen left out).
std::vector<DrawItem> drawList(Scene* scene, float pixelsPerUnit) {
    std::vector<DrawItem> items;
    items.reserve(256);
    collect(scene, AffineTransform::identity(), 255, false, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    dropHidden(items, pixelsPerUnit);
    return items;
}

// Takes a frame's draws and draws nothing: whether a frame would draw anything at all.
class DrawCounter : public Renderer {
public:
    int draws = 0;
    void beginFrame(Color4B) override {}
    void drawTexture(Texture2D*, const Rect&, const Size&, const AffineTransform&, Color4B, BlendMode) override { ++draws; }
    void drawSolidRect(const Size&, const AffineTransform&, Color4B) override { ++draws; }
    void drawTriangles(Texture2D*, const Vertex*, size_t, BlendMode) override { ++draws; }
    void drawText(const std::string&, const std::string&, float, const Size&, const AffineTransform&, Color4B,
                  TextAlign) override {
        ++draws;
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

bool drawsNothing(const std::vector<DrawItem>& items) {
    DrawCounter counter;
    for (const DrawItem& item : items) item.node->draw(counter, item.toWorld, item.opacity);
    return counter.draws == 0;
}
}  // namespace

void Director::drawNodes(Scene* scene) {
    for (const DrawItem& item : drawList(scene, renderer_->pixelsPerUnit()))
        item.node->draw(*renderer_, item.toWorld, item.opacity);
}

void Director::snapshotOutgoing(TransitionScene* fade) {
    if (!renderer_->beginSnapshot(clearColor_)) return;  // no render targets: drawn live, as any scene
    const std::vector<DrawItem> items = drawList(fade->getOutScene(), renderer_->pixelsPerUnit());
    // Particles drawn last of all stay live over the picture: nothing of the picture lies above
    // them. Any drawn under something else are in the picture, still.
    size_t still = items.size();
    while (still > 0 && items[still - 1].node->changesEveryFrame()) --still;
    for (size_t i = 0; i < still; ++i) items[i].node->draw(*renderer_, items[i].toWorld, items[i].opacity);
    renderer_->endSnapshot();
    snapshotFor_ = fade;
    for (size_t i = still; i < items.size(); ++i) liveOverSnapshot_.emplace_back(items[i].node);
}

bool Director::uploadsNeedAPicture() const {
    // The picture costs a screen's pixels and pays for itself by letting the outgoing scene's
    // images go before the incoming ones come in. With less left to upload than it would
    // hold, and little enough for a live frame's spare time, the two scenes' images already sit
    // side by side (preloaded, or kept): the picture would only add to them.
    const size_t bytes = stream_->pendingBytes() + bandedBytesLeft_;
    return bytes > renderer_->snapshotBytes() || uploadMs(bytes) > (kFrameShare - 1) * drawMsAverage_;
}

bool Director::drawSnapshotOf(TransitionScene* fade, Color4B cover) {
    // Particles drawn live over the picture darken with it: the cover goes over them.
    if (liveOverSnapshot_.empty() && cover.a > 0 && renderer_->drawSnapshotCovered(cover)) return true;
    renderer_->drawSnapshot();
    if (liveOverSnapshot_.empty()) return false;
    // Where they are now, as they are now; in the order they had (all of them last).
    for (const DrawItem& item : drawList(fade->getOutScene(), renderer_->pixelsPerUnit()))
        for (const RefPtr<Node>& live : liveOverSnapshot_)
            if (live.get() == item.node) item.node->draw(*renderer_, item.toWorld, item.opacity);
    return false;
}

void Director::dropSnapshot() {
    if (snapshotFor_ && renderer_) renderer_->dropSnapshot();
    snapshotFor_ = nullptr;
    liveOverSnapshot_.clear();
}

void Director::drawScene() {
    if (!renderer_) return;
    const auto frameStart = std::chrono::steady_clock::now();
    auto* fading = dynamic_cast<TransitionScene*>(running_);
    const bool outgoingShown = fading && fading->getOutScene() && fading->sceneToDraw() == fading->getOutScene();
    if (snapshotFor_ && (snapshotFor_ != fading || !outgoingShown)) dropSnapshot();
    // A fade's first half on a renderer drawing every frame shows the scene going out as it was
    // when the fade began, darkening: its nodes go on running, undrawn.
    // The fade's first frame (the tap's, which built the new scene) draws the scene going out
    // as any frame; the next takes the picture and does only that; letting images go and
    // uploading start with the one after.
    // With nothing or little to upload (its images preloaded or kept) the fade needs no
    // picture: the scene going out is drawn as it is, and its images are let go at black.
    const bool tapFrame = outgoingShown && frames_ == fadeBeganOnFrame_;
    // A scene going out that draws nothing shows only the clear colour: a picture of it would
    // hold nothing else.
    const bool outgoingBlank =
        outgoingShown && drawsNothing(drawList(fading->getOutScene(), renderer_->pixelsPerUnit()));
    bool tookSnapshot = false;
    const bool uploadsLeft = stream_ && (!stream_->empty() || banded_);
    if (outgoingShown && !tapFrame && !outgoingBlank && snapshotFor_ != fading && uploadsLeft &&
        streamsTextures(fading) && uploadsNeedAPicture()) {
        snapshotOutgoing(fading);
        tookSnapshot = snapshotFor_ == fading;
    }
    if (fading && fading->getOutScene() && outgoingReleasedFor_ != fading && !tookSnapshot &&
        (!outgoingShown || snapshotFor_ == fading)) {
        // Never drawn again (black, or only its picture from now on): its own images make room
        // for the new one's before they upload; the particles drawn live over the picture keep theirs.
        outgoingReleasedFor_ = fading;
        std::vector<Texture2D*> kept;
        for (const RefPtr<Node>& live : liveOverSnapshot_) live->collectTextures(kept);
        releaseTexturesOnlyIn(fading->getOutScene(), fading->getInScene(), kept);
    }
    // Freed pages go back to the system once a fade, when it shows next to nothing and its
    // images are in: glibc otherwise keeps the holes the outgoing images and the decoded
    // pixels leave resident. On a thread of its own: handing back tens of megabytes takes
    // 1-6 ms (more with a graphics driver's threads running), more than a frame can spare.
    constexpr uint8_t kNearlyBlack = 230;
    if (fading && trimmedFor_ != fading && fading->overlayOpacity() >= kNearlyBlack && (!stream_ || !outgoingShown)) {
        trimmedFor_ = fading;
        returnFreedMemoryBehind();
    }
    // Preloads go in behind steady frames; only while a fade still shows the scene going out
    // may a scene's own images wait.
    if (stream_ && !fading && streamHoldsOnlyPreloads_) uploadPreloaded(frameStart);
    else if (stream_ && !tookSnapshot && !tapFrame)
        uploadStreamed(!outgoingShown, outgoingShown ? fading->secondsUntilIncomingShows() : 0, frameStart);
    const auto drawStart = std::chrono::steady_clock::now();
    renderer_->beginFrame(clearColor_);
    Scene* scene = running_;
    TransitionScene* transition = fading;
    if (transition) scene = transition->sceneToDraw();
    // Drawing only now and then (headless), the scene's textures are not ready yet: decoded
    // on several threads here, not one by one as the frame reaches them.
    if (!drawEveryFrame_) {
        std::vector<Texture2D*> shown;
        if (scene) gatherTextures(scene, shown, true);
        decodeTextures(std::move(shown), kDecodeThreads, [this](Texture2D* t) { renderer_->prepareTexture(t); });
    }
    const bool fromSnapshot = snapshotFor_ && snapshotFor_ == fading;
    const Color3B coverColor = transition ? transition->overlayColor() : Color3B{0, 0, 0};
    const Color4B cover{coverColor.r, coverColor.g, coverColor.b, transition ? transition->overlayOpacity() : uint8_t{0}};
    bool covered = false;
    if (fromSnapshot) covered = drawSnapshotOf(fading, cover);
    else if (scene) drawNodes(scene);
    if (!covered && cover.a > 0) renderer_->drawSolidRect(getWinSize(), AffineTransform::identity(), cover);
    if (overlayDrawer_ && !overlaySkipped_) overlayDrawer_(*renderer_);
    overlaySkipped_ = false;
    renderer_->endFrame();
    // Slow running averages of what drawing a scene costs and of what a frame drawn from the
    // snapshot costs: between them, a first-half frame's upload share.
    const double drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart).count();
    if (fromSnapshot) fadeDrawMsAverage_ += (drawMs - fadeDrawMsAverage_) * 0.3;
    else drawMsAverage_ += (drawMs - drawMsAverage_) * 0.1;
}

void Director::returnFreedMemoryBehind() {
    // Images a graphics driver holds are its own memory, and trimming the process's heap locks
    // its allocator while it works: the driver's threads, allocating as they draw, wait, and
    // the frame with them (5-6 ms in a fade's first half with llvmpipe, for 3.7 MB kept).
    if (renderer_ && !renderer_->holdsImagesInProcessHeap()) return;
    if (trimmer_.joinable()) trimmer_.join();  // the last fade's, long done
    if (kThreadsAvailable) trimmer_ = std::thread(returnFreedMemory);
    else returnFreedMemory();
}

// ---- end ------------------------------------------------------------------------------------
void Director::purge() {
    endRequested_ = false;
    stream_.reset();
    banded_ = nullptr;
    bandedBytesLeft_ = 0;
    dropSnapshot();
    outgoingReleasedFor_ = trimmedFor_ = nullptr;
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    // A running transition ends first, so its outgoing scene exits and the incoming one runs.
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) t->finishNow();
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    eventDispatcher_.setSceneRoot(nullptr);
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setEnabled(true);
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    mainQueue_.clear();
    endOfFrame_.clear();
    AutoreleasePool::current().drain();
    textureCache_.removeAllTextures();
    textureCache_.purgeRetired();
    textureCache_.releasePreloaded();
}

void Director::reset() {
    purge();
    ended_ = false;
    view_.reset();
    renderer_ = nullptr;
    contentScale_ = 1;
    interval_ = 1.0 / 60.0;
    animating_ = true;
    clampNextStep_ = false;
    displayStats_ = false;
    drawEveryFrame_ = true;
    clearColor_ = {0, 0, 0, 255};
    drawRequested_ = false;
    totalTime_ = 0;
    frames_ = 0;
    frameObservers_.clear();
    overlayDrawer_ = nullptr;
}

}  // namespace eng
