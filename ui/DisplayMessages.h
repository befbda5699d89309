#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace kvui
{
// The passing texts of the display's second line: the last edited parameter's, for 2500 ms
// after its time stamp, and a library message, for 3500 ms after the header took it, which
// wins. Times are millisecond-counter values compared as unsigned differences, so the
// counter's wrap-around changes nothing. Message thread.
class DisplayMessages
{
public:
    static constexpr uint32_t parameterMs = 2500;
    static constexpr uint32_t messageMs = 3500;

    // A new message; it restarts the 3500 ms.
    void showMessage (const juce::String& text, uint32_t now);
    // The upper-cased text that replaces the status line at now, or an empty one. A message
    // that has had its time is dropped.
    juce::String passingText (const juce::String& parameterText, uint32_t parameterTime, uint32_t now);

private:
    juce::String messageText;
    uint32_t messageTime = 0;
};
} // namespace kvui
