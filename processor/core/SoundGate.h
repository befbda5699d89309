#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// Keeps the audio thread away from the live sound while another thread rewrites all of it
// at once (a state restore), without the audio thread ever waiting: a block that finds the
// gate closed touches nothing and plays silence.
//
// The writer closes the gate and then waits until a block already in flight has left; from
// then on until it opens the gate no block reads the sound. The two flags are stored and
// loaded in sequentially consistent order, so a block and a writer that arrive together
// cannot both miss the other: either the block sees the gate closed, or the writer sees
// the block inside and waits for it.
class SoundGate
{
public:
    // Audio thread, at the start of a block: true when the block may use the sound, and it
    // must then call leave() at its end. False when the gate is closed.
    bool enter() noexcept
    {
        inside.store (true, std::memory_order_seq_cst);
        if (closed.load (std::memory_order_seq_cst))
        {
            inside.store (false, std::memory_order_release);
            return false;
        }
        return true;
    }

    // Audio thread, at the end of a block that entered.
    void leave() noexcept { inside.store (false, std::memory_order_release); }

    // Writer thread (one at a time, never the audio thread inside a block): closes the gate
    // and waits for a block in flight to leave. A block never takes longer than its own
    // duration, so the wait is short; should a host's audio thread hang inside a block, the
    // writer goes ahead after `bound` rather than hang its own thread too. True when no
    // block is inside.
    bool close (std::chrono::milliseconds bound = std::chrono::milliseconds (1000))
    {
        closed.store (true, std::memory_order_seq_cst);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (inside.load (std::memory_order_seq_cst))
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        return true;
    }

    // Writer thread: what it wrote is seen by every block that enters after this.
    void open() noexcept { closed.store (false, std::memory_order_seq_cst); }

    bool isClosed() const noexcept { return closed.load (std::memory_order_relaxed); }

private:
    std::atomic<bool> inside { false };
    std::atomic<bool> closed { false };
};
