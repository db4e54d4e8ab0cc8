#pragma once
// The stand-in for the phone's host application: it receives every message the game sends and
// does, visibly, what a phone's host would do — reports a banner, shows interstitial cards,
// copies the photo to a gallery, opens (or only records) store pages.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "host/record/RecentRecords.h"

namespace eng {
class Renderer;
class EventListenerTouchOneByOne;
}  // namespace eng

namespace host {

class Trace;

/// One message the host received.
struct ReceivedMessage {
    std::string name;
    std::string paramsJson;  ///< compact JSON with sorted keys, "" when there were none
    unsigned long frame = 0;
};

class HostStandIn {
public:
    struct Config {
        std::optional<int> bannerPixels = 100;  ///< what "returnFromBanner" reports; none = never answer
        bool openUrls = false;                  ///< hand http(s) links to the desktop (xdg-open via posix_spawn)
        bool noAds = false;                     ///< answer nothing about banners, show no banner and no cards
        std::string galleryDir;                 ///< where "savePhoto" copies the picture
        std::function<void()> halfCopied;       ///< called midway through each gallery copy (tests stop the process there)
    };
    /// Install the in-process host channel, the URL opener and the frame hook; remove what
    /// copies cut short left in the gallery folder.
    HostStandIn(Config config, Trace* trace);
    ~HostStandIn();
    HostStandIn(const HostStandIn&) = delete;
    HostStandIn& operator=(const HostStandIn&) = delete;

    /// Report a banner of `pixels` now, from a thread of the host's own (like the phone's host).
    void reportBanner(int pixels);
    /// Send `text` to the game through the entry the phone's host calls, from the host's thread.
    void send(const std::string& text);
    /// Draw the banner strip and any ad card over the frame.
    void drawOverlay(eng::Renderer& renderer);

    /// The latest messages from the game, numbered from the start in order.
    const RecentRecords<ReceivedMessage>& received() const { return received_; }
    /// True while an ad card covers the game.
    bool isCardShowing() const { return !cardTitle_.empty(); }
    bool isBannerShowing() const { return bannerShown_; }
    /// The note over the game about the last link the game opened ("would open market://..."),
    /// "" when none is showing.
    const std::string& linkNote() const { return note_; }
    /// The latest pictures copied to the gallery by this stand-in (endNumber() counts them all).
    const RecentRecords<std::string>& gallery() const { return gallery_; }

    static constexpr double kBannerDelaySeconds = 0.5;
    static constexpr double kCardSeconds = 2.0;
    static constexpr double kLinkNoteSeconds = 2.0;

private:
    void receive(const std::string& json);
    void onFrame();
    void showCard(const std::string& title);
    void savePhoto();
    void noteLink(const std::string& url, bool handedOn);

    Config config_;
    Trace* trace_;
    RecentRecords<ReceivedMessage> received_;
    std::vector<double> bannerAnswersDue_;  // game times
    std::string cardTitle_;
    double cardEnds_ = 0;
    bool bannerShown_ = false;
    std::string note_;
    double noteEnds_ = 0;
    RecentRecords<std::string> gallery_;
    int frameObserver_ = 0;
    int urlObserver_ = 0;
    eng::EventListenerTouchOneByOne* cardBlocker_ = nullptr;  // retained while installed
};

/// Start `program` with `argument` without a shell; true when it started.
bool spawnWithoutShell(const char* program, const std::string& argument);

}  // namespace host
