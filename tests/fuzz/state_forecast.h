#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantore::fuzz
{

/** What restoring a saved-state blob must do, worked out from the blob alone:
    inflated with zlib here and parsed by a value-tree reader of our own, which
    follows the framework's reading rules (the size of each read, what a read
    past the end yields, what a corrupt stream still delivers) but shares no
    code with it.
*/
struct RestoreForecast
{
    enum class Verdict
    {
        refused,  // the root's type is not "PARAMS": nothing may change
        accepted, // the root is a "PARAMS" tree: it becomes the state
        unknown   // the root's type is not plain ASCII, so the framework's
                  // reading of it (it decodes and re-encodes UTF-8) decides
    };

    /** What the root's children say about one parameter. */
    struct Parameter
    {
        /** Some child of the root carries the parameter's ID as its "id" text. */
        bool named = false;

        /** The "value" of the last such child, the one the parameter takes. */
        enum class Value
        {
            missing, // no "value", or one that is not a number
            number,  // a number, a bool, or an empty value (which reads as 0)
            other    // a text, a raw block or an array: not worked out here
        };

        Value value = Value::missing;
        double number = 0.0;
    };

    Verdict verdict = Verdict::refused;

    /** One entry for each asked-for parameter ID. Valid only when namesKnown. */
    std::array<Parameter, 3> parameters {};

    /** False when a type or property name, or a child's "id" text, is not
        plain ASCII: the framework's decoding of those is not modelled here.
    */
    bool namesKnown = false;
};

RestoreForecast forecastRestore (const uint8_t* data, size_t size, const std::array<std::string_view, 3>& parameterIDs);

} // namespace vantore::fuzz
