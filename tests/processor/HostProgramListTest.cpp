#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wpedantic", "-Wunused-parameter", "-Wextra")
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <functional>
#include <utility>
#include <vector>

using namespace kovratest;

namespace
{
// A host's component handler, with or without the unit handler behind it. Like a host it
// reads the 32 names back when it is told they changed. (The SDK's interfaces, as COM ones,
// have no virtual destructor.)
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class FakeHandler final : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IUnitHandler
{
public:
    explicit FakeHandler (bool withUnitHandler = true) : offersUnits (withUnitHandler) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        using namespace Steinberg;
        if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler_iid))
            *obj = static_cast<Vst::IComponentHandler*> (this);
        else if (offersUnits && FUnknownPrivate::iidEqual (iid, Vst::IUnitHandler_iid))
            *obj = static_cast<Vst::IUnitHandler*> (this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32> (++refs); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32> (--refs); }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API notifyUnitSelection (Steinberg::Vst::UnitID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API notifyProgramListChange (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) override
    {
        calls.push_back ({ listId, programIndex });
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        names.clear();
        for (int i = 0; i < 32; ++i)
            names.add (reader != nullptr ? reader->getProgramName (i) : juce::String());
        return Steinberg::kResultOk;
    }

    bool offersUnits;
    int refs = 1;  // the test's own
    VantuAudioProcessor* reader = nullptr;
    std::vector<std::pair<int, int>> calls;
    bool onMessageThread = false;
    juce::StringArray names;
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

juce::StringArray numberedNames()
{
    juce::StringArray names;
    for (int i = 0; i < 32; ++i)
        names.add (juce::String::formatted ("VOICE %02d", i));
    return names;
}
} // namespace

// Every way the slot names change reaches the host once, from the message thread, with the
// whole list of the wrapper's program list marked invalid and the new names in place; the
// audio thread only leaves the news for it.
TEST (HostProgramList, EveryRenameReachesTheHostOnceFromTheMessageThread)
{
    FakeHandler host;
    PreparedProcessor p (48000.0, 256);
    host.reader = p.processor.get();
    p->serviceMessageThreadRequests();  // what construction left
    p->setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (&host));

    // A project whose slot 7 is "SAVED".
    CartridgeImage savedCartridge = numberedCartridge();
    uint8_t voice[dx7::kVoiceSize];
    unpackVoice (savedCartridge, voice, 7);
    packVoice (savedCartridge, voice, 7, "SAVED", "111111");
    sealCartridge (savedCartridge);
    VantuAudioProcessor saved;
    saved.installCartridge (savedCartridge);
    const auto savedState = stateOf (saved);

    struct Rename
    {
        const char* what;
        std::function<void()> action;
        const char* slot7;  // as the host reads it back
    };
    const Rename renames[] = {
        { "cartridge as MIDI", [&] { p.block (256, { { 10, sysex (bulkDumpOf (numberedCartridge())) } }); }, "VOICE 07" },
        { "single-voice dump", [&] { p.block (256, { { 10, sysex (singleVoiceDump (5)) } }); }, "VOICE 07" },
        { "state restore", [&] { restore (*p.processor, savedState); }, "SAVED" },
        { "slot writer", [&] { const auto lock = p->lockSlotsForWriting(); p->slotLongNames[7] = "A LONGER NAME"; p->slotsChangedLocked(); }, "A LONGER NAME" },
        { "extras reset", [&] { p->resetSlotExtras(); }, "SAVED" },
        { "library hook", [&] { p->programNamesChanged(); }, "SAVED" },
    };
    for (const auto& r : renames)
    {
        host.calls.clear();
        r.action();
        EXPECT_TRUE (host.calls.empty()) << r.what << ": only the message thread's service tells the host";
        p->serviceMessageThreadRequests();
        p->serviceMessageThreadRequests();
        ASSERT_EQ (host.calls.size(), 1u) << r.what;
        EXPECT_EQ (host.calls[0], std::make_pair (0x70727374, -1)) << r.what;
        EXPECT_TRUE (host.onMessageThread) << r.what;
        EXPECT_EQ (host.names[7], r.slot7) << r.what;
    }

    // Two cartridges before the message thread looks: one notification, and the host reads
    // the names already rebuilt.
    host.calls.clear();
    p.block (256, { { 10, sysex (bulkDumpOf (savedCartridge)) } });
    p.block (256, { { 10, sysex (bulkDumpOf (numberedCartridge())) } });
    p->serviceMessageThreadRequests();
    EXPECT_EQ (host.calls.size(), 1u);
    EXPECT_EQ (host.names, numberedNames());
}

// The handler is held while it is the host's and let go of when the host replaces or drops
// it, or the instance goes. A handler without the unit interface, or none at all, hears
// nothing, and the names change all the same.
TEST (HostProgramList, TheHandlerIsHeldOnlyWhileItIsTheHosts)
{
    FakeHandler first, second, withoutUnits (false);
    {
        VantuAudioProcessor p;
        p.setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (&first));
        EXPECT_EQ (first.refs, 3) << "the handler and its unit handler";
        p.setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (&second));
        EXPECT_EQ (first.refs, 1);
        EXPECT_EQ (second.refs, 3);
        p.setIComponentHandler (nullptr);
        EXPECT_EQ (second.refs, 1);

        p.setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (&withoutUnits));
        EXPECT_EQ (withoutUnits.refs, 2);
        p.installCartridge (numberedCartridge());
        p.serviceMessageThreadRequests();
        EXPECT_TRUE (withoutUnits.calls.empty());
        EXPECT_EQ (p.getProgramName (31), "VOICE 31");

        p.setIComponentHandler (static_cast<Steinberg::Vst::IComponentHandler*> (&first));
    }
    EXPECT_EQ (first.refs, 1) << "released with the instance";
    EXPECT_EQ (withoutUnits.refs, 1);

    // A host that never hands one over.
    PreparedProcessor bare (48000.0, 256);
    bare.block (256, { { 0, sysex (bulkDumpOf (numberedCartridge())) } });
    bare->serviceMessageThreadRequests();
    EXPECT_EQ (bare->getProgramName (12), "VOICE 12");
}
