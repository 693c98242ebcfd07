#include "host_test.h"
#include "memory_stream.h"
#include "plugin_ids.h"
#include "state_chunk.h"

using namespace vantore::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

using State = PluginTest;

TEST_F (State, NewInstanceChunkEndsInTrailerWithBypassOff)
{
    std::vector<std::uint8_t> chunk;
    ASSERT_TRUE (plugin->getState (chunk));
    EXPECT_TRUE (endsWithClientTrailer (chunk, false));
}

// While the host is not playing, a controller edit reaches the processor at once.
TEST_F (State, BypassSetThroughTheControllerShowsInTheTrailer)
{
    PluginInstance other (bundle);
    ASSERT_TRUE (other.ready());

    ASSERT_EQ (plugin->controller().setParamNormalized (ids::bypass, 1.0), kResultTrue);

    std::vector<std::uint8_t> chunk, otherChunk;
    ASSERT_TRUE (plugin->getState (chunk));
    ASSERT_TRUE (other.getState (otherChunk));
    EXPECT_TRUE (endsWithClientTrailer (chunk, true));
    EXPECT_TRUE (endsWithClientTrailer (otherChunk, false)) << "instances share their bypass";
}

TEST_F (State, RestoringAChunkBringsBypassToComponentAndController)
{
    ASSERT_EQ (plugin->controller().setParamNormalized (ids::bypass, 1.0), kResultTrue);
    std::vector<std::uint8_t> chunk;
    ASSERT_TRUE (plugin->getState (chunk));

    PluginInstance restored (bundle);
    ASSERT_TRUE (restored.ready());
    ASSERT_EQ (restored.controller().getParamNormalized (ids::bypass), 0.0);

    ASSERT_TRUE (restored.restoreState (chunk));

    std::vector<std::uint8_t> restoredChunk;
    ASSERT_TRUE (restored.getState (restoredChunk));
    EXPECT_TRUE (endsWithClientTrailer (restoredChunk, true));
    EXPECT_EQ (restored.controller().getParamNormalized (ids::bypass), 1.0);
}

// The client's controller ignores the bytes it is given: it copies the values
// from the processor and asks the host to read them all again.
TEST_F (State, ControllerAsksTheHostToRereadValuesAfterComponentState)
{
    MemoryStream stream;
    ASSERT_EQ (plugin->component().getState (&stream), kResultTrue);
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    plugin->handler().clear();

    ASSERT_EQ (plugin->controller().setComponentState (&stream), kResultOk);

    const auto restarts = plugin->handler().recordsOf (RecordingComponentHandler::Call::restartComponent);
    ASSERT_EQ (restarts.size(), 1u);
    EXPECT_EQ (restarts[0].flags, kParamValuesChanged | kParamIDMappingChanged);
}

TEST_F (State, NullStreamsAreRefused)
{
    EXPECT_EQ (plugin->component().getState (nullptr), kInvalidArgument);
    EXPECT_EQ (plugin->component().setState (nullptr), kInvalidArgument);
}
