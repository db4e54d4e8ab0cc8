#include "game/promotion/FeedProbe.h"

#include "engine/net/HttpClient.h"
#include "game/frame/SettingsKeys.h"

namespace promotion {

void sendFeedProbe(eng::Node* sender, std::function<void(bool success)> onReply) {
    eng::HttpRequest request;
    request.url = settings::get(settings::feedEndpoint);
    request.connectTimeoutMs = kProbeConnectTimeoutMs;
    request.timeoutMs = kProbeTotalTimeoutMs;
    eng::WeakHandle<eng::Node> owner(sender);
    eng::HttpClient::getInstance()->send(request, [owner, onReply](const eng::HttpResponse& response) {
        if (!owner.get() || !onReply) return;
        // A reply cut short (a body beyond the bound) is no reply.
        onReply(response.statusCode == 200 && response.succeeded);
    });
}

}  // namespace promotion
