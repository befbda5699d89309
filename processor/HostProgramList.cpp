#include "HostProgramList.h"

#include <juce_core/juce_core.h>

// The interfaces of the VST 3 SDK that JUCE ships; only their inline parts are used here
// (the interface IDs as arrays, not the FUID objects that only the wrapper defines), so the
// Standalone and the tests link without the wrapper.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wpedantic", "-Wunused-parameter", "-Wextra")
#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

HostProgramList::~HostProgramList()
{
    setComponentHandler (nullptr);
}

void HostProgramList::setComponentHandler (Steinberg::FUnknown* handler)
{
    if (handler == componentHandler)
        return;

    Steinberg::Vst::IUnitHandler* units = nullptr;
    if (handler != nullptr)
    {
        handler->addRef();
        void* found = nullptr;
        if (handler->queryInterface (Steinberg::Vst::IUnitHandler_iid, &found) == Steinberg::kResultOk && found != nullptr)
            units = static_cast<Steinberg::Vst::IUnitHandler*> (found);
    }

    if (unitHandler != nullptr)
        unitHandler->release();
    if (componentHandler != nullptr)
        componentHandler->release();
    componentHandler = handler;
    unitHandler = units;
    // A host reads every name when it connects, which is when it hands the handler over:
    // the names set while the instance was built are news to nobody. Telling it anyway, at
    // the first timer tick, raced a host that creates an instance and destroys it at once (as
    // scanners do): the host read the names back from a controller it was tearing down.
    if (handler != nullptr)
        changePending.store (false);
}

void HostProgramList::setHostActive (bool active)
{
    const std::lock_guard<std::mutex> lock (hostCall);
    hostActive = active;
}

void HostProgramList::tellHostIfChanged()
{
    const std::lock_guard<std::mutex> lock (hostCall);
    if (! hostActive || ! changePending.exchange (false) || unitHandler == nullptr)
        return;
    // Held for the call: while the host reads the names it may replace or drop the handler.
    Steinberg::Vst::IUnitHandler* units = unitHandler;
    units->addRef();
    units->notifyProgramListChange (kProgramListId, Steinberg::Vst::kAllProgramInvalid);
    units->release();
}
