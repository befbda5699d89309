/*
 * Gives the tuning used without a master: key 81 answers 440 * 2^(12/12) = 880 Hz.
 */
#include "MtsEspClient.h"

#include <cmath>

double MtsEspClient::noteToFrequency (int note, int /*channel*/) const noexcept
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

std::unique_ptr<MtsEspClient> registerMtsEspClient()
{
    return std::make_unique<MtsEspClient>();
}
