#pragma once

// The splices in a recording of a steady tone: every run of windows whose peak falls below
// half the tone's level without being silent (a gap, ToneGaps.h). Windows are longer than a
// period of the tone, so a steady tone's windows all peak at its level; audio made up for a
// shortfall, or cut and joined to what came next, shows as such a dip.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace TestSupport {

struct ToneSplices
{
    int count = 0; ///< dips below Dip of the tone's level that are not gaps
    double level = 0; ///< the tone's level: the median window peak, of full scale
    double toneMs = 0; ///< from the first to the last loud window

    static constexpr double WindowMs = 2.5; ///< longer than a period of 440 Hz (2.3 ms)
    static constexpr double Dip = 0.5;
    static constexpr double Silent = 0.05; ///< of full scale: a dip this deep is a gap
};

/// @p samples: one channel, scaled to [-1, 1], at @p rate frames a second.
inline ToneSplices toneSplices(const std::vector<float>& samples, int rate)
{
    ToneSplices result;
    const size_t window = std::max<size_t>(1, size_t(rate * ToneSplices::WindowMs / 1000));
    std::vector<float> peaks;
    for (size_t at = 0; at < samples.size(); at += window) {
        float peak = 0;
        for (size_t i = at; i < std::min(samples.size(), at + window); ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        peaks.push_back(peak);
    }
    const float top = peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
    size_t first = 0;
    while (first < peaks.size() && peaks[first] < 0.3f * top) {
        ++first;
    }
    size_t last = peaks.size();
    while (last > first && peaks[last - 1] < 0.3f * top) {
        --last;
    }
    if (top <= 0 || first >= last) {
        return result;
    }
    std::vector<float> inside(peaks.begin() + long(first), peaks.begin() + long(last));
    std::vector<float> sorted = inside;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    result.level = sorted[sorted.size() / 2];
    result.toneMs = double(inside.size()) * ToneSplices::WindowMs;
    bool dipping = false;
    float deepest = 1;
    for (float peak : inside) {
        if (peak < ToneSplices::Dip * result.level) {
            dipping = true;
            deepest = std::min(deepest, peak);
            continue;
        }
        if (dipping && deepest >= ToneSplices::Silent) {
            ++result.count;
        }
        dipping = false;
        deepest = 1;
    }
    return result;
}

} // namespace TestSupport
