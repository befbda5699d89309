#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Readers of the texts a stored plug-in state carries: numbers, controller assignments and
// binary blocks in the "<size>.<characters>" base64 form of juce::MemoryBlock. A project file
// may have been edited or damaged by anyone, so no text can overflow an integer here and no
// declared size is believed before the characters could hold that many bytes.
namespace statetext
{
// The decimal integer at the start of the text after blanks, with an optional sign, as the
// C library reads "%d" but saturated to the int32 range; 0 when no digit follows.
int32_t parseInt (std::string_view text) noexcept;

// The decimal number at the start of the text after blanks, read the same way in every
// locale; `fallback` when there is none. NaN and infinities come back as they are written.
double parseDouble (std::string_view text, double fallback) noexcept;

// A controller source's assignment as the state stores it, "%d %d %d %d": the range, then
// the pitch, amplitude and EG-bias flags. Fields that do not parse stay 0; a range outside
// 0..127 reads as 0; a flag is on when its number is not 0.
struct ControllerAssignmentValues
{
    int32_t range = 0;
    bool pitch = false;
    bool amp = false;
    bool egBias = false;
};
ControllerAssignmentValues parseControllerAssignment (std::string_view text) noexcept;

// Whether no element of the XML text lies deeper than `limit` levels. A parser that reads
// nested elements by recursion runs out of stack on a document nested a million levels
// deep; a state never nests more than three. Comments, CDATA, processing instructions and
// quoted attribute values are skipped as a parser skips them; anything that might open an
// element counts, so the count is never lower than the parser's.
bool elementDepthWithin (std::string_view xml, int limit) noexcept;

// Whether the XML text ends with the '>' of a tag (blanks and zero bytes after it aside). A
// document cut short inside its root's opening tag still parses, keeping the attributes read
// so far; such a text does not end so, while a whole document always does.
bool endsWithTag (std::string_view xml) noexcept;

// Whether the text up to its first zero byte is well-formed UTF-8. JUCE's XML parser steps
// over a character by the length its first byte announces, so a cut-off or stray sequence
// takes it past the end of the text.
bool isWellFormedUtf8 (std::string_view text) noexcept;

// Decodes a juce::MemoryBlock::toBase64Encoding text bit for bit as JUCE does (characters
// outside the alphabet are skipped), except that a negative size, or one larger than the
// characters can hold, is refused instead of being allocated. False (out untouched) when
// the text has no '.' or such a size.
bool decodeBase64Block (std::string_view text, std::vector<uint8_t>& out);
} // namespace statetext
