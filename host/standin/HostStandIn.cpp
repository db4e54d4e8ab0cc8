/*
 * Plays the phone's side of the message bridge: JSON from the game arrives in receive(), which
 * records it and either acts at once (photo, card, banner flag) or queues an answer for later.
 * Timed work waits for onFrame(), which the director's frame observer runs and which compares due
 * and end times with the director's total time. drawOverlay() reads the resulting state and
 * changes none of it. The constructor hooks the object into process-wide services and the
 * destructor undoes those hooks, so a second instance would replace the first one's channel and
 * opener.
 */
#include "host/standin/HostStandIn.h"

#include <jansson.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/services/DurableFile.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Platform.h"
#include "game/bridge/HostChannel.h"
#include "game/bridge/NDKHelper.h"
#include "game/frame/Links.h"
#include "host/standin/GalleryFolder.h"
#include "host/record/Trace.h"

extern char** environ;

namespace host {

namespace {

constexpr const char* kPhotoFile = "GalleryImageName.png";
constexpr const char* kCardFont = "fonts/LeckerliOne-Regular.ttf";
constexpr float kBannerDesignHeight = 50;  // drawn height of the strip; the squeeze uses the reported pixels
// Ad cards swallow every touch before any scene listener hears it.
constexpr int kCardTouchPriority = -100000;

// Sorted keys give equal parameters the same text whatever order the game wrote them in, so
// records can be compared as strings. json_dumps hands over a buffer the caller frees, and returns
// null when it fails, which becomes "" here.
std::string sortedCompact(json_t* value) {
    if (!value) return "";
    char* text = json_dumps(value, JSON_COMPACT | JSON_SORT_KEYS | JSON_ENSURE_ASCII);
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

}  // namespace

// The argument reaches the program as a single argv entry, so spaces, quotes or semicolons in a
// link are not interpreted by a shell. The result says that the process was started, not that it
// succeeded: its exit status is collected and dropped.
bool spawnWithoutShell(const char* program, const std::string& argument) {
    pid_t pid = 0;
    std::string arg = argument;
    char* argv[] = {const_cast<char*>(program), arg.data(), nullptr};
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // Reap it in the background so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

HostStandIn::HostStandIn(Config config, Trace* trace) : config_(std::move(config)), trace_(trace) {
    HostChannel::install(std::make_shared<InProcessHostChannel>([this](const std::string& json) { receive(json); }));
    eng::Platform& platform = eng::Platform::get();
    // Only web addresses go to the desktop (it has no store for "market://" pages), by the
    // game's own check, so the two never disagree on what a web address is.
    platform.setUrlOpener([this](const std::string& url) {
        const bool handed = config_.openUrls && links::isWebAddress(url) && spawnWithoutShell("xdg-open", url);
        noteLink(url, handed);
        return handed;
    });
    urlObserver_ = platform.addUrlObserver([this](const std::string& url) {
        if (trace_) trace_->url(url);
    });
    frameObserver_ = eng::Director::getInstance()->addFrameObserver([this] { onFrame(); });
    if (!config_.galleryDir.empty()) removeUnfinishedPhotos(config_.galleryDir);
}

// The hooks hold a bare `this`, so they have to go before the members do.
HostStandIn::~HostStandIn() {
    HostChannel::install(nullptr);
    eng::Platform::get().removeObserver(urlObserver_);
    eng::Platform::get().setUrlOpener(nullptr);
    eng::Director::getInstance()->removeFrameObserver(frameObserver_);
    if (cardBlocker_) {
        eng::Director::getInstance()->getEventDispatcher()->removeEventListener(cardBlocker_);
        cardBlocker_->release();
    }
}

void HostStandIn::receive(const std::string& json) {
    json_error_t error;
    // Unreadable JSON gives a null root. jansson's getters and json_decref accept null, so such a
    // message is still recorded, with an empty name that matches no branch below.
    json_t* root = json_loads(json.c_str(), 0, &error);
    ReceivedMessage m;
    m.frame = eng::Director::getInstance()->getTotalFrames();
    json_t* params = nullptr;
    if (root) {
        if (const char* name = json_string_value(json_object_get(root, "calling_method_name"))) m.name = name;
        params = json_object_get(root, "calling_method_params");
        m.paramsJson = sortedCompact(params);
    }
    // params is borrowed from root, so it must be used before the json_decref below.
    if (trace_) trace_->host(m.name, params);
    received_.push(m);
    json_decref(root);

    // The gallery is not an ad network: the photo is saved in every mode.
    if (m.name == "savePhoto") {
        savePhoto();
        return;
    }
    // Without ads the host is one that has no banner and no ad networks: it hears everything
    // else and answers nothing.
    if (config_.noAds) return;
    const double now = eng::Director::getInstance()->getTotalTime();
    // The answer falls due half a second of game time later: a request at 10.0 is answered in the
    // first frame at or after 10.5. Two requests get two answers.
    if (m.name == "loadAdMobBanner" && config_.bannerPixels) bannerAnswersDue_.push_back(now + kBannerDelaySeconds);
    else if (m.name == "showAd") bannerShown_ = true;
    else if (m.name == "hideAd") bannerShown_ = false;
    else if (m.name == "loadAdMobInterstitial") showCard("Interstitial (test card)");
    else if (m.name == "callChartBoostInterAd") showCard("Second network interstitial (test card)");
    else if (m.name == "callUnityAd10") showCard("Video ad (test card)");
}

void HostStandIn::onFrame() {
    // The tiny allowance keeps a sum of frame times that falls just short of the due time through
    // rounding from costing one more frame.
    const double now = eng::Director::getInstance()->getTotalTime() + 1e-9;
    // Erasing moves the next entry into slot i, so i advances only past answers not yet due. The
    // entry goes before the report, so whatever the report sets off cannot find it again.
    for (size_t i = 0; i < bannerAnswersDue_.size();) {
        if (bannerAnswersDue_[i] <= now) {
            bannerAnswersDue_.erase(bannerAnswersDue_.begin() + static_cast<long>(i));
            reportBanner(*config_.bannerPixels);
        } else {
            ++i;
        }
    }
    if (!note_.empty() && noteEnds_ <= now) note_.clear();
    if (isCardShowing() && cardEnds_ <= now) {
        // An empty title is what isCardShowing() takes as no card, so this ends the drawing; the
        // listener is switched off with it and kept for the next card.
        cardTitle_.clear();
        if (cardBlocker_) cardBlocker_->setEnabled(false);
    }
}

void HostStandIn::reportBanner(int pixels) {
    send("{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"" +
         std::to_string(pixels) + "\"}}");
}

void HostStandIn::send(const std::string& text) {
    if (trace_) trace_->incoming(text);
    // The phone's host calls in on a thread of its own; waiting for it keeps runs repeatable.
    std::thread caller([text] { NDKHelper::HandleIncomingText(text); });
    caller.join();
}

// A card asked for while another is up takes its place and gets the full two seconds again.
void HostStandIn::showCard(const std::string& title) {
    cardTitle_ = title;
    cardEnds_ = eng::Director::getInstance()->getTotalTime() + kCardSeconds;
    if (!cardBlocker_) {
        cardBlocker_ = eng::EventListenerTouchOneByOne::create();
        cardBlocker_->retain();
        cardBlocker_->setSwallowTouches(true);
        cardBlocker_->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    }
    // Scenes remove every listener when they leave, this one included: register it afresh.
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    // Removing first keeps the listener from being registered twice when the scene has not changed
    // since the last card.
    events->removeEventListener(cardBlocker_);
    events->addEventListenerWithFixedPriority(cardBlocker_, kCardTouchPriority);
    cardBlocker_->setEnabled(true);
}

void HostStandIn::savePhoto() {
    const std::string source = eng::FileUtils::getInstance()->getWritablePath() + kPhotoFile;
    if (config_.galleryDir.empty() || !eng::isRegularFile(source)) {
        if (trace_) trace_->log("host", "savePhoto: no picture at " + source);
        return;
    }
    std::string bytes, error;
    if (eng::readWholeFile(source, bytes, error) != eng::ReadStatus::Ok) {
        if (trace_) trace_->log("host", "savePhoto: " + (error.empty() ? "no picture at " + source : error));
        return;
    }
    if (!eng::makeDirectories(config_.galleryDir)) {
        if (trace_) trace_->log("host", "savePhoto: cannot create " + config_.galleryDir);
        return;
    }
    // Numbered on from what is in the folder, so the photos of earlier runs are kept.
    const std::string target = nextPhotoPath(config_.galleryDir);
    if (!eng::replaceFileDurably(target, bytes, error, config_.halfCopied)) {
        if (trace_) trace_->log("host", "savePhoto: copy failed: " + error);
        return;
    }
    // Reached only after the copy has succeeded, so gallery() lists no photo whose copy failed.
    gallery_.push(target);
    if (trace_) trace_->log("host", "savePhoto: " + target);
}

void HostStandIn::noteLink(const std::string& url, bool handedOn) {
    note_ = (handedOn ? "opening " : "would open ") + url;
    noteEnds_ = eng::Director::getInstance()->getTotalTime() + kLinkNoteSeconds;
}

// The order is the layering: the card is painted over the banner strip, and the link note over the
// card. y grows upward, so in a window 960 high the strip spans 910 to 960 and the card's title
// box 420 to 540.
void HostStandIn::drawOverlay(eng::Renderer& renderer) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const std::string font = eng::FileUtils::getInstance()->fullPathForFilename(kCardFont);
    if (bannerShown_ && config_.bannerPixels) {
        const eng::AffineTransform at = eng::AffineTransform::translation(0, win.height - kBannerDesignHeight);
        renderer.drawSolidRect({win.width, kBannerDesignHeight}, at, {40, 40, 60, 255});
        renderer.drawText("Test banner", font, 22, {win.width, kBannerDesignHeight}, at, {255, 255, 255, 255},
                          eng::TextAlign::Center);
    }
    if (isCardShowing()) {
        renderer.drawSolidRect(win, eng::AffineTransform::identity(), {30, 30, 50, 235});
        const eng::AffineTransform at = eng::AffineTransform::translation(40, win.height / 2 - 60);
        renderer.drawText(cardTitle_, font, 30, {win.width - 80, 120}, at, {255, 255, 255, 255}, eng::TextAlign::Center);
    }
    if (!note_.empty()) {
        // A slip near the bottom, clear of the game's own buttons at the top.
        constexpr float kNoteHeight = 64, kNoteMargin = 24;
        const eng::AffineTransform at = eng::AffineTransform::translation(kNoteMargin, kNoteMargin);
        const eng::Size box{win.width - 2 * kNoteMargin, kNoteHeight};
        renderer.drawSolidRect(box, at, {20, 20, 30, 220});
        renderer.drawText(note_, font, 18, box, at, {255, 255, 255, 255}, eng::TextAlign::Center);
    }
}

}  // namespace host
