#pragma once

#include <cstdint>

// What the display shows of one FM note, OP6 first.
struct OperatorStatus
{
    int32_t operatorLevel[6] {};  // linear Q24 level of the last block
    uint8_t operatorStage[6] {};  // envelope stage 0..4
    uint8_t pitchStage = 0;
};
