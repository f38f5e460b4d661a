#include "AV/WebRtc/BilinearScale.h"

#include <libyuv/cpu_id.h>
#include <libyuv/scale.h>
#include <libyuv/scale_row.h>

#include <immintrin.h>

#include <array>
#include <cstring>
#include <vector>

namespace AV {

namespace {

// Columns are filtered in groups of this many outputs: each group's sources lie within the 16
// bytes one load takes, from a start of its own.
constexpr int Group = 8;
constexpr int Window = 16;

/// Where libyuv's ScalePlane, asked for its bilinear filter, takes its general down-scaler with
/// the two source rows blended first: smaller in both directions, none of its special ratios
/// (three quarters, a half, three eighths in both), not reduced to a filter of the columns only
/// (a height of a third or the same height).
bool generalBilinearDown(int width, int height, int toWidth, int toHeight)
{
    if (width <= 1 || height <= 1 || width >= 32768 || toWidth <= 0 || toHeight <= 0) {
        return false;
    }
    if (toWidth >= width || toHeight >= height || toHeight * 3 == height) {
        return false;
    }
    const bool threeQuarters = 4 * toWidth == 3 * width && 4 * toHeight == 3 * height;
    const bool half = 2 * toWidth == width && 2 * toHeight == height;
    const bool threeEighths = 8 * toWidth == 3 * width && 8 * toHeight == 3 * height;
    return !threeQuarters && !half && !threeEighths;
}

/// libyuv's choice of row functions on this processor: the AVX2 row blend and the SSSE3 column
/// filter, whose arithmetic is reproduced here.
bool processorTakesOwnPath()
{
    static const bool taken
        = libyuv::TestCpuFlag(libyuv::kCpuHasAVX2) != 0 && libyuv::TestCpuFlag(libyuv::kCpuHasSSSE3) != 0;
    return taken;
}

/// The column filter's plan for one row width, start and step: per group of outputs the first
/// source byte, the shuffle picking each output's two neighbours from the 16 bytes from there,
/// and their weights (128 - f, f), f the 7-bit fraction of the position.
struct ColumnPlan
{
    int width = 0;
    int toWidth = 0;
    int x = 0;
    int dx = 0;
    bool usable = false;
    std::vector<int> starts;
    std::vector<uchar> shuffles;
    std::vector<uchar> weights;
};

ColumnPlan makePlan(int width, int toWidth, int x, int dx)
{
    ColumnPlan plan;
    plan.width = width;
    plan.toWidth = toWidth;
    plan.x = x;
    plan.dx = dx;
    const int groups = (toWidth + Group - 1) / Group;
    plan.starts.resize(size_t(groups));
    plan.shuffles.assign(size_t(groups) * Window, 0);
    plan.weights.assign(size_t(groups) * Window, 0);
    for (int group = 0; group < groups; ++group) {
        const int start = (x + group * Group * dx) >> 16;
        plan.starts[size_t(group)] = start;
        for (int k = 0; k < Group; ++k) {
            const int column = group * Group + k;
            uchar* shuffle = &plan.shuffles[size_t(group * Window + 2 * k)];
            uchar* weight = &plan.weights[size_t(group * Window + 2 * k)];
            if (column >= toWidth) {
                // Past the row's end: computed, never stored.
                shuffle[0] = 0;
                shuffle[1] = 1;
                weight[0] = 128;
                weight[1] = 0;
                continue;
            }
            const int position = x + column * dx;
            const int offset = (position >> 16) - start;
            if (offset < 0 || offset + 1 >= Window) {
                return plan; // a step too long for one load: libyuv's own filter
            }
            const int fraction = (position >> 9) & 0x7f;
            shuffle[0] = uchar(offset);
            shuffle[1] = uchar(offset + 1);
            weight[0] = uchar(128 - fraction);
            weight[1] = uchar(fraction);
        }
    }
    plan.usable = true;
    return plan;
}

/// The plans of the last few widths this thread scaled (a picture's luma and chroma widths).
const ColumnPlan& planFor(int width, int toWidth, int x, int dx)
{
    thread_local std::array<ColumnPlan, 4> plans;
    thread_local size_t next = 0;
    for (const ColumnPlan& plan : plans) {
        if (plan.width == width && plan.toWidth == toWidth && plan.x == x && plan.dx == dx) {
            return plan;
        }
    }
    ColumnPlan& slot = plans[next];
    next = (next + 1) % plans.size();
    slot = makePlan(width, toWidth, x, dx);
    return slot;
}

/// Two rows blended into @p row: ((256 - f) * a + f * b + 128) >> 8, as libyuv's AVX2 row blend
/// computes it (f 0 copies, f 128 averages, both the same formula).
__attribute__((target("avx2"))) void blendRows(uchar* row, const uchar* top, const uchar* bottom, int width, int f)
{
    if (f == 0) {
        std::memcpy(row, top, size_t(width));
        return;
    }
    const __m256i weights = _mm256_set1_epi16(short((f << 8) | (256 - f)));
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i round = _mm256_set1_epi16(short(0x8080));
    int i = 0;
    for (; i + 32 <= width; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        __m256i low = _mm256_sub_epi8(_mm256_unpacklo_epi8(a, b), bias);
        __m256i high = _mm256_sub_epi8(_mm256_unpackhi_epi8(a, b), bias);
        low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(weights, low), round), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(weights, high), round), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(low, high));
    }
    for (; i < width; ++i) {
        row[i] = uchar((top[i] * (256 - f) + bottom[i] * f + 128) >> 8);
    }
}

