#pragma once

namespace vantore::host::normalised
{

/** The normalised values the host exchanges for the processor's parameters:
    the frequencies range over 380 to 460 Hz, the volume over -60 to 12 dB. */
constexpr double frequency (double hertz)
{
    return (hertz - 380.0) / 80.0;
}
constexpr double volume (double decibels)
{
    return (decibels + 60.0) / 72.0;
}

} // namespace vantore::host::normalised
