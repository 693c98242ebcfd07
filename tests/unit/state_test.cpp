/*
 * Pins down how the processor's state is saved and read back: one zlib stream around a serialised
 * tree with a PARAM child for each parameter. Payloads are put together byte by byte or through
 * the framework's own tree, handed to a processor, and judged by the parameter values and often by
 * the next save. The input falls into three groups: blobs that are refused and change nothing,
 * usable trees that are normalised, and corrupt payloads that are read as far as they go.
 */
#include "processor.h"
#include "state_blobs.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using namespace vantore::test;

Bytes inflate (const Bytes& stream)
{
    // The false makes this read straight from the vector without a copy, so stream has to stay
    // alive until out is filled. The -1 below means everything up to the end.
    juce::MemoryInputStream in (stream.data(), stream.size(), false);
    juce::GZIPDecompressorInputStream zlib (in);
    juce::MemoryOutputStream out;
    out.writeFromInputStream (zlib, -1);
    return bytesOf (out.getMemoryBlock());
}

juce::ValueTree readState (const Bytes& stream)
{
    const auto payload = inflate (stream);
    return juce::ValueTree::readFromData (payload.data(), payload.size());
}

struct Values
{
    float source, target, volume;
    // Equality is exact, which suits values that took the same rounding on both sides. The stream
    // operator below lets a failed comparison print the three numbers.
    bool operator== (const Values& o) const { return source == o.source && target == o.target && volume == o.volume; }
};

std::ostream& operator<< (std::ostream& os, const Values& v)
{
    return os << v.source << " / " << v.target << " / " << v.volume;
}

Values valuesOf (vantore::Processor& processor)
{
    return { processor.params.getRawParameterValue ("source-a4-frequency")->load(),
             processor.params.getRawParameterValue ("target-a4-frequency")->load(),
             processor.params.getRawParameterValue ("volume-db")->load() };
}

void setValues (vantore::Processor& processor, Values v)
{
    const std::pair<const char*, float> values[] { { "source-a4-frequency", v.source },
                                                   { "target-a4-frequency", v.target },
                                                   { "volume-db", v.volume } };

    for (const auto& [id, value] : values)
    {
        auto* p = processor.params.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
}

Bytes text (const char* s)
{
    // The + 1 takes in the terminating zero, which ends each name in the serialised tree. Without
    // it a name would run into the next field.
    return { s, s + std::strlen (s) + 1 };
}

Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;

    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());

    return all;
}

// Builds a property value the way the tree format stores a double: a length field of two bytes, a
// type marker and eight bytes of number, 11 in all. The length 9 counts marker and number
// together. memcpy keeps the machine's byte order, so the result matches the format on
// little-endian machines.
Bytes doubleVar (double value)
{
    Bytes b (11);
    b[0] = 0x01;
    b[1] = 0x09;
    b[2] = 0x04;
    std::memcpy (b.data() + 3, &value, sizeof (value));
    return b;
}

Bytes paramPayload (const char* id, double value)
{
    // The length covers the type marker and the terminating zero as well as the characters:
    // volume-db has 9, so 11 is written. It has to fit one byte, which limits id to 253
    // characters.
    const auto length = static_cast<uint8_t> (std::strlen (id) + 2);
    return concat ({ text ("PARAM"), { 0x01, 0x02 }, text ("id"), { 0x01, length, 0x05 }, text (id),
                     text ("value"), doubleVar (value), { 0x00 } });
}

//==============================================================================
TEST (State, NewInstanceWritesTheDefaultTreeAsAZlibStream)
{
    vantore::Processor processor;
    const auto blob = stateOf (processor);

    ASSERT_GE (blob.size(), 2u);
    EXPECT_EQ (blob[0], 0x78);
    EXPECT_EQ (blob[1], 0x9c);

    const auto expected = concat ({ text ("PARAMS"), { 0x00, 0x01, 0x03 },
                                    paramPayload ("source-a4-frequency", 440.0),
                                    paramPayload ("target-a4-frequency", 432.0),
                                    paramPayload ("volume-db", 0.0) });
    // Ten bytes of root, two children of 52 and one of 42 make 156. This checks the builders
    // themselves before their result is used to judge the processor.
    ASSERT_EQ (expected.size(), 156u);
    EXPECT_EQ (inflate (blob), expected);

    // The whole blob is one zlib stream at the default level, nothing around it.
    EXPECT_EQ (blob, compress (expected));
}

