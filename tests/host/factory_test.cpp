/*
 * Pins down the identity that the plug-in's bundle shows to a host: vendor details, the listed
 * classes with their IDs, and the interfaces an instance answers to. One table of expected classes
 * drives both the modern and the older ways of reading the class list, so the two cannot drift
 * apart unnoticed. The Factory tests need only the loaded bundle, while the Instance tests work on
 * a created plug-in and follow the links from component to controller and processor. Class IDs are
 * compared as plain 16-byte arrays.
 */
#include "host_test.h"
#include "plugin_ids.h"
#include "state_chunk.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

using namespace vantore::host;
using namespace Steinberg;

namespace
{
    using ClassId = std::array<std::uint8_t, 16>;

    // Each word most significant byte first, then the manufacturer and plug-in codes.
    constexpr ClassId componentId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'B', 'r', 'l', 'M', 'V', 'n', 't', 'r' };
    // Shares its first four and last eight bytes with the component's ID; only the third and
    // fourth groups of bytes tell the two classes apart.
    constexpr ClassId controllerId { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 'B', 'r', 'l', 'M', 'V', 'n', 't', 'r' };

    // The interface through which the client's controller finds the component's processor.
    constexpr ClassId processorInterfaceId { 0x01, 0x01, 0xAB, 0xAB, 0xAB, 0xCD, 0xEF, 0x01, 'B', 'r', 'l', 'M', 'V', 'n', 't', 'r' };

    // A TUID parameter is really a pointer, so it has no size or equality of its own; the copy
    // into an array gives both. The caller must pass at least 16 readable bytes.
    ClassId toClassId (const TUID tuid)
    {
        ClassId id {};
        std::memcpy (id.data(), tuid, id.size());
        return id;
    }

    /** A fixed-size text field of the factory's structures, compared byte for
        byte: the text, then zeros to the end of the field. */
    template <std::size_t size>
    testing::AssertionResult fieldHolds (const char8 (&field)[size], std::string_view text)
    {
        // A text as long as the field is refused too, as it would leave no room for the closing
        // zero: a field of 8 holds at most 7 characters.
        if (text.size() >= size)
            return testing::AssertionFailure() << "\"" << text << "\" does not fit a field of " << size;

        for (std::size_t i = 0; i < size; ++i)
        {
            // With "Fx" in a field of 8, bytes 0 and 1 must match the text and bytes 2 to 7 must
            // be zero, so leftovers behind the terminator are caught.
            const auto expected = i < text.size() ? text[i] : '\0';

            // strnlen keeps the message inside the field even when the terminator is missing.
            if (field[i] != expected)
                return testing::AssertionFailure() << "byte " << i << " is " << static_cast<int> (field[i])
                                                   << ", expected " << static_cast<int> (expected)
                                                   << " (field holds \"" << std::string_view (field, strnlen (field, size)) << "\")";
        }

        return testing::AssertionSuccess();
    }

    // An empty id means that the class must be present but its ID is not compared with a fixed
    // value.
    struct ExpectedClass
    {
        const char* category;
        std::optional<ClassId> id; // the framework's own compatibility class: its ID is not ours to fix
        const char* subCategories;
    };

    constexpr const char* vendor = "Brellmor";
    constexpr const char* name = "vanTore";
    constexpr const char* version = "1.0.0";
    constexpr const char* sdkVersion = "VST 3.7.12";
    constexpr int32 anyNumberOfInstances = 0x7FFFFFFF;

    // The position counts: entry i is compared with the factory's class i, and a later check
    // relies on the compatibility class being at index 2.
    const ExpectedClass expectedClasses[] {
        { "Audio Module Class", componentId, "Fx|Pitch Shift" },
        { "Component Controller Class", controllerId, "Fx|Pitch Shift" },
        { "Plugin Compatibility Class", std::nullopt, "" },
    };
}

using Factory = BundleTest;

TEST_F (Factory, InfoNamesVendorAddressesAndUnicodeFlag)
{
    PFactoryInfo info {};
    ASSERT_EQ (bundle.factory().get()->getFactoryInfo (&info), kResultOk);

    EXPECT_TRUE (fieldHolds (info.vendor, vendor));
    EXPECT_TRUE (fieldHolds (info.url, "https://brellmor.example.com"));
    EXPECT_TRUE (fieldHolds (info.email, "support@brellmor.example.com"));
    // The number fixes the whole flag word, so any further flag fails; the next check ties the
    // same value to its SDK name.
    EXPECT_EQ (info.flags, 16);
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

TEST_F (Factory, ListsComponentControllerAndCompatibilityClassInThatOrder)
{
    const auto& factory = bundle.factory();
    // The factory's own count and the length of the list it yields are checked separately. Both
    // must match before the loop, which indexes the table with the list's positions.
    ASSERT_EQ (factory.classCount(), std::size (expectedClasses));

    const auto infos = factory.classInfos();
    ASSERT_EQ (infos.size(), std::size (expectedClasses));

    for (std::size_t i = 0; i < infos.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "class " << i);
        const auto& info = infos[i];
        const auto& expected = expectedClasses[i];

        EXPECT_EQ (info.category(), expected.category);
        EXPECT_EQ (info.name(), name);
        EXPECT_EQ (info.vendor(), vendor);
        EXPECT_EQ (info.version(), version);
        EXPECT_EQ (info.sdkVersion(), sdkVersion);
        EXPECT_EQ (info.subCategoriesString(), expected.subCategories);
        EXPECT_EQ (info.classFlags(), 0u);
        EXPECT_EQ (info.cardinality(), anyNumberOfInstances);

        if (expected.id)
        {
            EXPECT_EQ (toClassId (info.ID().data()), *expected.id);
        }
    }

    // The compatibility class has no fixed ID to compare with, but it must not reuse either of
    // ours.
    EXPECT_NE (toClassId (infos[2].ID().data()), componentId);
    EXPECT_NE (toClassId (infos[2].ID().data()), controllerId);
}

