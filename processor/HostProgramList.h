#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IUnitHandler;
} // namespace Vst
} // namespace Steinberg

// The host's copy of the program names. A VST 3 host reads the names once, when it loads the
// instance, and again only when it is told the program list changed; JUCE's VST 3 wrapper
// never tells it. This keeps the component handler the host gave the wrapper and tells the
// host's unit handler to read the whole list again once names may have changed.
//
// Threads: the wrapper hands the handler over on the message thread; any thread, the audio
// thread included, may report a change (one atomic flag); the message thread tells the host.
class HostProgramList
{
public:
    // The ID JUCE 7.0.5's VST 3 wrapper gives its one program list: the ID of its program
    // parameter, 'prst', as long as the plug-in's parameter IDs are not the legacy ones.
    static constexpr int32_t kProgramListId = 0x70727374;

    HostProgramList() = default;
    ~HostProgramList();
    HostProgramList (const HostProgramList&) = delete;
    HostProgramList& operator= (const HostProgramList&) = delete;

    // Message thread: the host's component handler, or null once it has none. The handler
    // held before is released.
    void setComponentHandler (Steinberg::FUnknown* handler);

    // Any thread: the names may have changed. Raises a flag, nothing else.
    void namesChanged() noexcept { changePending.store (true); }
    bool isChangePending() const noexcept { return changePending.load(); }

    // Message thread, holding no lock the name readers take (the host reads the names back
    // before this returns): tells the host once for all changes reported since the last call.
    // Without a unit handler the changes are dropped; a host reads the names when it connects.
    // While the host has the instance inactive the changes wait for it to be active again.
    void tellHostIfChanged();

    // The host's thread, from prepareToPlay and releaseResources. A host deactivates an
    // instance before it tears its controller down, without telling the handler's holder;
    // the message thread's call into the host must not run into that teardown, so
    // deactivation waits for a call under way and stops the next ones.
    void setHostActive (bool active);

private:
    Steinberg::FUnknown* componentHandler = nullptr;
    Steinberg::Vst::IUnitHandler* unitHandler = nullptr;
    std::atomic<bool> changePending { false };
    std::mutex hostCall;        // held while the host is told, and while it (de)activates
    bool hostActive = false;    // under hostCall
};