TEST (State, ValuesAreStoredWithFloatPrecision)
{
    vantore::Processor processor;
    setValues (processor, { 441.3f, 380.0f, -3.1f });

    const auto state = readState (stateOf (processor));
    for (int i : { 0, 2 })
    {
        const auto stored = static_cast<double> (state.getChild (i)["value"]);
        const auto* id = state.getChild (i)["id"].toString().toRawUTF8();
        EXPECT_EQ (stored, static_cast<double> (processor.params.getRawParameterValue (id)->load())) << id;
        // Narrowing to float and widening again changes nothing only if the value already fits a
        // float. -3.1 is stored as about -3.0999999046, which is why the check after the loop can
        // tell the two apart.
        EXPECT_EQ (stored, static_cast<double> (static_cast<float> (stored))) << id;
    }
    EXPECT_NE (static_cast<double> (state.getChild (2)["value"]), -3.1);
}

TEST (State, RoundTripIntoAnotherInstance)
{
    vantore::Processor a, b;
    setValues (a, { 452.5f, 401.0f, -12.5f });
    a.setCurrentProgram (2);
    // Choosing a program sets references of its own, so the values are set once more to make sure
    // the blob holds them.
    setValues (a, { 452.5f, 401.0f, -12.5f });
    b.setCurrentProgram (5);

    const auto blob = stateOf (a);
    restore (b, blob);

    EXPECT_EQ (valuesOf (b), (Values { 452.5f, 401.0f, -12.5f }));
    EXPECT_EQ (b.getCurrentProgram(), 5);
    EXPECT_EQ (stateOf (b), blob);
}

TEST (State, RestoredVolumeReachesTheGain)
{
    vantore::Processor processor;
    const auto blob = compress (serialise (paramsTree ({ param ("volume-db", -60.0) })));
    restore (processor, blob);

    // A constant 1.0 makes the output equal to the gain: -60 dB is 10^(-60/20) = 0.001. The last
    // of the 8820 samples is read, which leaves a gliding gain time to arrive. prepareToPlay has
    // not been called, and the restored gain still has to apply.
    juce::AudioBuffer<float> buffer (1, 8820);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 8820);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (buffer.getSample (0, 8819), 0.001f, 1.0e-9f);
}

struct RefusedCase
{
    const char* name;
    Bytes blob;
};