/// One group's eight outputs in the low half: ((128 - f) * a + f * b + 64) >> 7, as libyuv's
/// SSSE3 column filter computes it (through signed pixels, as it does).
__attribute__((target("avx2"))) __m128i filterGroup(const uchar* row, const ColumnPlan& plan, int group)
{
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + plan.starts[size_t(group)]));
    const __m128i shuffle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.shuffles[size_t(group) * Window]));
    const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&plan.weights[size_t(group) * Window]));
    const __m128i pairs = _mm_sub_epi8(_mm_shuffle_epi8(source, shuffle), _mm_set1_epi8(char(0x80)));
    const __m128i sums = _mm_add_epi16(_mm_maddubs_epi16(weights, pairs), _mm_set1_epi16(0x4040));
    const __m128i words = _mm_srli_epi16(sums, 7);
    return _mm_packus_epi16(words, words);
}

/// The 16 source bytes of @p group and of the one after it, in one register.
__attribute__((target("avx2"))) inline __m256i loadTwo(const uchar* row, const ColumnPlan& plan, int group)
{
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + plan.starts[size_t(group)]));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + plan.starts[size_t(group) + 1]));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

/// The shuffles or weights of @p group and of the one after it.
__attribute__((target("avx2"))) inline __m256i tableOfTwo(const std::vector<uchar>& table, int group)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&table[size_t(group) * Window]));
}

/// The columns of @p row (its bytes readable Window past its width) filtered into @p out.
__attribute__((target("avx2"))) void filterColumns(uchar* out, const uchar* row, const ColumnPlan& plan)
{
    const int groups = int(plan.starts.size());
    const int whole = plan.toWidth / Group;
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i round = _mm256_set1_epi16(0x4040);
    int group = 0;
    // Four groups a step: groups 0 and 1 in one register's halves, 2 and 3 in another's.
    for (; group + 4 <= whole; group += 4) {
        __m256i first = loadTwo(row, plan, group);
        __m256i second = loadTwo(row, plan, group + 2);
        first = _mm256_sub_epi8(_mm256_shuffle_epi8(first, tableOfTwo(plan.shuffles, group)), bias);
        second = _mm256_sub_epi8(_mm256_shuffle_epi8(second, tableOfTwo(plan.shuffles, group + 2)), bias);
        first = _mm256_maddubs_epi16(tableOfTwo(plan.weights, group), first);
        second = _mm256_maddubs_epi16(tableOfTwo(plan.weights, group + 2), second);
        first = _mm256_srli_epi16(_mm256_add_epi16(first, round), 7);
        second = _mm256_srli_epi16(_mm256_add_epi16(second, round), 7);
        // Packed: groups 0, 2 | 1, 3; put in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + group * Group), packed);
    }
    for (; group < whole; ++group) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + group * Group), filterGroup(row, plan, group));
    }
    if (group < groups) {
        // The last, partial group: only its outputs are stored.
        alignas(16) uchar last[Window];
        _mm_store_si128(reinterpret_cast<__m128i*>(last), filterGroup(row, plan, group));
        std::memcpy(out + group * Group, last, size_t(plan.toWidth - group * Group));
    }
}

