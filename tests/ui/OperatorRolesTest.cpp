/*
 * Chooses matrix templates in the FM page's combo box and checks that three pages name the same
 * operators as carriers. One editor rig carries the whole test: the algorithm is written first,
 * each template is then selected through the box, and rolesShown gathers what the pages and the
 * processor report into lists to compare. The matrix is switched off last, so the algorithm
 * written at the start decides again.
 */
#include "UiTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/pages/DxEnvGraph.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/OpRow.h"
#include "ui/pages/WavesPage.h"

#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
kvui::DxEnvGraph* envelopeGraph (kvui::XPage& easy)
{
    for (auto* child : easy.getChildren())
        if (auto* graph = dynamic_cast<kvui::DxEnvGraph*> (child))
            return graph;
    return nullptr;
}

// The operators each view shows as carriers, and those whose matrix output is not 0.
struct Roles
{
    std::vector<int> fmRows, wavesLabels, easyCurves, routedOut;
};

Roles rolesShown (uitest::EditorRig& rig)
{
    auto& pages = *rig.editor().getPages();
    // A cast to a reference throws std::bad_cast if the page at this index has another type,
    // whereas envelopeGraph reports a miss as nullptr.
    auto& fm = dynamic_cast<kvui::FmPage&> (*pages.getPage (0));
    auto& waves = dynamic_cast<kvui::WavesPage&> (*pages.getPage (2));
    auto* graph = envelopeGraph (*pages.getPage (1));
    Roles r;
    for (int n = 1; n <= 6; ++n)
    {
        if (fm.getRow (n).showsCarrier())
            r.fmRows.push_back (n);
        if (waves.showsCarrier (n))
        {
            r.wavesLabels.push_back (n);
            EXPECT_EQ (waves.roleText (n), "OP" + juce::String (n) + "  CARRIER");
        }
        // Asked of the processor, not of a page, as the reference for the three views; the rows of
        // the six outputs follow one another from MO1.
        if (rig.processor.getExtendedParameter (xparam::MO1 + n - 1) != 0)
            r.routedOut.push_back (n);
    }
    // Without a graph easyCurves stays empty, so the comparison in the test fails and no null
    // pointer is followed.
    if (graph != nullptr)
        for (const auto& curve : graph->currentCurves())
            r.easyCurves.push_back (curve.op);
    return r;
}
} // namespace

// A matrix template routes the operators; every page tells the carriers from what reaches
// the output, as the voice plays them.
TEST (OperatorRoles, TheMatrixTemplatesDecideTheCarriersOnEveryPage)
{
    uitest::EditorRig rig;
    auto& fm = dynamic_cast<kvui::FmPage&> (*rig.editor().getPages()->getPage (0));
    auto& waves = dynamic_cast<kvui::WavesPage&> (*rig.editor().getPages()->getPage (2));
    rig.processor.writeVoiceByte (dx7::global::kAlgorithm, 4);  // algorithm 5: OP1, OP3 and OP5

    struct Case
    {
        const char* preset;
        std::vector<int> carriers;
    };
    const Case cases[] = { { "6-Op Stack", { 1 } }, { "Parallel Organ", { 1, 2, 3, 4, 5, 6 } } };
    for (const auto& c : cases)
    {
        // JUCE reserves item id 0 for "nothing selected", so 0 can stand for a name that is not in
        // the box.
        int id = 0;
        for (int i = 0; i < fm.templateBox.getNumItems(); ++i)
            if (fm.templateBox.getItemText (i) == c.preset)
                id = fm.templateBox.getItemId (i);
        ASSERT_GT (id, 0) << c.preset;
        fm.templateBox.setSelectedId (id, juce::sendNotificationSync);  // as the user chooses it
        ASSERT_NE (rig.processor.getExtendedParameter (xparam::MXON), 0);

        const auto r = rolesShown (rig);
        EXPECT_EQ (r.routedOut, c.carriers) << c.preset;
        EXPECT_EQ (r.fmRows, c.carriers) << c.preset;
        EXPECT_EQ (r.wavesLabels, c.carriers) << c.preset;
        EXPECT_EQ (r.easyCurves, c.carriers) << c.preset;
        EXPECT_EQ (waves.routingText(), "MATRIX");
    }

    // MATRIX off: the algorithm routes again, whatever the matrix outputs hold.
    fm.matrixButton.onClick();
    ASSERT_EQ (rig.processor.getExtendedParameter (xparam::MXON), 0);
    const auto r = rolesShown (rig);
    // Neither template gives this list (OP1 alone, then all six), so it cannot be left over from
    // the loop.
    const std::vector<int> algorithm5 { 1, 3, 5 };
    EXPECT_EQ (r.fmRows, algorithm5);
    EXPECT_EQ (r.wavesLabels, algorithm5);
    EXPECT_EQ (r.easyCurves, algorithm5);
    EXPECT_EQ (waves.routingText(), "ALG 5");
}