TEST (State, MalformedBlobsChangeNothing)
{
    const auto valid = serialise (paramsTree ({ param ("source-a4-frequency", 400.0),
                                                param ("target-a4-frequency", 400.0),
                                                param ("volume-db", -1.0) }));
    const auto zlib = compress (valid);

    std::mt19937 random (1234);
    Bytes noise (512);
    for (auto& b : noise)
        b = static_cast<uint8_t> (random());

    // Cut off inside the root's type name, before it has been read whole.
    const auto cutBeforeType = [&] {
        // Four bytes are PARA, without the rest of PARAMS. The zlib stream around them is
        // complete, so the refusal has to come from reading the payload.
        const Bytes partial (valid.begin(), valid.begin() + 4);
        auto stream = compress (partial);
        return stream;
    }();

    // 31 and -15 are zlib window settings: 15 + 16 asks for a gzip wrapper, a negative number for
    // deflate data with no wrapper. The broken header fails zlib's rule that its two bytes, read
    // as one number, divide by 31: 0x7800 leaves 30, while 0x789c leaves 0.
    const RefusedCase cases[] {
        { "empty", {} },
        { "gzip holding a valid tree", compress (valid, 31) },
        { "raw deflate holding a valid tree", compress (valid, -15) },
        { "the plain tree without compression", valid },
        { "plain bytes", text ("not a state at all") },
        { "type params in lower case", compress (serialise (paramsTree ({ param ("volume-db", -1.0) }, "params"))) },
        { "type PARAM", compress (serialise (param ("volume-db", -1.0))) },
        { "type JUCEPrivateData", compress (serialise (juce::ValueTree ("JUCEPrivateData").setProperty ("Bypass", true, nullptr))) },
        { "a payload that starts with an empty text", compress (concat ({ { 0x00 }, valid })) },
        { "stream cut before the type is read", cutBeforeType },
        { "the zlib header alone", Bytes (zlib.begin(), zlib.begin() + 2) },
        { "a broken zlib header", concat ({ { 0x78, 0x00 }, Bytes (zlib.begin() + 2, zlib.end()) }) },
        { "random bytes", noise },
    };

    for (const auto& c : cases)
    {
        vantore::Processor processor;
        // None of these values is a default or occurs in the valid tree, so both a reset and an
        // accidental read would show.
        const Values before { 450.0f, 420.0f, -20.0f };
        setValues (processor, before);
        const auto stateBefore = stateOf (processor);

        restore (processor, c.blob);

        EXPECT_EQ (valuesOf (processor), before) << c.name;
        // Unknown properties and children are kept in the saved tree, so equal values alone would
        // not prove that nothing got in.
        EXPECT_EQ (stateOf (processor), stateBefore) << c.name;
    }
}

TEST (State, NegativeOrNullSizesReadNothing)
{
    vantore::Processor processor;
    // The blob itself is valid and would set the volume to -1, so the defaults at the end show
    // that no call read it. The smallest int is tried as well because it cannot be negated without
    // overflow.
    const auto blob = compress (serialise (paramsTree ({ param ("volume-db", -1.0) })));

    processor.setStateInformation (blob.data(), -static_cast<int> (blob.size()));
    processor.setStateInformation (blob.data(), std::numeric_limits<int>::min());
    processor.setStateInformation (nullptr, static_cast<int> (blob.size()));

    EXPECT_EQ (valuesOf (processor), (Values { 440.0f, 432.0f, 0.0f }));
}

struct AcceptedCase
{
    const char* name;
    juce::ValueTree tree;
    Values expected;
};

TEST (State, PartialAndOutOfRangeTreesAreNormalised)
{
    const Values before { 450.0f, 420.0f, -20.0f };

    // A parameter without a child keeps its value, as the volume stays at -20 in the first case. A
    // child that has no value, or NaN, gives the default: 432 for the target, 440 for the source.
    // Numbers are limited to the range and rounded to its steps, so 500 becomes 460 and 441.23
    // becomes 441.2. 1.0e300 is beyond what a float can hold and still has to end at 12.
    const AcceptedCase cases[] {
        { "without the volume", paramsTree ({ param ("source-a4-frequency", 444.0), param ("target-a4-frequency", 415.0) }), { 444.0f, 415.0f, -20.0f } },
        { "target without a value", paramsTree ({ param ("target-a4-frequency", {}) }), { 450.0f, 432.0f, -20.0f } },
        { "values beyond the ranges", paramsTree ({ param ("source-a4-frequency", 500.0), param ("target-a4-frequency", -1.0e30), param ("volume-db", 1.0e300) }), { 460.0f, 380.0f, 12.0f } },
        { "values off the grid", paramsTree ({ param ("source-a4-frequency", 441.23), param ("volume-db", -6.04) }), { 441.2f, 420.0f, -6.0f } },
        { "a value that is a text", paramsTree ({ param ("source-a4-frequency", "444.0") }), { 444.0f, 420.0f, -20.0f } },
        { "a value that is not a number", paramsTree ({ param ("source-a4-frequency", std::numeric_limits<double>::quiet_NaN()), param ("volume-db", -6.0) }), { 440.0f, 420.0f, -6.0f } },
        { "children in another order", paramsTree ({ param ("volume-db", 3.0), param ("source-a4-frequency", 400.0) }), { 400.0f, 420.0f, 3.0f } },
        { "no children", paramsTree ({}), before },
    };

    for (const auto& c : cases)
    {
        vantore::Processor processor;
        setValues (processor, before);
        restore (processor, compress (serialise (c.tree)));

        const auto after = valuesOf (processor);
        EXPECT_NEAR (after.source, c.expected.source, 1.0e-3f) << c.name;
        EXPECT_NEAR (after.target, c.expected.target, 1.0e-3f) << c.name;
        EXPECT_NEAR (after.volume, c.expected.volume, 1.0e-3f) << c.name;

        // Whatever was restored, the next save holds all three values, in range.
        const auto saved = readState (stateOf (processor));
        for (const auto* id : { "source-a4-frequency", "target-a4-frequency", "volume-db" })
        {
            // Children are looked up by id because their order follows the restored tree. One that
            // was missing there has to exist by now.
            const auto child = saved.getChildWithProperty ("id", id);
            ASSERT_TRUE (child.isValid()) << c.name << " " << id;
            auto* parameter = processor.params.getParameter (id);
            EXPECT_FLOAT_EQ (static_cast<float> (child["value"]), parameter->convertFrom0to1 (parameter->getValue())) << c.name << " " << id;
        }
    }
}

