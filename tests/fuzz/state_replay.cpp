// Runs the state fuzzer's checks once over given inputs (files, or
// directories of them) without libFuzzer, so that any build, with or without
// sanitizers, can replay the seeds and the committed regression inputs. A
// broken invariant aborts, naming the invariant; the input being replayed is
// named before it runs.

#include "fuzz_entry_points.h"

#include <juce_core/juce_core.h>

#include <sys/resource.h>

#include <cstdio>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VANTORE_REPLAY_UNDER_ASAN 1
 #endif
#elif defined(__SANITIZE_ADDRESS__)
 #define VANTORE_REPLAY_UNDER_ASAN 1
#endif

namespace
{

/** An input that makes the restore allocate without end must fail the replay
    quickly, not exhaust the machine. AddressSanitizer reserves vast address
    space of its own, so under it the sanitizer's RSS limit does this instead.
*/
void limitMemory()
{
   #if ! defined(VANTORE_REPLAY_UNDER_ASAN)
    constexpr rlim_t addressSpaceLimit = rlim_t { 8 } << 30;
    const rlimit limit { addressSpaceLimit, addressSpaceLimit };
    setrlimit (RLIMIT_AS, &limit);
   #endif
}

juce::Array<juce::File> inputsIn (const juce::File& place)
{
    if (! place.isDirectory())
        return { place };

    auto files = place.findChildFiles (juce::File::findFiles, false);
    files.sort();
    return files;
}

} // namespace

int main (int argc, char** argv)
{
    limitMemory();
    LLVMFuzzerInitialize (&argc, &argv);
    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        for (const auto& file : inputsIn (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i])))
        {
            juce::MemoryBlock blob;

            if (! file.loadFileAsData (blob))
            {
                std::fprintf (stderr, "cannot read %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }

            std::fprintf (stderr, "replaying %s\n", file.getFullPathName().toRawUTF8());
            LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (blob.getData()), blob.getSize());
            ++replayed;
        }
    }

    std::printf ("%d inputs replayed, every invariant held\n", replayed);
    return 0;
}