// Hosts that do not use the Unicode variant read the same values from the
// older structures; these are compared byte for byte.
TEST_F (Factory, OlderClassInfoStructuresHoldTheSameBytes)
{
    // The base interface lacks getClassInfo2, so the second pointer comes from an interface query
    // and is null if the factory does not offer it.
    auto* factory = bundle.factory().get().get();
    auto factory2 = U::cast<IPluginFactory2> (factory);
    ASSERT_NE (factory2, nullptr);

    for (int32 i = 0; i < static_cast<int32> (std::size (expectedClasses)); ++i)
    {
        SCOPED_TRACE (testing::Message() << "class " << i);
        const auto& expected = expectedClasses[i];

        // Fresh, zeroed structures for each class, so nothing from the previous class can satisfy
        // a check.
        PClassInfo info {};
        ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
        EXPECT_TRUE (fieldHolds (info.category, expected.category));
        EXPECT_TRUE (fieldHolds (info.name, name));
        EXPECT_EQ (info.cardinality, anyNumberOfInstances);

        PClassInfo2 info2 {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_TRUE (fieldHolds (info2.category, expected.category));
        EXPECT_TRUE (fieldHolds (info2.name, name));
        EXPECT_TRUE (fieldHolds (info2.subCategories, expected.subCategories));
        EXPECT_TRUE (fieldHolds (info2.vendor, vendor));
        EXPECT_TRUE (fieldHolds (info2.version, version));
        EXPECT_TRUE (fieldHolds (info2.sdkVersion, sdkVersion));
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_EQ (info2.cardinality, anyNumberOfInstances);
        // Covers the compatibility class as well: its ID is not fixed, but both structures must
        // agree on it.
        EXPECT_EQ (toClassId (info2.cid), toClassId (info.cid));

        if (expected.id)
        {
            EXPECT_EQ (toClassId (info.cid), *expected.id);
        }
    }
}

//==============================================================================
using Instance = PluginTest;

TEST_F (Instance, ComponentNamesTheControllerClass)
{
    TUID controllerClass {};
    ASSERT_EQ (plugin->component().getControllerClassId (controllerClass), kResultTrue);
    EXPECT_EQ (toClassId (controllerClass), controllerId);
}

TEST_F (Instance, ComponentAnswersTheClientsProcessorInterfaceId)
{
    // The interface is not one of the SDK's, so the pointer is held as a plain FUnknown, enough to
    // test it and give it back.
    FUnknown* processor = nullptr;
    ASSERT_EQ (plugin->component().queryInterface (reinterpret_cast<const char*> (processorInterfaceId.data()),
                                                   reinterpret_cast<void**> (&processor)),
               kResultOk);
    ASSERT_NE (processor, nullptr);
    // A successful queryInterface hands out a reference, which is returned here so that the
    // component's count stays balanced.
    processor->release();
}

TEST_F (Instance, ComponentIsAudioProcessorOfFloatsOnly)
{
    EXPECT_EQ (plugin->processor().canProcessSampleSize (Vst::kSample32), kResultTrue);
    EXPECT_EQ (plugin->processor().canProcessSampleSize (Vst::kSample64), kResultFalse);
    EXPECT_EQ (plugin->processor().getTailSamples(), Vst::kNoTail);
}

// Across processes a host links the two sides through proxies that only pass
// messages; the client's controller then finds its processor by a message.
TEST_F (Instance, ControllerFindsTheProcessorThroughAMessageOnlyConnection)
{
    // A second instance from the same bundle, beside the fixture's own, since the kind of
    // connection is chosen at construction. It must be ready before anything is asked of it.
    PluginInstance proxied (bundle, Connection::proxied);
    ASSERT_TRUE (proxied.ready());
    EXPECT_EQ (proxied.parameters().size(), 5u);

    // An edit on the controller must reach the component's processor.
    ASSERT_EQ (proxied.controller().setParamNormalized (ids::bypass, 1.0), kResultTrue);
    // The edit is made on the controller but looked for in the saved state: bypass at 1.0 must
    // show up as true in the trailer that ends the chunk.
    std::vector<std::uint8_t> chunk;
    ASSERT_TRUE (proxied.getState (chunk));
    EXPECT_TRUE (endsWithClientTrailer (chunk, true));
}
