#include "engine/render/TextureStream.h"

#include <algorithm>

#include "engine/base/FreedMemory.h"
#include "engine/base/Threads.h"

namespace eng {

// A build without threads decodes each image in place, when next() hands it out.
TextureStream::TextureStream(size_t aheadBytes) : aheadLimit_(aheadBytes) {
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
    pendingBytes_ += texture->getDecodedBytes();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Largest first: what is in flight beside the images already uploaded (the one
        // uploading, those decoded) is smallest at the end, when nearly all are in. Those with
        // memory reserved keep their place. Only the first starts at once; the rest are reserved
        // as images are handed out, so all those queued together are sorted first.
        const size_t bytes = texture->getDecodedBytes();
        auto at = std::find_if(queue_.begin() + static_cast<std::ptrdiff_t>(reserved_.size()), queue_.end(),
                               [&](const Job& j) { return j.bytes < bytes; });
        queue_.insert(at, {texture, texture->getPath(), bytes});
        if (kThreadsAvailable && aheadBytes_ == 0) reserveAheadLocked();
    }
    changed_.notify_all();
}

void TextureStream::reserveAheadLocked() {
    const SeparateLargeBlocks separate;  // freed after its upload, gone at once
    while (reserved_.size() < queue_.size()) {
        const size_t bytes = queue_[reserved_.size()].bytes;
        if (aheadBytes_ > 0 && aheadBytes_ + bytes > aheadLimit_) return;  // one larger goes alone
        reserved_.emplace_back().reserve(bytes);
        aheadBytes_ += bytes;
    }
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
        changed_.wait_until(lock, deadline, [&] { return !ready_.empty() || (queue_.empty() && !busy_); });
        if (ready_.empty()) return nullptr;
        got = std::move(ready_.front());
        ready_.pop_front();
        aheadBytes_ -= std::min(aheadBytes_, got.bytes);
        reserveAheadLocked();
    }
    changed_.notify_all();  // the thread may decode the next one
    auto it = held_.find(got.texture);
    if (it == held_.end()) return nullptr;
    RefPtr<Texture2D> texture = std::move(it->second);
    held_.erase(it);
    pendingBytes_ -= std::min(pendingBytes_, texture->getDecodedBytes());
    if (got.ok) texture->setDecodedPixels(got.width, got.height, std::move(got.rgba));
    // Autoreleased, so the caller can upload it this frame even if nothing else holds it.
    texture->retain();
    texture->autorelease();
    return texture.get();
}

size_t TextureStream::readyBytes(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!kThreadsAvailable) return queue_.empty() ? 0 : std::max<size_t>(queue_.front().bytes, 1);
    changed_.wait_until(lock, deadline, [&] { return !ready_.empty() || (queue_.empty() && !busy_); });
    if (ready_.empty()) return 0;
    // An image that failed to decode still counts, so it is taken and reported.
    const Decoded& d = ready_.front();
    return std::max<size_t>(static_cast<size_t>(d.width) * d.height * 4, 1);
}

bool TextureStream::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && !busy_ && ready_.empty();
}

size_t TextureStream::decodedBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    for (const Decoded& d : ready_) bytes += d.rgba.size();
    return bytes;
}

size_t TextureStream::pending() const { return held_.size(); }

void TextureStream::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Only into memory the main thread reserved, which keeps what waits for its upload
        // within bounds.
        changed_.wait(lock, [&] { return stop_ || !reserved_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        Decoded d;
        d.texture = job.texture;
        d.bytes = job.bytes;
        d.rgba = std::move(reserved_.front());
        reserved_.pop_front();
        busy_ = true;
        lock.unlock();
        d.ok = decodePng(job.path, d.width, d.height, d.rgba);
        lock.lock();
        busy_ = false;
        ready_.push_back(std::move(d));
        changed_.notify_all();
    }
}

}  // namespace eng
