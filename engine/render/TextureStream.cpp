#include "engine/render/TextureStream.h"

#include <algorithm>

#include "engine/base/FreedMemory.h"
#include "engine/base/Threads.h"

namespace eng {

// A build without threads decodes each image in place, when next() hands it out.
TextureStream::TextureStream() {
    if (kThreadsAvailable) thread_ = std::thread([this] { run(); });
}

TextureStream::~TextureStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TextureStream::add(Texture2D* texture) {
    if (!texture || texture->getPath().empty() || held_.count(texture)) return;
    held_.emplace(texture, RefPtr<Texture2D>(texture));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Largest first: what is in flight beside the images already uploaded (the one
        // uploading, the one decoding) is smallest at the end, when nearly all are in. The front
        // keeps its place once memory is reserved for it.
        const size_t bytes = texture->getDecodedBytes();
        auto at = std::find_if(queue_.begin() + (haveReserved_ ? 1 : 0), queue_.end(),
                               [&](const Job& j) { return j.bytes < bytes; });
        queue_.insert(at, {texture, texture->getPath(), bytes});
        if (kThreadsAvailable) reserveNextLocked();
    }
    changed_.notify_all();
}

void TextureStream::reserveNextLocked() {
    if (haveReserved_ || busy_ || haveReady_ || queue_.empty()) return;
    const SeparateLargeBlocks separate;  // freed after its upload, gone at once
    reserved_.reserve(queue_.front().bytes);
    haveReserved_ = true;
}

Texture2D* TextureStream::next(Clock::time_point deadline) {
    Decoded got;
    if (!kThreadsAvailable) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return nullptr;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        got.texture = job.texture;
        got.ok = decodePng(job.path, got.width, got.height, got.rgba);
    } else {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_until(lock, deadline, [&] { return haveReady_ || (queue_.empty() && !busy_); });
        if (!haveReady_) return nullptr;
        got = std::move(ready_);
        ready_ = {};
        haveReady_ = false;
        reserveNextLocked();
    }
    changed_.notify_all();  // the thread may decode the next one
    auto it = held_.find(got.texture);
    if (it == held_.end()) return nullptr;
    RefPtr<Texture2D> texture = std::move(it->second);
    held_.erase(it);
    if (got.ok) texture->setDecodedPixels(got.width, got.height, std::move(got.rgba));
    // Autoreleased, so the caller can upload it this frame even if nothing else holds it.
    texture->retain();
    texture->autorelease();
    return texture.get();
}

size_t TextureStream::readyBytes(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!kThreadsAvailable) return queue_.empty() ? 0 : std::max<size_t>(queue_.front().bytes, 1);
    changed_.wait_until(lock, deadline, [&] { return haveReady_ || (queue_.empty() && !busy_); });
    if (!haveReady_) return 0;
    // An image that failed to decode still counts, so it is taken and reported.
    return std::max<size_t>(static_cast<size_t>(ready_.width) * ready_.height * 4, 1);
}

bool TextureStream::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && !busy_ && !haveReady_;
}

size_t TextureStream::pending() const { return held_.size(); }

size_t TextureStream::pendingBytes() const {
    size_t bytes = 0;
    for (const auto& entry : held_) bytes += entry.first->getDecodedBytes();
    return bytes;
}

void TextureStream::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // At most one decoded image waits for its upload.
        changed_.wait(lock, [&] { return stop_ || (haveReserved_ && !haveReady_); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        Decoded d;
        d.texture = job.texture;
        d.rgba = std::move(reserved_);
        reserved_ = {};
        haveReserved_ = false;
        busy_ = true;
        lock.unlock();
        d.ok = decodePng(job.path, d.width, d.height, d.rgba);
        lock.lock();
        busy_ = false;
        ready_ = std::move(d);
        haveReady_ = true;
        changed_.notify_all();
    }
}

}  // namespace eng
