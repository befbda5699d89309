#pragma once

#include <exception>
#include <string>
#include <utility>

namespace Tunings
{
// The one exception the tuning library throws for text it cannot read or a scale and mapping
// it cannot combine. The message is English and meant for the user.
class TuningError : public std::exception
{
public:
    explicit TuningError (std::string text) : message (std::move (text)) {}

    // The message up to its first NUL character.
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};
} // namespace Tunings
