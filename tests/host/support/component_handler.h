#pragma once

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace vantore::host
{

/** The host's end of the edit controller: records every call the controller
    makes, in order, so that a test can say what the plug-in told the host.
*/
class RecordingComponentHandler final : public Steinberg::U::Implements<
                                            Steinberg::U::Directly<Steinberg::Vst::IComponentHandler>>
{
public:
    enum class Call
    {
        beginEdit,
        performEdit,
        endEdit,
        restartComponent
    };

    struct Record
    {
        Call call;
        Steinberg::Vst::ParamID id = 0;          // the edits
        Steinberg::Vst::ParamValue value = 0.0;  // performEdit
        Steinberg::int32 flags = 0;              // restartComponent
    };

    /** The calls of one kind, in the order they came. */
    std::vector<Record> recordsOf (Call call) const;
    void clear() { calls.clear(); }

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

private:
    std::vector<Record> calls;
};

} // namespace vantore::host
