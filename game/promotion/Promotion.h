#pragma once
// The hook where a producer of the promotion feed would fetch it: one per run, created by the
// first exit dialog. It does no work: no producer is part of the game.
#include <memory>

class Promotion {
public:
    /// The run's one instance, created on first use.
    static Promotion* instance();
    /// Fetch the feed's texts and images into the settings (nothing, as the game stands).
    void callForLinks() {}

    static std::unique_ptr<Promotion> s_instance;
};
