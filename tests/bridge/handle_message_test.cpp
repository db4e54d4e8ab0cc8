// Incoming host messages: what "returnFromBanner" stores, what is ignored, and the log lines.
#include <jansson.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "BridgeTest.h"
#include "engine/scene/Node.h"
#include "game/bridge/NDKHelper.h"
#include "game/frame/SettingsKeys.h"

namespace {

// A stand-out value that no case below stores, so reading it back proves that a message wrote
// nothing.
constexpr int kUntouched = 12345;

// Each test starts with adData at kUntouched, scaleY false and an empty log. A handled banner
// message changes all three, so every kind of effect can be seen, and so can its absence.
class IncomingMessage : public salon_test::BridgeTest {
protected:
    // The base SetUp must run first because it opens the fresh settings file these writes go to.
    // The log is cleared last, so lines logged during setup can't be taken for the handler's.
    void SetUp() override {
        BridgeTest::SetUp();
        settings::set(settings::adData, kUntouched);
        settings::set(settings::scaleY, false);
        logs.clear();
    }
    // Compares whole lines, so a line that merely contains the text doesn't count.
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
};

// The height is pasted in as raw JSON, so the caller chooses its type: "150" with its own quotes
// makes a string, bare 150 makes a number.
std::string banner(const std::string& height) {
    return R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":)" + height + "}}";
}

// An empty height differs from a height of 0: "abc" stores 0, while a numeric 150 stores nothing.
struct IncomingCase {
    std::string text;
    std::optional<int> height;  ///< the stored height, or nothing when the message changes nothing
    bool inHelper;              ///< "in helper" is logged
};

// Leading white space and a sign are accepted and reading stops at the first non-digit, so "
// 42px" gives 42. A value out of range sticks at the nearest limit: 2147483648, one past INT_MAX,
// is stored as INT_MAX. "in helper" depends only on the name being a string, so an unknown name
// logs it too.
TEST_F(IncomingMessage, BannerHeightIsReadLikeAtoiAndSaturates) {
    const IncomingCase cases[] = {
        {banner(R"("150")"), 150, true},
        {banner(R"("abc")"), 0, true},
        {banner(R"("  42px")"), 42, true},
        {banner(R"("\t+8")"), 8, true},
        {banner(R"("-7")"), -7, true},
        {banner(R"("")"), 0, true},
        {banner(R"("2147483647")"), INT_MAX, true},
        {banner(R"("2147483648")"), INT_MAX, true},
        {banner(R"("99999999999999999999999")"), INT_MAX, true},
        {banner(R"("-2147483648")"), INT_MIN, true},
        {banner(R"("-99999999999999999999999")"), INT_MIN, true},
        // Ignored: the value is not a string, "bundleid" is missing, there are no parameters.
        {banner("150"), std::nullopt, true},
        {R"({"calling_method_name":"returnFromBanner","calling_method_params":{"height":"150"}})", std::nullopt, true},
        {R"({"calling_method_name":"returnFromBanner","calling_method_params":"150"})", std::nullopt, true},
        {R"({"calling_method_name":"returnFromBanner"})", std::nullopt, true},
        // Not a message the game acts on: a non-string or missing name, another name.
        {R"({"calling_method_name":5,"calling_method_params":{"bundleid":"150"}})", std::nullopt, false},
        {R"({"calling_method_params":{"bundleid":"150"}})", std::nullopt, false},
        {R"(["returnFromBanner"])", std::nullopt, false},
        {R"({"calling_method_name":"onCloseReturn"})", std::nullopt, true},
        {R"({"calling_method_name":"ReturnFromBanner","calling_method_params":{"bundleid":"150"}})", std::nullopt, true},
    };
    for (const IncomingCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, or a height stored by an earlier one would hide that this one
        // stored nothing.
        settings::set(settings::adData, kUntouched);
        settings::set(settings::scaleY, false);
        logs.clear();
        NDKHelper::HandleIncomingText(c.text);
        EXPECT_EQ(settings::get(settings::adData), c.height.value_or(kUntouched));
        // scaleY turns true exactly when a height is stored, even a height of 0.
        EXPECT_EQ(settings::get(settings::scaleY), c.height.has_value());
        EXPECT_EQ(logged("in helper"), c.inHelper);
        EXPECT_EQ(logged("breaked here"), c.height.has_value());
    }
}

// The scale is 1 - banner height / device height: 150 / 960 = 0.15625, which leaves 0.843750.
// Comparing the whole list also fixes the order of the lines and rules out extra ones.
TEST_F(IncomingMessage, BannerLogLinesShowTheScaleWithoutRescalingAnything) {
    NDKHelper::HandleIncomingText(banner(R"("150")"));
    const std::vector<std::string> expected = {"in helper", "ad size form java 150.000000",
                                               "device scene height 960", "scale of scene 0.843750",
                                               "breaked here"};
    EXPECT_EQ(logs, expected);
}

TEST_F(IncomingMessage, BannerLogOnADeviceOfHeightZeroDoesNotDivideByZero) {
    // Less than a pixel truncates to a height of 0 (the view refuses a frame of exactly 0).
    eng::Director::getInstance()->getOpenGLView()->setFrameSize({640, 0.5f});
    NDKHelper::HandleIncomingText(banner(R"("150")"));
    EXPECT_TRUE(logged("device scene height 0"));
    EXPECT_TRUE(logged("scale of scene 1.000000"));

    // Second case: no view at all. The scale is again logged as 1 and the height is still stored.
    eng::Director::getInstance()->setOpenGLView(nullptr);
    // The first message logged the same scale line, so without this the check below would pass on
    // the old one.
    logs.clear();
    NDKHelper::HandleIncomingText(banner(R"("90")"));
    EXPECT_TRUE(logged("scale of scene 1.000000"));
    EXPECT_EQ(settings::get(settings::adData), 90);
}

// With a frame 1920 high, 100 / 1920 = 0.052083, so the scale is 0.947917. Against the 960 of the
// fixture's view it would be 0.895833.
TEST_F(IncomingMessage, BannerLogUsesTheDevicePixelHeight) {
    eng::Director::getInstance()->getOpenGLView()->setFrameSize({1080, 1920});
    NDKHelper::HandleIncomingText(banner(R"("100")"));
    EXPECT_TRUE(logged("device scene height 1920"));
    EXPECT_TRUE(logged("scale of scene 0.947917"));
}

TEST_F(IncomingMessage, TextThatIsNotJsonIsReportedOnStderrAndChangesNothing) {
    static constexpr char kWithNul[] = "{\"calling_method_name\":\"returnFromBanner\"\0}";
    // The explicit length keeps the NUL inside the text; building from the pointer alone would
    // stop there. The 1 taken off is the literal's own terminator.
    const std::string withNul(kWithNul, sizeof kWithNul - 1);
    const std::pair<std::string, std::string> cases[] = {
        {R"({"calling_method_name":)", "error: on line 1: "},
        {"{\n\"calling_method_name\": returnFromBanner}", "error: on line 2: "},
        {"", "error: on line 1: "},
        {withNul, "error: on line 1: "},
    };
    for (const auto& [text, prefix] : cases) {
        SCOPED_TRACE(text);
        testing::internal::CaptureStderr();
        NDKHelper::HandleIncomingText(text);
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_EQ(err.back(), '\n');
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    }
    // Checked once after the loop, since none of the four texts may have stored or logged
    // anything.
    EXPECT_EQ(settings::get(settings::adData), kUntouched);
    EXPECT_FALSE(logged("in helper"));
}

TEST_F(IncomingMessage, TheParsersComplaintShowsTheBytesItQuotesEscaped) {
    // The parser quotes the bytes it stopped at: a line break, a terminal's escape code and a
    // byte of no encoding must not reach stderr as they came.
    const std::string text = "{\"calling_method_name\": \x1b[2J\n[error] forged\xff}";
    testing::internal::CaptureStderr();
    NDKHelper::HandleIncomingText(text);
    const std::string err = testing::internal::GetCapturedStderr();
    // Stops the test here if nothing was reported, because the byte checks below would then prove
    // nothing.
    ASSERT_EQ(err.rfind("error: on line 1: ", 0), 0u) << err;
    // The escape byte must appear as the four visible characters \x1b.
    EXPECT_NE(err.find("\\x1b"), std::string::npos) << err;
    // Each byte but the last must be printable ASCII; the last is left out because it is the line
    // break that ends the report. A raw 0xff fails whether char is signed (-1) or unsigned (255).
    for (size_t i = 0; i + 1 < err.size(); ++i)
        EXPECT_TRUE(err[i] >= 0x20 && err[i] < 0x7f) << "byte " << i << " of " << err;
}

// The log holds "in helper" just once, so the null name logged nothing and the real name with null
// parameters got no further than that line.
TEST_F(IncomingMessage, HandleMessageTakesNullValues) {
    NDKHelper::HandleMessage(nullptr, nullptr);
    json_t* name = json_string("returnFromBanner");
    NDKHelper::HandleMessage(name, nullptr);
    json_decref(name);
    EXPECT_EQ(settings::get(settings::adData), kUntouched);
    EXPECT_EQ(logs, std::vector<std::string>{"in helper"});
}

// Counts its calls, so a callback that ran even once would show.
class Listener : public eng::Node {
public:
    static Listener* create() { return eng::createObject<Listener>(); }
    void onMessage(eng::Node*, void*) { ++calls; }
    int calls = 0;
};

TEST_F(IncomingMessage, RegisteredCallbacksAreNotCalled) {
    // A registry entry doesn't own its target, so this reference keeps the listener alive until
    // its count is read.
    eng::RefPtr<Listener> listener(Listener::create());
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    NDKHelper::AddSelector("AdSelectors", "onCloseReturn", ndkSelector(&Listener::onMessage), listener.get());
    NDKHelper::RemoveSelectorsInGroup("bannerSel");
    NDKHelper::AddSelector("bannerSel", "returnFromBanner", ndkSelector(&Listener::onMessage), listener.get());

    NDKHelper::HandleIncomingText(R"({"calling_method_name":"onCloseReturn","calling_method_params":{}})");
    NDKHelper::HandleIncomingText(banner(R"("50")"));
    // Runs two frames so that a call put off to a later frame would be counted too.
    frames(2);
    EXPECT_EQ(listener->calls, 0);
    // The banner message itself was handled, so the zero count doesn't come from a message that
    // was ignored.
    EXPECT_EQ(settings::get(settings::adData), 50);
    // The registry is reached through static functions and outlives the test, so its entries are
    // taken out again.
    NDKHelper::RemoveSelectorsInGroup("AdSelectors");
    NDKHelper::RemoveSelectorsInGroup("bannerSel");
}

}  // namespace
