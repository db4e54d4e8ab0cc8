#include "game/frame/ParentalGate.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/action/Action.h"
#include "engine/services/Platform.h"
#include "game/frame/SettingsKeys.h"
#include "game/scenefile/SceneLookup.h"

namespace {

constexpr const char* kDigitWords[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
// The panel (560 x 680, its title drawn in) stands in the middle; the question, the digits
// entered so far and the keypad go down its face.
constexpr eng::Vec2 kCentre{320, 470};
constexpr float kPromptY = 655, kProgressY = 598;
constexpr float kKeySpacing = 112;
constexpr float kKeypadTop = 500;  // the centre of the keypad's first row
constexpr eng::Vec2 kCrossAt{584, 786};
constexpr eng::Color4B kInk{96, 48, 84, 255};
// The dim every modal window of the game lays over what is under it (ui/dim.png's night at
// the scene files' opacity): the same on every screen.
constexpr eng::Color4B kDim{0x2A, 0x1B, 0x2E, 150};
constexpr float kCardScale = 0.5f;  // the panel, small, as the card of a pause
constexpr const char* kCardText = "Ask a grown-up";

// When the pause after a failed gate ends, in game time; the gate is one window per process,
// so its pause is too.
double pauseEnds = 0;

double now() { return eng::Director::getInstance()->getTotalTime(); }

/// Children of a layer keep their own global z: lift each, so the window draws over dialogs.
void lift(eng::Node* n, float z) {
    n->setGlobalZOrder(z);
    for (eng::Node* child : n->getChildren()) lift(child, z);
}

eng::Label* text(const std::string& s, float points, eng::Vec2 at, eng::Size box) {
    eng::Label* l = eng::Label::createWithTTF(s, ParentalGate::Names::kFont, points, box);
    if (!l) return nullptr;
    l->setTextColor(kInk);
    l->setPosition(at);
    return l;
}

}  // namespace

bool ParentalGate::isOn() { return settings::get(settings::parentalGate); }

ParentalGate* ParentalGate::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* gate = dynamic_cast<ParentalGate*>(child); gate && !gate->done_) return gate;
    return nullptr;
}

bool ParentalGate::isPaused() { return now() < pauseEnds; }

void ParentalGate::endPause() { pauseEnds = 0; }

bool ParentalGate::ask(const std::string& url, Opener open) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // During a scene change the link's scene is on its way out: nothing is asked, nothing opens.
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene) || current()) return false;
    if (isPaused()) {
        showPauseCard(scene);
        return false;
    }
    ParentalGate* gate = eng::createObject<ParentalGate>(url, std::move(open));
    if (!gate) return false;
    scene->addChild(gate, kLocalZ);
    lift(gate, kGlobalZ);
    return true;
}

void ParentalGate::showPauseCard(eng::Node* scene) {
    if (!scene || scene->getChildByName(kCardName)) return;
    eng::Sprite* card = eng::Sprite::create(Names::kPanel);
    if (!card) return;
    card->setName(kCardName);
    card->setScale(kCardScale);
    card->setPosition(kCentre);
    const eng::Size size = card->getContentSize();
    if (eng::Label* words = text(kCardText, 56, {size.width / 2, size.height * 0.45f}, {size.width - 60, 200}))
        card->addChild(words);
    scene->addChild(card, kLocalZ);
    lift(card, kGlobalZ);
    card->runAction(eng::Sequence::create({eng::DelayTime::create(kCardSeconds), eng::RemoveSelf::create()}));
}