TEST (State, StreamCutAfterTheTypeUsesWhatWasRead)
{
    const auto whole = serialise (paramsTree ({ param ("source-a4-frequency", 400.0),
                                                param ("target-a4-frequency", 401.0),
                                                param ("volume-db", -1.0) }));

    // The first child is 52 bytes from offset 10; cut the stream inside the second.
    const Bytes firstChildOnly (whole.begin(), whole.begin() + 10 + 52 + 20);
    // The cut leaves 82 bytes. The second child starts at 62, and 14 of its 20 bytes go to names,
    // counts and lengths, so its id reads just "target". That names no parameter, and 432 is the
    // default.
    auto stream = compress (firstChildOnly);

    vantore::Processor processor;
    restore (processor, stream);
    EXPECT_EQ (valuesOf (processor), (Values { 400.0f, 432.0f, 0.0f }));

    // A zlib stream whose checksum is missing still counts up to where it ends.
    const auto complete = compress (whole);
    vantore::Processor other;
    restore (other, Bytes (complete.begin(), complete.end() - 4));
    EXPECT_EQ (valuesOf (other), (Values { 400.0f, 401.0f, -1.0f }));
}

/** A zlib stream holding the payload in one stored block that is not the
    last, then either nothing more (the stream just ends) or a block of the
    invalid type 3 (the stream breaks off there, corrupt). */
Bytes storedThen (const Bytes& payload, bool corrupt)
{
    // A stored block gives its length in 16 bits and then the same bits inverted, low byte first:
    // the 85 bytes of the first case below become 55 00 aa ff. A payload has to stay below 65536
    // bytes.
    const auto length = static_cast<uint16_t> (payload.size());
    const auto inverse = static_cast<uint16_t> (~length);
    const Bytes header { 0x78, 0x01, 0x00,
                         static_cast<uint8_t> (length), static_cast<uint8_t> (length >> 8),
                         static_cast<uint8_t> (inverse), static_cast<uint8_t> (inverse >> 8) };
    // Bits are read from the low end: 1 marks a last block, and the next two, 11, are the type 3
    // that deflate does not define.
    const Bytes invalidBlock { 0x07 };
    return concat ({ header, payload, corrupt ? invalidBlock : Bytes {} });
}

