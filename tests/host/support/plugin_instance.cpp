/*
 * Builds a plug-in the way a host does, drives it and takes it down. The constructor runs setUp,
 * which stops at the first step that reports a failure; the pointers and flags gathered on the way
 * tell the destructor how far it got. startProcessing and stopProcessing work in the same way with
 * two flags of their own. The state, parameter and text calls use the connected pair of component
 * and controller and rely on a set-up that succeeded.
 */
#include "plugin_instance.h"

#include "memory_stream.h"

#include "public.sdk/source/vst/utility/stringconvert.h"


namespace vantore::host
{

using namespace Steinberg;

namespace
{
    /** The connection a host gives each side when component and controller may
        live in different processes: it forwards messages and nothing else, so
        neither side can reach the other's objects through it. */
    class ConnectionProxy final : public U::Implements<U::Directly<Vst::IConnectionPoint>>
    {
    public:
        // Holds a counted reference, so the destination lives at least as long as the proxy that
        // forwards to it.
        explicit ConnectionProxy (IPtr<Vst::IConnectionPoint> destinationToUse)
            : destination (std::move (destinationToUse))
        {
        }

        // The destination is fixed at construction, so both calls just report success and ignore
        // their argument.
        tresult PLUGIN_API connect (Vst::IConnectionPoint*) override    { return kResultTrue; }
        tresult PLUGIN_API disconnect (Vst::IConnectionPoint*) override { return kResultTrue; }

        tresult PLUGIN_API notify (Vst::IMessage* message) override
        {
            // The destination's own result goes back to the sender, so a refused message looks the
            // same as it would over a direct connection.
            return destination->notify (message);
        }

    private:
        IPtr<Vst::IConnectionPoint> destination;
    };

    // Turns an SDK result code into a GoogleTest result that names the call, so that callers can
    // return it as it is and the test's failure message tells which step went wrong.
    testing::AssertionResult expectResult (tresult result, tresult expected, const char* what)
    {
        if (result == expected)
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << what << " returned " << result << ", expected " << expected;
    }

