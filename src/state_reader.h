#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantore
{

/** Reads the value tree that a saved state holds: a zlib stream of the
    framework's value-tree stream form.

    It gives the tree that juce::ValueTree::readFromStream would give for any
    state this plug-in or a host could sensibly hold, including a stream that
    ends early or turns corrupt (what was read up to there is kept, except a
    value whose content runs into a corrupt break, which is lost with it). Unlike that reader it is
    bounded for input that is corrupt or hostile: it never believes a count
    beyond what the bytes left could hold, never nests deeper than a saved state
    can, never inflates more than a state can need, and treats a name that is
    not valid UTF-8 as no name. An unreadable blob gives an invalid tree.
*/
juce::ValueTree readStateTree (const void* data, size_t sizeInBytes);

} // namespace vantore
