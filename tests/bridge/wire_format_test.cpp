// What the host receives for a message, byte for byte, and the reverse conversion of JSON
// values into engine values.
#include <jansson.h>

#include <functional>

#include "BridgeTest.h"
#include "engine/base/Value.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/NDKHelper.h"
#include "game/bridge/SendMessageWithParams.h"

namespace {

using salon_test::BridgeTest;

// Builds a dictionary from key and value pairs; note that setObject takes the value first. The
// expected texts list members in the order given here.
eng::Dictionary* dict(std::initializer_list<std::pair<const char*, eng::Ref*>> entries) {
    eng::Dictionary* d = eng::Dictionary::create();
    for (const auto& [key, value] : entries) d->setObject(value, key);
    return d;
}
eng::String* str(const char* text) { return eng::String::create(text); }

// The parameters are a function, so each case builds its engine objects only when it runs, not
// when the table is set up.
struct WireCase {
    const char* what;
    const char* name;
    std::function<eng::Dictionary*()> params;
    const char* expected;
};

class WireFormat : public BridgeTest {};

// Only strings, arrays and dictionaries reach the host; other values are dropped at every depth.
// Text outside ASCII is sent as UTF-16 escapes: the bytes F0 9F 98 80 are U+1F600, which becomes
// the pair D83D DE00. Null parameters leave the params key out, while an empty dictionary sends
// {}.
TEST_F(WireFormat, EachMessageReachesTheHostAsExactJson) {
    const WireCase cases[] = {
        {"no parameters: no params key", "showAd", [] { return nullptr; }, R"({"calling_method_name":"showAd"})"},
        {"one string parameter", "loadAdMobInterstitial",
         [] { return dict({{message::kBundleId, str(message::kLoadADMob)}}); },
         R"({"calling_method_name":"loadAdMobInterstitial","calling_method_params":{"bundleid":"loadADMob"}})"},
        {"empty dictionary", "hideAd", [] { return dict({}); },
         R"({"calling_method_name":"hideAd","calling_method_params":{}})"},
        {"integer, real and bool members left out", "x",
         [] {
             return dict({{"a", str("1")}, {"n", eng::Integer::create(5)}, {"d", eng::Double::create(0.5)},
                          {"b", eng::Bool::create(true)}, {"z", str("2")}});
         },
         R"({"calling_method_name":"x","calling_method_params":{"a":"1","z":"2"}})"},
        {"arrays and nested dictionaries, non-strings dropped inside", "x",
         [] {
             eng::Array* list = eng::Array::create();
             list->addObject(str("a"));
             list->addObject(eng::Integer::create(1));
             list->addObject(dict({{"k", str("v")}}));
             return dict({{"list", list}});
         },
         R"({"calling_method_name":"x","calling_method_params":{"list":["a",{"k":"v"}]}})"},
        {"non-ASCII escaped, a surrogate pair beyond the BMP", "x",
         [] { return dict({{"t", str("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")}}); },  // é € 😀
         R"({"calling_method_name":"x","calling_method_params":{"t":"\u00E9\u20AC\uD83D\uDE00"}})"},
        {"quotes, backslash and control characters escaped", "x",
         [] { return dict({{"t", str("a\"b\\c\n\x01")}}); },
         R"({"calling_method_name":"x","calling_method_params":{"t":"a\"b\\c\n\u0001"}})"},
        {"a string that is not UTF-8 is left out", "x",
         [] { return dict({{"bad", str("\xFF\xFE")}, {"ok", str("y")}}); },
         R"({"calling_method_name":"x","calling_method_params":{"ok":"y"}})"},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's message, so the size check counts this one alone.
        sent.clear();
        SendMessageWithParams(c.name, c.params());
        // Must stop the test when nothing was sent, because sent[0] is read next.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.expected);
    }
}

// The byte C3 opens a two-byte UTF-8 sequence that never ends, so the name is invalid and the good
// parameters don't save the message.
TEST_F(WireFormat, NothingIsSentForAnEmptyOrInvalidName) {
    SendMessageWithParams("", nullptr);
    SendMessageWithParams("\xC3", dict({{"a", str("b")}}));
    EXPECT_TRUE(sent.empty());
}

// Takes out the channel the fixture installed; sending must then do nothing rather than fail.
TEST_F(WireFormat, WithoutAChannelTheMessageIsDropped) {
    HostChannel::install(nullptr);
    SendMessageWithParams(message::kShowAd, nullptr);
    EXPECT_TRUE(sent.empty());
}

// Converts JSON to engine values and back, so the result shows what the first step kept. Integers
// and reals become text, with 0.1234567 rounded to 0.123457, and true and false become "1" and
// "0". The same holds inside arrays.
TEST(JsonToEngineValues, ScalarsBecomeTheirTextAndNullIsLeftOut) {
    json_error_t error;
    json_t* parsed = json_loads(R"({"s":"x","i":-12,"r":0.1234567,"t":true,"f":false,"n":null,)"
                                R"("a":["y",7],"o":{"k":"v"}})",
                                0, &error);
    ASSERT_NE(parsed, nullptr) << error.text;
    eng::Ref* value = NDKHelper::GetObjectFromJson(parsed);
    // The parsed tree is released before the engine value is used, so the value must hold copies
    // and not point into it.
    json_decref(parsed);

    // Back to JSON: every scalar is now a string, the null member is gone.
    json_t* back = NDKHelper::GetJsonFromObject(value);
    // json_dumps returns memory the caller must free. The compact flag leaves out spaces, which
    // the exact comparison relies on.
    char* text = json_dumps(back, JSON_COMPACT | JSON_ENSURE_ASCII);
    EXPECT_STREQ(text, R"({"s":"x","i":"-12","r":"0.123457","t":"1","f":"0","a":["y","7"],"o":{"k":"v"}})");
    free(text);
    json_decref(back);
    EXPECT_EQ(NDKHelper::GetObjectFromJson(nullptr), nullptr);
    // Empties the pool of the engine objects made above; value must not be used after this.
    eng::AutoreleasePool::current().drain();
}

}  // namespace
