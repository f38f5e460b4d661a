#pragma once

// The gaps in a recording of a steady tone: every run of GapMs or more below a twentieth of
// full scale between the tone's first and last loud sample. A tone played without a break
// has none (its zero crossings last a few microseconds); a speaker that ran dry, or audio cut
// from it, shows as one gap each time.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

struct ToneGaps
{
    int count = 0; ///< runs of at least GapMs below the threshold inside the tone
    double lostMs = 0; ///< their total length
    double toneMs = 0; ///< from the first to the last loud sample

    static constexpr double GapMs = 2.0;
    static constexpr double Threshold = 0.05; ///< of full scale
};

/// @p samples: one channel, scaled to [-1, 1], at @p rate frames a second.
inline ToneGaps toneGaps(const std::vector<float>& samples, int rate)
{
    ToneGaps result;
    const auto loud = [&](size_t i) { return std::abs(samples[i]) >= ToneGaps::Threshold; };
    size_t first = 0;
    while (first < samples.size() && !loud(first)) {
        ++first;
    }
    size_t last = samples.size();
    while (last > first && !loud(last - 1)) {
        --last;
    }
    if (first >= last) {
        return result;
    }
    result.toneMs = double(last - first) * 1000.0 / rate;
    const size_t shortest = size_t(std::ceil(ToneGaps::GapMs * rate / 1000.0));
    size_t run = 0;
    for (size_t i = first; i < last; ++i) {
        if (!loud(i)) {
            ++run;
            continue;
        }
        if (run >= shortest) {
            ++result.count;
            result.lostMs += double(run) * 1000.0 / rate;
        }
        run = 0;
    }
    return result;
}

/// One channel of interleaved 16-bit samples, scaled to [-1, 1].
inline std::vector<float> channelOf(const std::vector<int16_t>& interleaved, int channels, int channel)
{
    std::vector<float> result;
    result.reserve(interleaved.size() / size_t(channels));
    for (size_t i = size_t(channel); i < interleaved.size(); i += size_t(channels)) {
        result.push_back(float(interleaved[i]) / 32768.0f);
    }
    return result;
}

} // namespace TestSupport