// The last child's "id" says it holds ten bytes, but the payload stops after
// the nine of "volume-db". Where the stream merely ends, the framework reads
// the nine and the child names the volume, which takes its default for want of
// a "value". Where it breaks off, the read that reaches past the break gives
// nothing, the child names nothing and the volume keeps its value. (zlib
// reports the fault in the call that hands out the last byte before it, and
// that byte is lost; one more byte stands there to be lost.)
TEST (State, AnIdCutByTheEndOfTheStreamCountsOnlyWhereTheStreamEnds)
{
    const auto payload = concat ({ text ("PARAMS"), { 0x00, 0x01, 0x02 },
                                   paramPayload ("source-a4-frequency", 400.0),
                                   text ("PARAM"), { 0x01, 0x02 }, text ("id"), { 0x01, 0x0b, 0x05 },
                                   { 'v', 'o', 'l', 'u', 'm', 'e', '-', 'd', 'b' } });

    const struct
    {
        const char* name;
        Bytes stream;
        Values expected;
    } cases[] { { "the stream ends", storedThen (payload, false), { 400.0f, 420.0f, 0.0f } },
                { "the stream breaks off", storedThen (concat ({ payload, { 'x' } }), true), { 400.0f, 420.0f, -20.0f } } };

    for (const auto& c : cases)
    {
        vantore::Processor processor;
        setValues (processor, { 450.0f, 420.0f, -20.0f });
        restore (processor, c.stream);
        EXPECT_EQ (valuesOf (processor), c.expected) << c.name;
    }
}

TEST (State, UnknownChildrenAndPropertiesAreWrittenBack)
{
    // The three known values lie on their steps and within range, and each has its child, so
    // normalising changes nothing and the saved tree can be compared whole.
    auto tree = paramsTree ({ param ("source-a4-frequency", 400.0),
                              param ("unknown-parameter", 3.0),
                              param ("target-a4-frequency", 401.0),
                              param ("volume-db", -1.0) });
    tree.setProperty ("note", "kept", nullptr);

    vantore::Processor processor;
    restore (processor, compress (serialise (tree)));

    const auto saved = readState (stateOf (processor));
    EXPECT_TRUE (saved.isEquivalentTo (tree));
}

struct HostileCase
{
    const char* name;
    Bytes payload;
};

// Payloads that would make a naive reader allocate without end, loop for
// billions of steps, recurse until the stack runs out or overflow an int.
TEST (State, CorruptCountsDepthsAndSizesAreReadWithinBounds)
{
    const auto volumeChild = paramPayload ("volume-db", -6.0);
    const auto deep = [] {
        Bytes nested;
        // Each round adds five bytes: the name A with its zero, no properties, and a count of one
        // child, which is the next round. 200000 rounds make a million bytes.
        for (int i = 0; i < 200000; ++i)
            nested.insert (nested.end(), { 'A', 0x00, 0x00, 0x01, 0x01 });
        return nested;
    }();

    // Counts and sizes begin with a byte that tells how many bytes follow, lowest first: 04 ff ff
    // ff 7f is 2147483647. The top bit of that first byte marks a negative number.
    const HostileCase cases[] {
        { "two billion children", concat ({ text ("PARAMS"), { 0x00, 0x04, 0xff, 0xff, 0xff, 0x7f }, volumeChild }) },
        { "two billion properties", concat ({ text ("PARAMS"), { 0x04, 0xff, 0xff, 0xff, 0x7f } }) },
        { "the most negative count", concat ({ text ("PARAMS"), { 0x00, 0x84, 0x00, 0x00, 0x00, 0x80 }, volumeChild }) },
        { "an array of two billion", concat ({ text ("PARAMS"), { 0x01 }, text ("a"), { 0x01, 0x02, 0x07, 0x04, 0xff, 0xff, 0xff, 0x7f }, { 0x00 } }) },
        { "a block of two gigabytes", concat ({ text ("PARAMS"), { 0x01 }, text ("b"), { 0x04, 0xff, 0xff, 0xff, 0x7f, 0x08 }, { 0x00 } }) },
        { "children nested 200000 deep", concat ({ text ("PARAMS"), { 0x00, 0x01, 0x01 }, deep }) },
        { "a name that is not UTF-8", concat ({ text ("PARAMS"), { 0x01, 0xc3, 0x28, 0x00 }, doubleVar (1.0), { 0x01, 0x01 }, volumeChild }) },
        { "a name whose lead byte lacks its continuation", concat ({ text ("PARAMS"), { 0x01, 0x5c, 0xc9, 0xc0, 0x00 }, doubleVar (1.0), { 0x01, 0x01 }, volumeChild }) },
        { "a child type whose lead byte lacks its continuation", concat ({ text ("PARAMS"), { 0x00, 0x01, 0x02 }, volumeChild, { 0xc9, 0xc0, 0x00, 0x00, 0x00 } }) },
        { "eight megabytes of one name", concat ({ text ("PARAMS"), { 0x01 }, Bytes (8 << 20, 'x') }) },
    };

    for (const auto& c : cases)
    {
        vantore::Processor processor;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The payload is compressed inside the measured time, so the two seconds cover that as
        // well as the reading.
        restore (processor, compress (c.payload));

        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0) << c.name;

        for (auto* parameter : processor.getParameters())
        {
            const auto value = parameter->getValue();
            // NaN fails both comparisons, so it is caught here too.
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << c.name;
        }

        // Whatever it kept, the state it writes reads back the same.
        const auto written = stateOf (processor);
        vantore::Processor other;
        restore (other, written);
        EXPECT_EQ (stateOf (other), written) << c.name;
    }
}

