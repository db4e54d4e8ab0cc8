#pragma once
// Textures decoded behind the frames: a scene brought in by a fade has its images decoded on
// one background thread while the fade's first half still draws the scene going out, and the
// frames upload them a few at a time (see Director). The pixels decoded ahead of their uploads
// stay within one screen's worth (one large image, or several small ones), so a scene's pixels
// never pile up in memory ahead of SDL's copy; small ones still decode while a frame draws.
//
// The thread touches no texture: it reads the file and hands back the pixels, which the main
// thread gives to the texture (Texture2D::setDecodedPixels) just before uploading it.
//
// The memory each image is decoded into is set aside by the main thread (untouched until the
// thread writes it; a large one straight from the system, see SeparateLargeBlocks), so the
// upload that frees it hands it back. Pixels allocated on the thread would stay in an
// allocator arena of the thread's own: megabytes kept resident that nothing else reuses.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class TextureStream {
public:
    using Clock = std::chrono::steady_clock;

    /// Pixels decoded ahead of their uploads are kept within this many bytes (one image
    /// larger than that alone): one full-screen image of the game's 640 x 960.
    static constexpr size_t kDefaultAheadBytes = size_t{640} * 960 * 4;

    explicit TextureStream(size_t aheadBytes = kDefaultAheadBytes);
    /// Stops the thread; what was not handed out is dropped (the textures decode when drawn).
    ~TextureStream();
    TextureStream(const TextureStream&) = delete;
    TextureStream& operator=(const TextureStream&) = delete;

    /// Queue `texture` (a file texture not yet decoded; kept alive until handed out); the
    /// largest queued is decoded first.
    void add(Texture2D* texture);
    /// The next texture whose pixels are ready (given to it now), waiting for it until
    /// `deadline` at most; null when none was ready in time or nothing is left.
    Texture2D* next(Clock::time_point deadline);
    /// The decoded size in bytes of what next() would give now, waiting for it until
    /// `deadline` at most; 0 when none was ready in time or nothing is left. It stays here
    /// (the thread decodes no further meanwhile), so a caller can leave it for a later frame.
    size_t readyBytes(Clock::time_point deadline);
    /// Nothing queued, decoding or waiting to be handed out.
    bool empty() const;
    /// Textures queued or decoding and not yet handed out.
    size_t pending() const;
    /// Bytes of pixels decoded and waiting to be handed out.
    size_t decodedBytes() const;
    /// Their decoded size in bytes (from the files' headers).
    size_t pendingBytes() const { return pendingBytes_; }

private:
    struct Decoded {
        Texture2D* texture = nullptr;
        size_t bytes = 0;  // as the job had it, from the file's header
        bool ok = false;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    struct Job {
        Texture2D* texture = nullptr;
        std::string path;
        size_t bytes = 0;  // decoded size, from the file's header
    };
    void run();
    /// Main thread, lock held: reserve the memory the next images are decoded into, as far as
    /// what is ahead of the uploads allows.
    void reserveAheadLocked();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    const size_t aheadLimit_;
    std::deque<Job> queue_;                       // guarded by mutex_: not started
    std::deque<std::vector<uint8_t>> reserved_;   // guarded: memory for queue_'s first ones
    bool busy_ = false;                           // guarded: the thread is decoding
    std::deque<Decoded> ready_;                   // guarded: decoded, in order
    size_t aheadBytes_ = 0;                       // guarded: reserved, decoding and ready
    bool stop_ = false;                           // guarded
    // Main thread only: keeps each queued texture alive until it is handed out.
    std::unordered_map<Texture2D*, RefPtr<Texture2D>> held_;
    size_t pendingBytes_ = 0;  // main thread only: the held textures' decoded bytes
    std::thread thread_;
};

}  // namespace eng
