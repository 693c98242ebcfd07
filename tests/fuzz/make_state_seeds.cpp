// Writes the state fuzzer's seed corpus into the directory given: the states
// this plug-in writes, the partial and unusual trees that other versions or
// hosts may hand back, and blobs of the kinds that are refused, so that the
// fuzzer starts from every branch of the restore.

#include "processor.h"
#include "state_blobs.h"
#include "zlib_blob.h"

#include <cstdio>
#include <limits>

namespace
{

using namespace vantore::test;

// The name becomes the file name in the output directory, so it must be unique: a second seed with
// the same name would replace the first.
struct Seed
{
    const char* name;
    Bytes blob;
};

// Same payload in a gzip wrapper: to zlib, 31 is the 15-bit window plus 16 for gzip. The
// forecast's plain inflateInit takes only a zlib header, so it refuses this blob.
Bytes gzip (const Bytes& payload)
{
    constexpr int gzipWindowBits = 31;
    return compress (payload, gzipWindowBits);
}

Bytes movedState()
{
    vantore::Processor processor;
    // Each value differs from its parameter's default, so a restore that falls back to defaults
    // shows up.
    const std::pair<const char*, float> values[] { { "source-a4-frequency", 441.3f },
                                                   { "target-a4-frequency", 415.0f },
                                                   { "volume-db", -3.1f } };

    for (const auto& [id, value] : values)
    {
        auto* parameter = processor.params.getParameter (id);
        // The host-facing setter takes a normalised 0..1 value, hence the conversion from Hz or
        // dB.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    return stateOf (processor);
}

// The unknown child sits between known ones, so a reader must get past it to reach the parameters
// that follow.
juce::ValueTree treeWithUnknownParts()
{
    auto tree = paramsTree ({ param ("source-a4-frequency", 400.0),
                              param ("unknown-parameter", 3.0),
                              param ("target-a4-frequency", 401.0),
                              param ("volume-db", -1.0) });
    tree.setProperty ("note", "kept", nullptr);
    return tree;
}

juce::ValueTree treeWithEveryKindOfValue()
{
    // In the forecast's readValue, the outer array raises valuesLeft from 0 to 4; after three
    // scalars the nested one takes it from 0 to 2.
    juce::Array<juce::var> list { 1, 2.5, "three", juce::Array<juce::var> { true, false } };
    const char block[] { 1, 2, 3, 4 };

    // The cast makes the var a 64-bit integer; a plain -7 would be stored as an int.
    auto child = param ("volume-db", juce::var (static_cast<juce::int64> (-7)));
    child.setProperty ("list", list, nullptr);
    child.setProperty ("block", juce::var (juce::MemoryBlock (block, sizeof (block))), nullptr);
    child.setProperty ("flag", true, nullptr);
    // Only the root's children name parameters, so this id one level deeper must not affect the
    // source frequency.
    child.appendChild (juce::ValueTree ("GRANDCHILD").setProperty ("id", "source-a4-frequency", nullptr), nullptr);

    return paramsTree ({ param ("source-a4-frequency", "444.0"),
                         param ("target-a4-frequency", 400),
                         child });
}

std::vector<Seed> seeds()
{
    vantore::Processor fresh;
    const auto defaultState = stateOf (fresh);

    constexpr size_t payloadLimit = 1 << 16;
    const auto defaultPayload = *vantore::fuzz::inflateFromZlib (defaultState.data(), defaultState.size(), payloadLimit);

    // The first 20 bytes hold the root and part of its first child.
    constexpr size_t cutInsideFirstChild = 20;
    // A zlib stream ends in a four-byte Adler-32. Without it the payload still inflates
    // completely, so the forecast accepts the tree.
    constexpr size_t checksumSize = 4;
    const Bytes hostTrailer { 0, 0, 0, 0, 0, 0, 0, 0, 'J', 'U', 'C', 'E' };

    auto withTrailer = defaultState;
    withTrailer.insert (withTrailer.end(), hostTrailer.begin(), hostTrailer.end());

    // For the out-of-range seed the fuzzer expects 500 to clamp to 460 and -1e30 to 380, while NaN
    // counts as missing and gives the default 0.
    return {
        { "default-state", defaultState },
        { "moved-state", movedState() },
        { "partial-tree", compress (serialise (paramsTree ({ param ("volume-db", -12.0) }))) },
        { "child-without-value", compress (serialise (paramsTree ({ param ("target-a4-frequency", {}) }))) },
        { "unknown-child-and-property", compress (serialise (treeWithUnknownParts())) },
        { "out-of-range-values", compress (serialise (paramsTree ({ param ("source-a4-frequency", 500.0),
                                                                   param ("target-a4-frequency", -1.0e30),
                                                                   param ("volume-db", std::numeric_limits<double>::quiet_NaN()) }))) },
        { "every-kind-of-value", compress (serialise (treeWithEveryKindOfValue())) },
        { "cut-inside-first-child", compress (Bytes (defaultPayload.begin(), defaultPayload.begin() + cutInsideFirstChild)) },
        { "without-checksum", Bytes (defaultState.begin(), defaultState.end() - checksumSize) },
        { "bytes-after-the-stream", withTrailer },
        { "lower-case-type", compress (serialise (paramsTree ({ param ("volume-db", -1.0) }, "params"))) },
        { "gzip-stream", gzip (defaultPayload) },
        { "uncompressed-tree", defaultPayload },
    };
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }

    // Must outlive every processor that seeds() creates, since parameter trees need the message
    // manager.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! directory.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    for (const auto& seed : seeds())
    {
        // Existing files of the same name are overwritten, so a rerun refreshes the seeds and
        // leaves other files in the directory alone.
        if (! directory.getChildFile (seed.name).replaceWithData (seed.blob.data(), seed.blob.size()))
        {
            std::fprintf (stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }

    return 0;
}
