#pragma once
// The feed probe: a GET of the feed endpoint (a setting, empty by default) whose success —
// a reply with status 200 — lets the panel and the exit dialog use the stored promotion texts.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace promotion {

/// Seconds to connect, and for the whole probe: a server that accepts and never answers
/// cannot keep a dialog waiting.
inline constexpr long kProbeConnectTimeoutMs = 4000;
inline constexpr long kProbeTotalTimeoutMs = 10000;

/// Send the probe; `onReply(success)` runs on the main thread, and only while `sender` lives
/// (a reply that arrives after its dialog left the scene is dropped).
void sendFeedProbe(eng::Node* sender, std::function<void(bool success)> onReply);

}  // namespace promotion