/// libyuv's ScalePlaneBilinearDown: per output row the two source rows at the row's position
/// blended, then its columns filtered.
void scalePlaneDown(const uchar* from, int stride, int width, int height, uchar* to, int toStride, int toHeight,
    const ColumnPlan& plan, int y, int dy)
{
    thread_local std::vector<uchar> row;
    if (row.size() < size_t(width + Window)) {
        row.assign(size_t(width + Window), 0);
    }
    const int maxY = (height - 1) << 16;
    y = qMin(y, maxY);
    for (int line = 0; line < toHeight; ++line) {
        const uchar* top = from + ptrdiff_t(y >> 16) * stride;
        blendRows(row.data(), top, top + stride, width, (y >> 8) & 0xff);
        filterColumns(to + ptrdiff_t(line) * toStride, row.data(), plan);
        y = qMin(y + dy, maxY);
    }
}

/// The column plan and the rows' start and step when this processor and these sizes take the
/// own path (libyuv's general bilinear down-scaler reproduced); null when libyuv scales.
const ColumnPlan* ownPlan(int width, int height, int toWidth, int toHeight, int* y, int* dy)
{
    if (!processorTakesOwnPath() || !generalBilinearDown(width, height, toWidth, toHeight)) {
        return nullptr;
    }
    int x = 0;
    int dx = 0;
    libyuv::ScaleSlope(width, height, toWidth, toHeight, libyuv::kFilterBilinear, &x, y, &dx, dy);
    const ColumnPlan& plan = planFor(width, toWidth, x, dx);
    return plan.usable ? &plan : nullptr;
}

void scalePlane(
    const uchar* from, int stride, int width, int height, uchar* to, int toStride, int toWidth, int toHeight)
{
    int y = 0;
    int dy = 0;
    if (const ColumnPlan* plan = ownPlan(width, height, toWidth, toHeight, &y, &dy)) {
        scalePlaneDown(from, stride, width, height, to, toStride, toHeight, *plan, y, dy);
        return;
    }
    libyuv::ScalePlane(from, stride, width, height, to, toStride, toWidth, toHeight, libyuv::kFilterBilinear);
}

} // namespace

bool scalesPlaneItself(const QSize& size, const QSize& target)
{
    int y = 0;
    int dy = 0;
    return ownPlan(size.width(), size.height(), target.width(), target.height(), &y, &dy) != nullptr;
}

bool scaleI420Bilinear(const I420Planes& from, const QSize& size, const I420TargetPlanes& to, const QSize& target)
{
    const int width = size.width();
    const int height = size.height();
    if (!from.y || !from.u || !from.v || width <= 0 || width > 32768 || height <= 0 || height > 32768 || !to.y || !to.u
        || !to.v || target.width() <= 0 || target.height() <= 0) {
        return false;
    }
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const int toChromaWidth = (target.width() + 1) / 2;
    const int toChromaHeight = (target.height() + 1) / 2;
    scalePlane(from.y, from.strideY, width, height, to.y, to.strideY, target.width(), target.height());
    scalePlane(from.u, from.strideU, chromaWidth, chromaHeight, to.u, to.strideU, toChromaWidth, toChromaHeight);
    scalePlane(from.v, from.strideV, chromaWidth, chromaHeight, to.v, to.strideV, toChromaWidth, toChromaHeight);
    return true;
}

} // namespace AV
