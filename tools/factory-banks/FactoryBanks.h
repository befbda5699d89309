#pragma once

#include "FactorySound.h"

#include <vector>

// The four factory banks, 32 sounds each: A and B DX sounds, C and D each an FMX program.
namespace factory
{
std::vector<Sound> bankA();
std::vector<Sound> bankB();
std::vector<Sound> bankC();
std::vector<Sound> bankD();
} // namespace factory
