#pragma once

#include <locale>

namespace vantore::test
{

/** Makes a locale whose decimal separator is a comma the global C++ locale, as
    a host may do, for as long as it lives. */
class ScopedCommaDecimalLocale
{
public:
    ScopedCommaDecimalLocale()
        : previous (std::locale::global (std::locale (std::locale::classic(), new CommaDecimal)))
    {
    }

    ~ScopedCommaDecimalLocale() { std::locale::global (previous); }

private:
    struct CommaDecimal final : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    std::locale previous;
};

} // namespace vantore::test
