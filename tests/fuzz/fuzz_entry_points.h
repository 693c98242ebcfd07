#pragma once

#include <cstddef>
#include <cstdint>

// The functions through which libFuzzer drives the state fuzzer, and the one
// it offers back: its own mutator, which the custom mutator builds on.
extern "C"
{
    int LLVMFuzzerInitialize (int* argc, char*** argv);
    int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);
    size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);
    size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed);
    size_t LLVMFuzzerCustomCrossOver (const uint8_t* data1, size_t size1,
                                      const uint8_t* data2, size_t size2,
                                      uint8_t* out, size_t maxOutSize, unsigned int seed);
}
