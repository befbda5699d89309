#pragma once

#include "MtsEspClient.h"

#include <array>

// A stand-in MTS-ESP master for tests: answers configured frequencies (per note, for every
// channel or one channel; any value, 0 and NaN included) and filters, and counts the
// frequency queries. Configure it before any note asks.
class FakeMtsEspClient final : public MtsEspClient
{
public:
    bool master = true;

    bool hasMaster() const noexcept override { return master; }

    bool shouldFilterNote (int note, int channel) const noexcept override
    {
        return valid (note, channel) && filtered[static_cast<size_t> (channel)][static_cast<size_t> (note)];
    }

    double noteToFrequency (int note, int channel) const noexcept override
    {
        ++queries;
        if (! valid (note, channel))
            return 0.0;
        const auto c = static_cast<size_t> (channel), n = static_cast<size_t> (note);
        return configured[c][n] ? frequency[c][n] : MtsEspClient::noteToFrequency (note, channel);
    }

    // channel -1 sets every channel.
    void setFrequency (int note, double hz, int channel = -1) noexcept
    {
        for (int c = 0; c < 16; ++c)
            if (channel < 0 || channel == c)
            {
                frequency[static_cast<size_t> (c)][static_cast<size_t> (note)] = hz;
                configured[static_cast<size_t> (c)][static_cast<size_t> (note)] = true;
            }
    }

    void setFiltered (int note, bool on, int channel = -1) noexcept
    {
        for (int c = 0; c < 16; ++c)
            if (channel < 0 || channel == c)
                filtered[static_cast<size_t> (c)][static_cast<size_t> (note)] = on;
    }

    int queryCount() const noexcept { return queries; }
    int lastNote() const noexcept { return lastAskedNote; }

private:
    bool valid (int note, int channel) const noexcept
    {
        lastAskedNote = note;
        return note >= 0 && note < 128 && channel >= 0 && channel < 16;
    }

    std::array<std::array<double, 128>, 16> frequency {};
    std::array<std::array<bool, 128>, 16> configured {};  // unset notes answer equal temperament
    std::array<std::array<bool, 128>, 16> filtered {};
    mutable int queries = 0;
    mutable int lastAskedNote = -1;
};
