// Live device objects by handle, so that a stale or made-up handle is
// refused instead of followed.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

namespace pel {

template <typename T>
class HandleTable {
public:
    void* Add(std::shared_ptr<T> object) {
        void* h = object.get();
        std::lock_guard<std::mutex> lock(mutex_);
        objects_[h] = std::move(object);
        return h;
    }
    std::shared_ptr<T> Find(const void* h) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(const_cast<void*>(h));
        return it == objects_.end() ? nullptr : it->second;
    }
    void Remove(const void* h) {
        std::shared_ptr<T> keep;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(const_cast<void*>(h));
        if (it != objects_.end()) {
            keep = std::move(it->second);
            objects_.erase(it);
        }
    }
private:
    mutable std::mutex mutex_;
    std::unordered_map<void*, std::shared_ptr<T>> objects_;
};

}  // namespace pel
