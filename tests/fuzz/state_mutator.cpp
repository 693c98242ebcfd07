// Mutates saved-state blobs where it matters: inside the inflated tree
// whenever the input inflates, so that the fuzzer reaches past the zlib layer
// into the tree reader and the restore, and in the compressed bytes otherwise.

#include "fuzz_entry_points.h"
#include "zlib_blob.h"

#include <algorithm>
#include <random>

namespace
{

using vantore::fuzz::Bytes;

// The tree is mutated with room to grow, up to a limit. One time in eight the
// compressed bytes are mutated instead, and one re-compressed stream in
// sixteen is cut short, so that corrupt and broken-off streams keep being
// tried; one in four is compressed at another level than the default.
constexpr size_t maxPayloadSize = 1 << 16;
constexpr size_t payloadGrowth = 256;
constexpr unsigned rawMutationOneIn = 8;
constexpr unsigned cutStreamOneIn = 16;
constexpr unsigned otherCompressionLevelOneIn = 4;
constexpr int compressionLevels = 10;

constexpr size_t zlibHeaderSize = 2;

/** Head of one sequence, tail of the other, each cut at a random point. */
Bytes splice (const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize, std::minstd_rand& random)
{
    const auto head = random() % (firstSize + 1);
    const auto tail = random() % (secondSize + 1);
    Bytes joined (first, first + head);
    joined.insert (joined.end(), second + tail, second + secondSize);
    return joined;
}

int compressionLevelFor (std::minstd_rand& random)
{
    if (random() % otherCompressionLevelOneIn == 0)
        return static_cast<int> (random() % compressionLevels);

    return vantore::fuzz::defaultCompressionLevel;
}

Bytes compressForMutation (const Bytes& payload, std::minstd_rand& random)
{
    auto blob = vantore::fuzz::deflateToZlib (payload.data(), payload.size(), compressionLevelFor (random));

    if (blob.size() > zlibHeaderSize && random() % cutStreamOneIn == 0)
        blob.resize (zlibHeaderSize + random() % (blob.size() - zlibHeaderSize));

    return blob;
}

size_t copyOut (const Bytes& blob, uint8_t* out, size_t maxSize)
{
    const auto n = std::min (blob.size(), maxSize);
    std::copy_n (blob.begin(), n, out);
    return n;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);
    auto payload = vantore::fuzz::inflateFromZlib (data, size, maxPayloadSize);

    if (! payload.has_value() || random() % rawMutationOneIn == 0)
        return LLVMFuzzerMutate (data, size, maxSize);

    const auto used = payload->size();
    payload->resize (std::min (maxPayloadSize, 2 * used + payloadGrowth));
    payload->resize (LLVMFuzzerMutate (payload->data(), used, payload->size()));

    const auto blob = compressForMutation (*payload, random);

    if (blob.size() > maxSize)
        return LLVMFuzzerMutate (data, size, maxSize);

    return copyOut (blob, data, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver (const uint8_t* data1, size_t size1,
                                             const uint8_t* data2, size_t size2,
                                             uint8_t* out, size_t maxOutSize, unsigned int seed)
{
    std::minstd_rand random (seed);
    const auto first = vantore::fuzz::inflateFromZlib (data1, size1, maxPayloadSize);
    const auto second = vantore::fuzz::inflateFromZlib (data2, size2, maxPayloadSize);

    if (first.has_value() && second.has_value())
    {
        const auto payload = splice (first->data(), first->size(), second->data(), second->size(), random);
        const auto blob = compressForMutation (payload, random);

        if (blob.size() <= maxOutSize)
            return copyOut (blob, out, maxOutSize);
    }

    return copyOut (splice (data1, size1, data2, size2, random), out, maxOutSize);
}
