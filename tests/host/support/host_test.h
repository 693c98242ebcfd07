#pragma once

#include "plugin_instance.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantore::host
{

/** A test that needs the loaded bundle. */
class BundleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bundle.isLoaded()) << Bundle::path() << ": " << bundle.loadError();
    }

    Bundle& bundle = Bundle::instance();
};

/** A test on one plug-in instance, built afresh for each test. */
class PluginTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();

        if (HasFatalFailure())
            return;

        plugin = std::make_unique<PluginInstance> (bundle);
        ASSERT_TRUE (plugin->ready());
    }

    void TearDown() override
    {
        plugin.reset();
    }

    std::unique_ptr<PluginInstance> plugin;
};

} // namespace vantore::host
