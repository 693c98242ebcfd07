#include "host_test.h"
#include "memory_stream.h"
#include "parameter_values.h"
#include "plugin_ids.h"
#include "state_chunk.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <random>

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

//==============================================================================
namespace
{
constexpr std::size_t trailerSize = 60;
constexpr std::size_t payloadSize = 156;
constexpr double normalisedTolerance = 1.0e-6;

using Bytes = std::vector<std::uint8_t>;

struct Inflated
{
    Bytes payload;
    std::size_t consumed = 0; // bytes of the input up to the end of the stream
    bool complete = false;    // the stream ended, checksum and all
};

/** Inflates a zlib stream (windowBits 15) or, with windowBits 31, a gzip stream. */
Inflated inflateStream (const Bytes& input, int windowBits = MAX_WBITS)
{
    Inflated result;
    z_stream stream {};

    if (inflateInit2 (&stream, windowBits) != Z_OK)
        return result;

    stream.next_in = const_cast<Bytef*> (input.data());
    stream.avail_in = static_cast<uInt> (input.size());

    for (int status = Z_OK; status == Z_OK;)
    {
        std::uint8_t chunk[256];
        stream.next_out = chunk;
        stream.avail_out = sizeof (chunk);
        status = inflate (&stream, Z_NO_FLUSH);
        result.payload.insert (result.payload.end(), chunk, chunk + (sizeof (chunk) - stream.avail_out));
        result.complete = status == Z_STREAM_END;
    }

    result.consumed = input.size() - stream.avail_in;
    inflateEnd (&stream);
    return result;
}

Bytes gzip (const Bytes& payload)
{
    constexpr int gzipWindowBits = MAX_WBITS + 16;
    z_stream stream {};
    Bytes result (compressBound (static_cast<uLong> (payload.size())) + 32);

    if (deflateInit2 (&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};

    stream.next_in = const_cast<Bytef*> (payload.data());
    stream.avail_in = static_cast<uInt> (payload.size());
    stream.next_out = result.data();
    stream.avail_out = static_cast<uInt> (result.size());
    const auto status = deflate (&stream, Z_FINISH);
    result.resize (stream.total_out);
    deflateEnd (&stream);
    return status == Z_STREAM_END ? result : Bytes {};
}

Bytes withoutTrailer (const Bytes& chunk)
{
    return {chunk.begin(), chunk.end() - static_cast<std::ptrdiff_t> (std::min (trailerSize, chunk.size()))};
}

Bytes randomBytes (std::size_t count, std::uint32_t seed)
{
    std::mt19937 random (seed);
    Bytes bytes (count);
    std::generate (bytes.begin(), bytes.end(), [&]
                   { return static_cast<std::uint8_t> (random()); });
    return bytes;
}

constexpr std::size_t bypassIndex = 3;

/** The normalised values of the five host parameters as the controller holds
    them, the bypass at bypassIndex. */
std::vector<ParamValue> controllerValues (PluginInstance& plugin)
{
    std::vector<ParamValue> values;

    for (const auto id : {ids::sourceFrequency, ids::targetFrequency, ids::volume, ids::bypass, ids::program})
        values.push_back (plugin.controller().getParamNormalized (id));

    return values;
}

/** Moves every processor parameter and the bypass away from its default
    through the controller, as the host's edits do while it is stopped. */
testing::AssertionResult moveAwayFromTheDefaults (PluginInstance& plugin)
{
    const std::pair<ParamID, ParamValue> edits[] {
        {ids::sourceFrequency, normalised::frequency (415.0)},
        {ids::targetFrequency, normalised::frequency (450.0)},
        {ids::volume, normalised::volume (-12.0)},
        {ids::bypass, 1.0},
    };

    for (const auto& [id, value] : edits)
        if (plugin.controller().setParamNormalized (id, value) != kResultTrue)
            return testing::AssertionFailure() << "setParamNormalized refused " << id;

    return testing::AssertionSuccess();
}

testing::AssertionResult valuesMatch (const std::vector<ParamValue>& actual, const std::vector<ParamValue>& expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " values, expected " << expected.size();

    for (std::size_t i = 0; i < actual.size(); ++i)
        if (std::abs (actual[i] - expected[i]) > normalisedTolerance)
            return testing::AssertionFailure() << "value " << i << " is " << actual[i] << ", expected " << expected[i];

    return testing::AssertionSuccess();
}
} // namespace

TEST_F (State, NewInstanceChunkIsOneZlibStreamThenTheTrailer)
{
    Bytes chunk;
    ASSERT_TRUE (plugin->getState (chunk));
    ASSERT_GT (chunk.size(), trailerSize + 2);

    EXPECT_EQ (chunk[0], 0x78);
    EXPECT_EQ (chunk[1], 0x9C);

    const auto stream = withoutTrailer (chunk);
    const auto inflated = inflateStream (stream);
    EXPECT_TRUE (inflated.complete);
    EXPECT_EQ (inflated.consumed, stream.size()) << "the stream does not end where the trailer begins";
    EXPECT_EQ (inflated.payload.size(), payloadSize);
    EXPECT_TRUE (endsWithClientTrailer (chunk, false));
}

TEST_F (State, RoundTripIntoASecondInstanceCarriesEveryValue)
{
    ASSERT_TRUE (moveAwayFromTheDefaults (*plugin));
    Bytes chunk;
    ASSERT_TRUE (plugin->getState (chunk));

    PluginInstance restored (bundle);
    ASSERT_TRUE (restored.ready());
    ASSERT_FALSE (valuesMatch (controllerValues (restored), controllerValues (*plugin)));

    ASSERT_TRUE (restored.restoreState (chunk));

    EXPECT_TRUE (valuesMatch (controllerValues (restored), controllerValues (*plugin)));

    Bytes restoredChunk;
    ASSERT_TRUE (restored.getState (restoredChunk));
    EXPECT_EQ (restoredChunk, chunk);
}

// A corrupt chunk whose trailer gives the private data a length beyond the
// chunk itself: no read may follow it outside the chunk. The chunk is then read
// as the processor's state alone, so its values arrive and the bypass, which
// only the private data holds, stays as it was.
TEST_F (State, TrailerLengthBeyondTheChunkStillRestoresTheProcessorValues)
{
    ASSERT_TRUE (moveAwayFromTheDefaults (*plugin));
    Bytes chunk;
    ASSERT_TRUE (plugin->getState (chunk));
    ASSERT_TRUE (endsWithClientTrailer (chunk, true));

    auto expected = controllerValues (*plugin);
    expected[bypassIndex] = 0.0;

    // The whole chunk's length; and one whose low 32 bits, all that the read
    // of the private data takes, ask for a megabyte a terabyte away.
    const std::uint64_t bogusLengths[] { chunk.size(), (std::uint64_t { 1 } << 40) + (1 << 20) };

    for (const auto length : bogusLengths)
    {
        constexpr std::size_t identifierSize = 15;
        auto corrupt = chunk;
        const auto lengthField = corrupt.end() - static_cast<std::ptrdiff_t> (identifierSize + sizeof (length));

        for (std::size_t i = 0; i < sizeof (length); ++i)
            lengthField[static_cast<std::ptrdiff_t> (i)] = static_cast<std::uint8_t> (length >> (8 * i));

        PluginInstance restored (bundle);
        ASSERT_TRUE (restored.ready());
        ASSERT_TRUE (restored.restoreState (corrupt)) << "length " << length;
        EXPECT_TRUE (valuesMatch (controllerValues (restored), expected)) << "length " << length;
    }
}

//==============================================================================
namespace
{
Bytes emptyChunk (const Bytes&)
{
    return {};
}

Bytes garbage (const Bytes&)
{
    return randomBytes (200, 1);
}

Bytes gzipOfThePayload (const Bytes& chunk)
{
    return gzip (inflateStream (withoutTrailer (chunk)).payload);
}

// Two bytes of deflate data hold at most one literal: the stream ends before
// the tree's type has been read.
Bytes truncatedToFourBytes (const Bytes& chunk)
{
    return {chunk.begin(), chunk.begin() + 4};
}

// The trailer keeps the bypass that the instance has, so that only the
// processor's part could change anything.
Bytes garbageInsideAValidTrailer (const Bytes&)
{
    auto bytes = randomBytes (100, 2);
    const auto trailer = clientTrailer (true);
    bytes.insert (bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}
} // namespace

struct MalformedChunk
{
    const char* name;
    Bytes (*make) (const Bytes& otherInstancesChunk);
    tresult componentAnswer;
};

void PrintTo (const MalformedChunk& m, std::ostream* os)
{
    *os << m.name;
}

class MalformedChunks : public PluginTest,
                        public testing::WithParamInterface<MalformedChunk>
{
};

// The instance holds values far from the defaults, and each chunk is built from
// a new instance's, so a chunk that got through would show.
TEST_P (MalformedChunks, LeaveEveryValueAsItWas)
{
    ASSERT_TRUE (moveAwayFromTheDefaults (*plugin));
    Bytes before;
    ASSERT_TRUE (plugin->getState (before));
    const auto valuesBefore = controllerValues (*plugin);

    PluginInstance fresh (bundle);
    ASSERT_TRUE (fresh.ready());
    Bytes freshChunk;
    ASSERT_TRUE (fresh.getState (freshChunk));

    MemoryStream stream (GetParam().make (freshChunk));
    EXPECT_EQ (plugin->component().setState (&stream), GetParam().componentAnswer);
    stream.seek (0, IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ (plugin->controller().setComponentState (&stream), kResultOk);

    Bytes after;
    ASSERT_TRUE (plugin->getState (after));
    EXPECT_EQ (after, before);
    EXPECT_TRUE (valuesMatch (controllerValues (*plugin), valuesBefore));
}

INSTANTIATE_TEST_SUITE_P (State, MalformedChunks,
                          testing::Values (MalformedChunk {"Empty", emptyChunk, kResultFalse},
                                           MalformedChunk {"Garbage", garbage, kResultTrue},
                                           MalformedChunk {"GzipOfAValidPayload", gzipOfThePayload, kResultTrue},
                                           MalformedChunk {"TruncatedToFourBytes", truncatedToFourBytes, kResultTrue},
                                           MalformedChunk {"GarbageInsideAValidTrailer", garbageInsideAValidTrailer, kResultTrue}),
                          [] (const testing::TestParamInfo<MalformedChunk>& p) { return std::string (p.param.name); });
