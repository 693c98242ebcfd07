#pragma once

#include "pluginterfaces/base/funknownimpl.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantore::host
{

/** The points of one parameter within one processing call. */
class ParamValueQueue final : public Steinberg::U::ImplementsNonDestroyable<
                                  Steinberg::U::Directly<Steinberg::Vst::IParamValueQueue>>
{
public:
    explicit ParamValueQueue (std::size_t capacity);

    /** Empties the queue and gives it to another parameter; keeps its room. */
    void reset (Steinberg::Vst::ParamID newId);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override;
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    Steinberg::Vst::ParamID id = 0;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
};

/** The parameter changes of one processing call, in either direction: the host
    fills the input changes, the plug-in fills the output changes.

    All queues and their points are allocated up front, so that the plug-in's
    calls on the audio thread never make the host allocate; beyond that room
    addParameterData and addPoint refuse, as the interface allows.
*/
class ParameterChanges final : public Steinberg::U::ImplementsNonDestroyable<
                                   Steinberg::U::Directly<Steinberg::Vst::IParameterChanges>>
{
public:
    static constexpr std::size_t maxParameters = 32;
    static constexpr std::size_t maxPointsPerParameter = 64;

    ParameterChanges();

    /** Adds a point for a parameter, creating its queue with the first point. */
    void add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value, Steinberg::int32 sampleOffset = 0);

    void clear();

    /** The value of the last point for a parameter, or nullopt if it has no queue or no point. */
    std::optional<Steinberg::Vst::ParamValue> lastValueOf (Steinberg::Vst::ParamID id);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                    Steinberg::int32& index) override;

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
    std::size_t used = 0;
};

} // namespace vantore::host
