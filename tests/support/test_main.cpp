#include "desktop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // This program is the host of the windows its tests open, and like any host
    // it keeps X errors on a bare server from ending the process.
    vantore::test::ignoreXErrors();

    // Parameter trees, editors and look-and-feels need the message manager.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
