#pragma once

#include <string>

// The Scala texts behind the tuning in force (UTF-8); both empty under the standard tuning.
struct TuningTexts
{
    std::string scale;
    std::string mapping;
};