TEST (State, ValuesAfterACorruptCountAreStillRead)
{
    // A child count far beyond what follows: the children that are there count.
    vantore::Processor processor;
    restore (processor, compress (concat ({ text ("PARAMS"), { 0x00, 0x04, 0xff, 0xff, 0xff, 0x7f },
                                            paramPayload ("volume-db", -6.0) })));
    EXPECT_EQ (valuesOf (processor), (Values { 440.0f, 432.0f, -6.0f }));
}

TEST (State, OutOfRangeValuesAreNotWrittenBackWhenTheParametersAlreadyStandAtTheEnds)
{
    vantore::Processor processor;
    // Limiting 500 gives 460, where the parameter already stands, so restoring moves no value. The
    // saved tree has to be corrected even without such a change, or 500 would be written back.
    setValues (processor, { 460.0f, 380.0f, 12.0f });
    restore (processor, compress (serialise (paramsTree ({ param ("source-a4-frequency", 500.0),
                                                           param ("target-a4-frequency", -1.0e30),
                                                           param ("volume-db", 1.0e9) }))));

    const auto saved = readState (stateOf (processor));
    EXPECT_EQ (static_cast<double> (saved.getChild (0)["value"]), 460.0);
    EXPECT_EQ (static_cast<double> (saved.getChild (1)["value"]), 380.0);
    EXPECT_EQ (static_cast<double> (saved.getChild (2)["value"]), 12.0);
}

TEST (State, AChildWhoseIdIsANumberNamesNoParameter)
{
    vantore::Processor processor;
    setValues (processor, { 450.0f, 420.0f, -20.0f });

    juce::ValueTree numbered ("PARAM");
    // The child has no "value". If it were matched to a parameter, that one would fall to its
    // default, so three unchanged values show it was passed over.
    numbered.setProperty ("id", 0.0, nullptr);
    restore (processor, compress (serialise (paramsTree ({ numbered }))));

    EXPECT_EQ (valuesOf (processor), (Values { 450.0f, 420.0f, -20.0f }));
}

TEST (State, ARestoredStateDoesNotMoveTheProgram)
{
    vantore::Processor processor;
    processor.setCurrentProgram (2);
    // 415 to 440 is the pair that program 7 gives in the sound tests, so a program derived from
    // the restored values would not stay at 2.
    restore (processor, compress (serialise (paramsTree ({ param ("source-a4-frequency", 415.0),
                                                           param ("target-a4-frequency", 440.0) }))));
    EXPECT_EQ (processor.getCurrentProgram(), 2);
}

} // namespace
