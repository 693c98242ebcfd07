#pragma once

#include "bundle.h"
#include "component_handler.h"
#include "process_block.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantore::host
{

/** How the host links component and controller. */
enum class Connection
{
    direct,  // each side gets the other's connection point, as hosts do within one process
    proxied  // each side gets a proxy that only forwards messages, as hosts do across processes
};

/** What a host decides before the first block. */
struct ProcessingSetup
{
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    Steinberg::Vst::SpeakerArrangement arrangement = Steinberg::Vst::SpeakerArr::kStereo;
};

void PrintTo (const ProcessingSetup& setup, std::ostream* os);

/** One plug-in instance built the way a host builds it: the component created
    from the factory's audio-module class, the controller from the class the
    component names, both initialised with the host context and connected, the
    controller brought up to the component's state, then given a recording
    component handler. The destructor tears it down in the reverse order.
*/
class PluginInstance final
{
public:
    explicit PluginInstance (Bundle& bundle, Connection connection = Connection::direct);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    /** Success if every step of the set-up succeeded, otherwise the first that failed. */
    testing::AssertionResult ready() const;

    Steinberg::Vst::IComponent& component() { return *componentPtr; }
    Steinberg::Vst::IAudioProcessor& processor() { return *processorPtr; }
    Steinberg::Vst::IEditController& controller() { return *controllerPtr; }
    RecordingComponentHandler& handler() { return *handlerPtr; }

    /** Another interface of the component or the controller, or null. */
    template <typename Interface>
    Steinberg::IPtr<Interface> componentAs() { return Steinberg::U::cast<Interface> (componentPtr); }

    template <typename Interface>
    Steinberg::IPtr<Interface> controllerAs() { return Steinberg::U::cast<Interface> (controllerPtr); }

    //==============================================================================
    /** The host's steps before the first block: the bus arrangement on both
        sides, the main buses activated, setupProcessing, setActive (true),
        setProcessing (true). */
    testing::AssertionResult startProcessing (const ProcessingSetup& setup);

    /** setProcessing (false) and setActive (false), if processing was started. */
    testing::AssertionResult stopProcessing();

    Steinberg::tresult process (Steinberg::Vst::ProcessData& data) { return processorPtr->process (data); }

    //==============================================================================
    /** The component's state, as the host stores it with its project. */
    testing::AssertionResult getState (std::vector<std::uint8_t>& chunk);

    /** A host's restore: the chunk to the component, then the same chunk to the controller. */
    testing::AssertionResult restoreState (const std::vector<std::uint8_t>& chunk);

    //==============================================================================
    /** The controller's parameters in its order. */
    std::vector<Steinberg::Vst::ParameterInfo> parameters();

    /** The controller's text for a normalised value, or nullopt if it gives none. */
    std::optional<std::string> valueText (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue normalised);

    /** The normalised value the controller reads from a text, or nullopt if it reads none. */
    std::optional<Steinberg::Vst::ParamValue> valueForText (Steinberg::Vst::ParamID id, const std::string& text);

private:
    testing::AssertionResult setUp (Bundle& bundle, Connection connection);
    testing::AssertionResult connect (Connection connection);
    void disconnect();

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<RecordingComponentHandler> handlerPtr;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPeer, controllerPeer;
    bool componentInitialised = false, controllerInitialised = false;
    bool active = false, processing = false;
    testing::AssertionResult status = testing::AssertionSuccess();
};

} // namespace vantore::host
