#include "engine/render/TextureStream.h"

namespace eng {

TextureStream::TextureStream() : thread_([this] { run(); }) {}

TextureStream::~TextureStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TextureStream::add(Texture2D* texture) {
    if (!texture || texture->getPath().empty() || held_.count(texture)) return;
    held_.emplace(texture, RefPtr<Texture2D>(texture));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.emplace_back(texture, texture->getPath());
    }
    changed_.notify_all();
}

Texture2D* TextureStream::next(Clock::time_point deadline) {
    Decoded got;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_until(lock, deadline, [&] { return haveReady_ || (queue_.empty() && !busy_); });
        if (!haveReady_) return nullptr;
        got = std::move(ready_);
        ready_ = {};
        haveReady_ = false;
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

bool TextureStream::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.empty() && !busy_ && !haveReady_;
}

size_t TextureStream::pending() const { return held_.size(); }

void TextureStream::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // At most one decoded image waits for its upload.
        changed_.wait(lock, [&] { return stop_ || (!queue_.empty() && !haveReady_); });
        if (stop_) return;
        auto [texture, path] = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        Decoded d;
        d.texture = texture;
        d.ok = decodePng(path, d.width, d.height, d.rgba);
        lock.lock();
        busy_ = false;
        ready_ = std::move(d);
        haveReady_ = true;
        changed_.notify_all();
    }
}

}  // namespace eng
