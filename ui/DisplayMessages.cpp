/*
 * Picks the text to show at a given time, trying the message before the parameter text.
 */
#include "DisplayMessages.h"

namespace kvui
{
void DisplayMessages::showMessage (const juce::String& text, uint32_t now)
{
    messageText = text;
    messageTime = now;
}

juce::String DisplayMessages::passingText (const juce::String& parameterText, uint32_t parameterTime, uint32_t now)
{
    if (messageText.isNotEmpty())
    {
        if (now - messageTime < messageMs)
            return messageText.toUpperCase();
        // Otherwise the old message would reappear once the counter had wrapped round to its time
        // stamp.
        messageText.clear();
    }
    if (parameterText.isNotEmpty() && now - parameterTime < parameterMs)
        return parameterText.toUpperCase();
    return {};
}
} // namespace kvui
