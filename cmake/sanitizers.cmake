# Sanitizer flags for the whole build, set before any target exists so that
# the JUCE modules (compiled as part of the shared code), our code and the
# tests all carry them. Libraries that come prebuilt from the system (Rubber
# Band, zlib, GoogleTest) stay uninstrumented.

# Adds libFuzzer's coverage instrumentation to a target whose code the fuzz
# targets call; does nothing outside the sanitizer build.
function(vantore_instrument_for_fuzzing target)
    if(VANTORE_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# The sanitizers' run time comes with the program that loads a plug-in module
# (a host, or a test that plays one), so in the sanitizer build the module is
# allowed to leave those symbols for the loader; JUCE links it with
# --no-undefined, and the option given later wins.
function(vantore_allow_sanitizer_symbols_from_loader target)
    if(VANTORE_SANITIZE)
        target_link_options(${target} PRIVATE -Wl,-z,undefs)
    endif()
endfunction()

if(NOT VANTORE_SANITIZE)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTORE_SANITIZE needs clang (libFuzzer); configure a fresh build directory, "
                        "or pass -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14")
endif()

# Undefined behaviour stops the program at once, so a test or fuzz run cannot
# pass over it; frame pointers keep the sanitizers' stack traces whole.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# LLVM's linker: the instrumented binaries carry a lot of debug information,
# which the system linker takes minutes over.
add_link_options(-fuse-ld=lld)
