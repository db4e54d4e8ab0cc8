/*
 * Wraps a message name and optional parameters in one JSON object and hands its text to the
 * installed host channel, with empty text as the signal that there is nothing to send.
 */
#include "game/bridge/SendMessageWithParams.h"

#include <jansson.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/bridge/HostChannel.h"
#include "game/bridge/MessageNames.h"
#include "game/bridge/NDKHelper.h"

std::string FormatHostMessage(const std::string& name, const eng::Dictionary* params) {
    if (name.empty()) return "";
    json_t* nameValue = json_stringn(name.data(), name.size());
    if (!nameValue) {
        eng::log(eng::LogLevel::Error, "host message: name is not UTF-8, nothing sent");
        return "";
    }
    json_t* envelope = json_object();
    // The envelope takes over the reference to each value set on it, so the single json_decref
    // below frees the whole tree.
    json_object_set_new(envelope, message::kNameKey, nameValue);
    if (params) json_object_set_new(envelope, message::kParamsKey, NDKHelper::GetJsonFromObject(params));

    std::string text;
    // json_dumps gives null on failure, which leaves the text empty; otherwise the buffer is ours
    // to free.
    if (char* dumped = json_dumps(envelope, JSON_COMPACT | JSON_ENSURE_ASCII)) {
        text = dumped;
        std::free(dumped);
    }
    json_decref(envelope);
    return text;
}

void SendMessageWithParams(const std::string& name, const eng::Dictionary* params) {
    const std::string text = FormatHostMessage(name, params);
    if (text.empty()) return;
    // Holding a shared_ptr keeps the channel alive until deliver returns, even if another is
    // installed meanwhile.
    std::shared_ptr<HostChannel> channel = HostChannel::current();
    if (!channel) {
        eng::log(eng::LogLevel::Debug, "host message %s dropped: no host channel", name.c_str());
        return;
    }
    channel->deliver(text);
}
