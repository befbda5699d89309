#include "VantuAudioProcessor.h"

#include "processor/core/RoutingPresets.h"

// The FM page's matrix templates written into the live matrix. Message thread. Each value
// that changes goes through its parameter object, so the host sees it as a gesture of the
// user's; the audio thread takes the values at its next block and may render one block with
// a template half written.

int VantuAudioProcessor::getRoutingPresetCount() noexcept
{
    return routing::kNumPresets;
}

const char* VantuAudioProcessor::getRoutingPresetName (int index) noexcept
{
    return routing::presetName (index);
}

void VantuAudioProcessor::applyRoutingPreset (int index)
{
    const routing::MatrixTemplate m = index >= 0 ? routing::presetTemplate (index)
                                                 : routing::algorithmTemplate (readVoiceByte (dx7::global::kAlgorithm),
                                                                               readVoiceByte (dx7::global::kFeedback));
    for (int r = 1; r <= routing::kOperators; ++r)
        for (int c = 1; c <= routing::kOperators; ++c)
            setMatrixAmount (r, c, m.amount[r - 1][c - 1]);
    for (int n = 0; n < routing::kOperators; ++n)
        if (getExtendedParameter (xparam::MO1 + n) != m.output[n])
            extendedControls[xparam::MO1 + n]->applyUiValue (m.output[n]);
    if (getExtendedParameter (xparam::MXON) == 0)
        extendedControls[xparam::MXON]->applyUiValue (1);
    changeCounter.fetch_add (1);
}

void VantuAudioProcessor::setMatrixAmount (int row, int column, int value)
{
    // Any other pair would land on a neighbouring row of the table (matrix mode, an output
    // level, an operator's boost).
    if (row < 1 || row > routing::kOperators || column < 1 || column > routing::kOperators)
        return;
    const int parameter = xparam::matrix (row, column);
    if (getExtendedParameter (parameter) != value)
        extendedControls[parameter]->applyUiValue (value);
}