    // Takes the first audio-module class in the factory's order; a factory with several is
    // represented by that one.
    std::optional<VST3::UID> findAudioModuleClass (const VST3::Hosting::PluginFactory& factory)
    {
        for (const auto& info : factory.classInfos())
            if (info.category() == kVstAudioEffectClass)
                return info.ID();

        return std::nullopt;
    }
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProcessingSetup. The default set-up prints as "48000 Hz, 512 samples, 2 channels".
void PrintTo (const ProcessingSetup& setup, std::ostream* os)
{
    *os << setup.sampleRate << " Hz, " << setup.maxBlockSize << " samples, "
        << Vst::SpeakerArr::getChannelCount (setup.arrangement) << " channels";
}

//==============================================================================
PluginInstance::PluginInstance (Bundle& bundle, Connection connection)
{
    // A constructor returns nothing, so the result is kept for ready(). After a failure some of
    // the pointers may be null, and the accessors that dereference them must not be used.
    status = setUp (bundle, connection);
}

PluginInstance::~PluginInstance()
{
    // Both calls check what was reached, so they also suit an instance whose set-up broke off
    // early. Processing has to end and the two sides have to part while both are still
    // initialised.
    stopProcessing();
    disconnect();

    // A controller that was created but failed to initialise must not be terminated, which is why
    // the flag decides here and not the pointer.
    if (controllerInitialised)
        controllerPtr->terminate();

    if (componentInitialised)
        componentPtr->terminate();

    controllerPtr = nullptr;
    processorPtr = nullptr;
    componentPtr = nullptr;
}

testing::AssertionResult PluginInstance::ready() const
{
    return status;
}

testing::AssertionResult PluginInstance::setUp (Bundle& bundle, Connection connection)
{
    if (! bundle.isLoaded())
        return testing::AssertionFailure() << "bundle " << Bundle::path() << " not loaded: " << bundle.loadError();

    const auto& factory = bundle.factory();
    const auto componentClass = findAudioModuleClass (factory);

    if (! componentClass)
        return testing::AssertionFailure() << "the factory has no " << kVstAudioEffectClass;

    componentPtr = factory.createInstance<Vst::IComponent> (*componentClass);

    if (componentPtr == nullptr)
        return testing::AssertionFailure() << "the factory created no component";

    if (auto result = expectResult (componentPtr->initialize (bundle.host().context()), kResultOk, "IComponent::initialize"); ! result)
        return result;

    // Set right after the successful initialize, so that a failure in any later step still leads
    // to terminate in the destructor.
    componentInitialised = true;
    processorPtr = U::cast<Vst::IAudioProcessor> (componentPtr);

    if (processorPtr == nullptr)
        return testing::AssertionFailure() << "the component is no IAudioProcessor";

    TUID controllerClass {};

    // The component names its controller's class, so the two are paired by ID and not by their
    // order in the factory.
    if (auto result = expectResult (componentPtr->getControllerClassId (controllerClass), kResultTrue, "IComponent::getControllerClassId"); ! result)
        return result;

    controllerPtr = factory.createInstance<Vst::IEditController> (VST3::UID::fromTUID (controllerClass));

    if (controllerPtr == nullptr)
        return testing::AssertionFailure() << "the factory created no controller for the component's controller class";

    if (auto result = expectResult (controllerPtr->initialize (bundle.host().context()), kResultOk, "IEditController::initialize"); ! result)
        return result;

    controllerInitialised = true;

    if (auto result = connect (connection); ! result)
        return result;

    // A client controller that has not found its processor publishes no
    // parameters, and crashes on the component state handed to it below.
    if (controllerPtr->getParameterCount() == 0)
        return testing::AssertionFailure() << "the controller found no processor through the connection";

    // Bring the controller up to the component before anyone looks at it.
    MemoryStream state;

    // A component that returns no state does not fail the set-up; the controller then keeps the
    // values it started with.
    if (componentPtr->getState (&state) == kResultTrue)
    {
        // Writing left the stream's position behind the last byte; without the rewind the
        // controller would find nothing to read.
        state.seek (0, IBStream::kIBSeekSet, nullptr);
        controllerPtr->setComponentState (&state);
    }

    // The new object starts with one reference, which owned takes over without adding another. A
    // plain assignment would add a second one, and the handler would never be freed.
    handlerPtr = owned (new RecordingComponentHandler);
    return expectResult (controllerPtr->setComponentHandler (handlerPtr), kResultTrue, "IEditController::setComponentHandler");
}

testing::AssertionResult PluginInstance::connect (Connection connection)
{
    componentConnection = U::cast<Vst::IConnectionPoint> (componentPtr);
    controllerConnection = U::cast<Vst::IConnectionPoint> (controllerPtr);

    if (componentConnection == nullptr || controllerConnection == nullptr)
        return testing::AssertionFailure() << "component or controller is no IConnectionPoint";

    if (connection == Connection::direct)
    {
        // The peers are stored crosswise and before either connect call, so that disconnect can
        // later pass each side the same object it was connected to.
        componentPeer = controllerConnection;
        controllerPeer = componentConnection;
    }
    else
    {
        // Each proxy forwards to the opposite side: what the component sends to its peer reaches
        // the controller, and the other way round.
        componentPeer = owned (new ConnectionProxy (controllerConnection));
        controllerPeer = owned (new ConnectionProxy (componentConnection));
    }

    if (auto result = expectResult (componentConnection->connect (componentPeer), kResultTrue, "component connect"); ! result)
        return result;

    return expectResult (controllerConnection->connect (controllerPeer), kResultTrue, "controller connect");
}

// A null peer means that connect never got as far as choosing one. Clearing the peers at the end
// makes a second call do nothing and lets go of the proxies.
void PluginInstance::disconnect()
{
    if (componentPeer != nullptr)
        componentConnection->disconnect (componentPeer);

    if (controllerPeer != nullptr)
        controllerConnection->disconnect (controllerPeer);

    componentPeer = nullptr;
    controllerPeer = nullptr;
}

//==============================================================================
testing::AssertionResult PluginInstance::startProcessing (const ProcessingSetup& setup)
{
    // A copy is needed because setBusArrangements takes pointers to non-const. The one value
    // serves as the arrangement of the single input bus and the single output bus.
    auto arrangement = setup.arrangement;

    if (auto result = expectResult (processorPtr->setBusArrangements (&arrangement, 1, &arrangement, 1), kResultTrue, "setBusArrangements"); ! result)
        return result;

    if (auto result = expectResult (componentPtr->activateBus (Vst::kAudio, Vst::kInput, 0, true), kResultTrue, "activateBus (input)"); ! result)
        return result;

    if (auto result = expectResult (componentPtr->activateBus (Vst::kAudio, Vst::kOutput, 0, true), kResultTrue, "activateBus (output)"); ! result)
        return result;

    // The block size given here is the upper limit for later process calls, and VST3 wants it set
    // while the component is still inactive.
    Vst::ProcessSetup processSetup { Vst::kRealtime, Vst::kSample32, setup.maxBlockSize, setup.sampleRate };

    if (auto result = expectResult (processorPtr->setupProcessing (processSetup), kResultTrue, "setupProcessing"); ! result)
        return result;

    if (auto result = expectResult (componentPtr->setActive (true), kResultOk, "setActive (true)"); ! result)
        return result;

    // Set before setProcessing is tried: if that call fails, stopProcessing still deactivates the
    // component.
    active = true;

    if (auto result = expectResult (processorPtr->setProcessing (true), kResultTrue, "setProcessing (true)"); ! result)
        return result;

    processing = true;
    return testing::AssertionSuccess();
}

// Undoes startProcessing in reverse and carries on after a failure, so a refused setProcessing
// (false) does not leave the component active. With nothing started it returns success.
testing::AssertionResult PluginInstance::stopProcessing()
{
    auto result = testing::AssertionSuccess();

    if (processing)
        result = expectResult (processorPtr->setProcessing (false), kResultTrue, "setProcessing (false)");

    // Cleared whatever the call returned, so that the destructor does not repeat a step the test
    // has already taken.
    processing = false;

    if (active)
    {
        auto deactivated = expectResult (componentPtr->setActive (false), kResultOk, "setActive (false)");

        // The first failure wins: if both calls fail, the result names setProcessing (false), and
        // the one from setActive (false) is dropped.
        if (result)
            result = deactivated;
    }

    active = false;
    return result;
}

//==============================================================================
testing::AssertionResult PluginInstance::getState (std::vector<std::uint8_t>& chunk)
{
    MemoryStream stream;

    if (auto result = expectResult (componentPtr->getState (&stream), kResultTrue, "IComponent::getState"); ! result)
        return result;

    // Assigned after the check, so a failed call leaves the caller's chunk as it was.
    chunk = stream.bytes();
    return testing::AssertionSuccess();
}

testing::AssertionResult PluginInstance::restoreState (const std::vector<std::uint8_t>& chunk)
{
    MemoryStream stream (chunk);

    if (auto result = expectResult (componentPtr->setState (&stream), kResultTrue, "IComponent::setState"); ! result)
        return result;

    // The component's read has moved the position, and the controller has to see the same chunk
    // from its first byte.
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    return expectResult (controllerPtr->setComponentState (&stream), kResultOk, "IEditController::setComponentState");
}

//==============================================================================
std::vector<Vst::ParameterInfo> PluginInstance::parameters()
{
    std::vector<Vst::ParameterInfo> result;
    const auto count = controllerPtr->getParameterCount();

    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};

        // An index the controller gives no information for is skipped, so positions can shift: if
        // index 1 of three fails, result[1] describes the controller's index 2.
        if (controllerPtr->getParameterInfo (i, info) == kResultTrue)
            result.push_back (info);
    }

    return result;
}

std::optional<std::string> PluginInstance::valueText (Vst::ParamID id, Vst::ParamValue normalised)
{
    Vst::String128 text {};

    if (controllerPtr->getParamStringByValue (id, normalised, text) != kResultTrue)
        return std::nullopt;

    return Vst::StringConvert::convert (text);
}

std::optional<Vst::ParamValue> PluginInstance::valueForText (Vst::ParamID id, const std::string& text)
{
    auto utf16 = Vst::StringConvert::convert (text);
    // Normalised values lie in 0 to 1, so a controller that reports success without writing a
    // value shows up as -1.
    Vst::ParamValue normalised = -1.0;

    // The interface takes a non-const string; the pointer refers to the local utf16, which
    // outlives the call.
    if (controllerPtr->getParamValueByString (id, const_cast<Vst::TChar*> (Vst::toTChar (utf16)), normalised) != kResultTrue)
        return std::nullopt;

    return normalised;
}

} // namespace vantore::host