bool ParentalGate::init(const std::string& url, Opener open) {
    if (!Animations::init()) return false;
    url_ = url;
    open_ = std::move(open);
    if (auto* dim = eng::LayerColor::create(kDim)) addChild(dim);
    if (eng::Sprite* panel = eng::Sprite::create(Names::kPanel)) {
        panel->setPosition(kCentre);
        addChild(panel);
    }
    prompt_ = text("", 32, {kCentre.x, kPromptY}, {500, 50});
    progress_ = text("", 36, {kCentre.x, kProgressY}, {300, 50});
    if (prompt_) addChild(prompt_);
    if (progress_) addChild(progress_);
    for (int d = 1; d <= 9; ++d) {
        eng::Sprite* key = eng::Sprite::create(Names::kKey);
        if (!key) continue;
        const int row = (d - 1) / 3, column = (d - 1) % 3;
        key->setName("key" + std::to_string(d));
        key->setPosition({kCentre.x + (column - 1) * kKeySpacing, kKeypadTop - row * kKeySpacing});
        const eng::Size size = key->getContentSize();
        if (eng::Label* digit = text(std::to_string(d), 46, {size.width / 2, size.height / 2}, size)) key->addChild(digit);
        addChild(key);
        keys_[static_cast<size_t>(d - 1)] = key;
    }
    cross_ = eng::Sprite::create(Names::kCross);
    if (cross_) {
        cross_->setName("cross");
        cross_->setPosition(kCrossAt);
        addChild(cross_);
    }
    newQuestion();

    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    touches_ = eng::EventListenerTouchOneByOne::create();
    touches_->retain();
    touches_->setSwallowTouches(true);
    touches_->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return touchBegan(t); };
    events->addEventListenerWithFixedPriority(touches_, kListenerPriority);
    keysListener_ = eng::EventListenerKeyboard::create();
    keysListener_->retain();
    // The back key is the gate's while it shows: the scene's own back (its exit dialog) waits.
    const auto back = [this](eng::KeyCode code, eng::Event* e, bool released) {
        if (code != eng::KeyCode::Back || done_) return;
        e->stopPropagation();
        if (released) finish(false);
    };
    keysListener_->onKeyPressed = [back](eng::KeyCode code, eng::Event* e) { back(code, e, false); };
    keysListener_->onKeyReleased = [back](eng::KeyCode code, eng::Event* e) { back(code, e, true); };
    events->addEventListenerWithFixedPriority(keysListener_, kListenerPriority);
    holdSceneTouch();
    return true;
}

ParentalGate::~ParentalGate() {
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    for (eng::EventListener* l : {static_cast<eng::EventListener*>(touches_), static_cast<eng::EventListener*>(keysListener_)}) {
        if (!l) continue;
        events->removeEventListener(l);
        l->release();
    }
}

void ParentalGate::newQuestion() {
    eng::Platform& platform = eng::Platform::get();
    for (int i = 0; i < kDigits; ++i) {
        int d = 0;
        do d = 1 + platform.randomInt() % 9;
        while (std::find(digits_.begin(), digits_.begin() + i, d) != digits_.begin() + i);
        digits_[static_cast<size_t>(i)] = d;
    }
    entered_ = 0;
    if (prompt_)
        prompt_->setString(std::string("Tap ") + kDigitWords[digits_[0]] + ", " + kDigitWords[digits_[1]] + ", " +
                           kDigitWords[digits_[2]]);
    if (progress_) progress_->setString("_  _  _");
}

void ParentalGate::pressed(int digit) {
    if (digit != digits_[static_cast<size_t>(entered_)]) {
        if (++wrongAnswers_ >= kTries) {
            pauseEnds = now() + kPauseSeconds;
            eng::Node* scene = getParent();
            finish(false);
            showPauseCard(scene);
        }
        else newQuestion();
        return;
    }
    ++entered_;
    std::string shown;
    for (int i = 0; i < kDigits; ++i)
        shown += (i ? "  " : "") + (i < entered_ ? std::to_string(digits_[static_cast<size_t>(i)]) : std::string("_"));
    if (progress_) progress_->setString(shown);
    if (entered_ == kDigits) finish(true);
}

bool ParentalGate::touchBegan(eng::Touch* touch) {
    if (done_) return false;
    const eng::Vec2 at = touch->getLocation();
    if (scenefile::hits(cross_, at)) {
        finish(false);
    } else {
        for (int d = 1; d <= 9; ++d)
            if (scenefile::hits(keyOf(d), at)) {
                pressed(d);
                break;
            }
    }
    return true;  // every touch is the gate's while it shows
}

void ParentalGate::finish(bool passed) {
    if (done_) return;
    done_ = true;
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->removeEventListener(touches_);
    events->removeEventListener(keysListener_);
    releaseSceneTouch();
    const std::string url = url_;
    const Opener open = std::move(open_);
    removeFromParent();  // may free this layer: nothing of it is used below
    if (passed && open) open(url);
}
