/*
 * Keeps the Scala texts as children of one element under the state's root and reads them back.
 * Writer and reader agree only through the element and child names, so changing one side alone
 * loses the texts.
 */
#include "TuningStateElement.h"

namespace
{
const char* const kElement = "vantuTuning";

void addTextChild (juce::XmlElement& parent, const char* name, const std::string& text)
{
    // The size counts bytes, not characters: "é" arrives as 2.
    parent.createNewChildElement (name)->addTextElement (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}

std::string textOfChild (const juce::XmlElement& parent, const char* name)
{
    const auto* child = parent.getChildByName (name);
    if (child == nullptr)
        return {};
    // Null for a child without any node, which then reads as an empty text.
    const auto* node = child->getFirstChildElement();
    return node != nullptr && node->isTextElement() ? node->getText().toStdString() : std::string();
}
} // namespace

void writeTuningElement (juce::XmlElement& root, const TuningTexts& texts)
{
    if (texts.scale.size() <= 1 && texts.mapping.size() <= 1)
        return;
    auto* element = root.createNewChildElement (kElement);
    addTextChild (*element, "scl", texts.scale);
    addTextChild (*element, "kbm", texts.mapping);
}

TuningTexts readTuningElement (const juce::XmlElement& root)
{
    const auto* element = root.getChildByName (kElement);
    if (element == nullptr)
        return {};
    return { textOfChild (*element, "scl"), textOfChild (*element, "kbm") };
}
