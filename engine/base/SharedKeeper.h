#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

// Holds a reference to every shared object the audio thread may take a reference to (the
// FMX programs of the live sound and of the slots, the objects a SharedHandover retired),
// so that the audio thread never drops the last one: when a voice lets go of a program, or
// the audio side replaces its pointer, someone else still holds it. The writer thread frees
// an object once only the keeper holds it; nothing can take a new reference to it then, so
// a count of one is final.
//
// Writer threads only, one at a time (the caller serialises them).
template <typename T>
class SharedKeeper
{
public:
    void keep (const std::shared_ptr<T>& object)
    {
        if (object == nullptr)
            return;
        for (const auto& kept : objects)
            if (kept == object)
                return;
        objects.push_back (object);
    }

    // Frees what only the keeper still holds.
    void collect()
    {
        std::size_t n = 0;
        for (auto& object : objects)
        {
            if (object.use_count() > 1)
                objects[n++] = std::move (object);
            else
                // The last other holder's release happens before the object is freed here.
                std::atomic_thread_fence (std::memory_order_acquire);
        }
        objects.resize (n);
    }

    std::size_t size() const noexcept { return objects.size(); }

private:
    std::vector<std::shared_ptr<T>> objects;
};
