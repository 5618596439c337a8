/*
 * Runs an operation's Do over rows of reference samples and compares the results bit for bit with
 * the scalar model. The type-code helpers call a templated body for each combination of codes, and
 * a row builder lists every combination of edge values for the chosen argument types. The
 * comparison packs those rows into typed byte buffers, calls Do once for the whole row or once per
 * sample, and reads the results back as bits. A separate check fills the destination with a known
 * byte to see that Do stays inside the size it is given.
 */
#pragma once
// Running the kernels of every member over rows of reference samples.

#include "ReferenceModel.h"

#include "pixelops/BaseDataProcessing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace KernelTest {

using Reference::Sample;

/// Calls body.template operator()<Code>() for -1, -2 and -3.
template <class Body>
void forCodes(Body&& body)
{
    // The body is a template parameter, so `template` is needed for the compiler to read <-1> as
    // an argument list.
    body.template operator()<-1>();
    body.template operator()<-2>();
    body.template operator()<-3>();
}

template <class Body>
void forCodeTriples(Body&& body)
{
    // The result code changes slowest and the second argument's code fastest, 27 calls in all.
    forCodes([&]<int R>() {
        forCodes([&]<int A>() { forCodes([&]<int B>() { body.template operator()<R, A, B>(); }); });
    });
}

/// Every combination of the edge values of the given types, one row per
/// argument.
inline std::vector<std::vector<Sample>> combinations(const std::vector<int>& types)
{
    std::vector<std::vector<Sample>> rows(types.size());
    std::vector<std::vector<Sample>> values;
    for (int t : types)
        values.push_back(Reference::edgeValues(t));
    // The indices work like an odometer whose first wheel turns fastest. Two 8-bit arguments give
    // 6 × 6 = 36 columns, four float ones 10,000.
    std::vector<std::size_t> index(types.size(), 0);
    for (;;) {
        for (std::size_t k = 0; k < types.size(); ++k)
            rows[k].push_back(values[k][index[k]]);
        std::size_t k = 0;
        // A wheel that reaches its end goes back to 0 and carries into the next. When the last one
        // wraps too, k equals the number of types and every combination has been listed.
        while (k < types.size() && ++index[k] == values[k].size())
            index[k++] = 0;
        if (k == types.size())
            return rows;
    }
}

inline void callDo(const Tavil::DataStorage::BaseDataProcessing& op, void* dst, const std::vector<const void*>& s,
                   const Tavil::Detail::SizeT<int>& size)
{
    // The default case reads four sources, so `s` must hold 1, 2 or 4 pointers.
    switch (s.size()) {
    case 1: op.Do(dst, s[0], size); break;
    case 2: op.Do(dst, s[0], s[1], size); break;
    default: op.Do(dst, s[0], s[1], s[2], s[3], size); break;
    }
}

/// Runs Do over the rows (one call of N × 1, or N calls of 1 × 1 with
/// `beforeEach` before each) and compares every result bit for bit with
/// expected(i).
/// (Templates, not std::function: the blend runs this a million times.)
template <class Expected, class Before>
void expectRow(const Tavil::DataStorage::BaseDataProcessing& op, int resultType,
               const std::vector<std::vector<Sample>>& rows, const Expected& expected, bool oneByOne,
               const Before& beforeEach)
{
    // There must be at least one row, all rows must be equally long, and each must keep to one
    // type, since the first sample sets its element size.
    const int n = int(rows.front().size());
    std::vector<std::vector<unsigned char>> buffers(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
        for (int i = 0; i < n; ++i)
            Reference::store(buffers[k], i, rows[k][std::size_t(i)]);
    // Four bytes per element are enough for the widest type. The fill keeps an element that Do
    // skipped from passing as an expected 0.
    std::vector<unsigned char> result(std::size_t(n) * 4, 0xCD);
    std::vector<const void*> pointers(rows.size());
    // The same vector is refilled and returned each time, so the pointers hold only until the next
    // call.
    auto pointersAt = [&](int i) -> const std::vector<const void*>& {
        for (std::size_t k = 0; k < rows.size(); ++k)
            pointers[k] = buffers[k].data() + i * Reference::sampleBytes(rows[k][0].type);
        return pointers;
    };
    if (oneByOne) {
        for (int i = 0; i < n; ++i) {
            // A choice that Do resets after use, such as the alpha union's uniformCase, has to be
            // made again for each single-sample call.
            beforeEach();
            callDo(op, result.data() + i * Reference::sampleBytes(resultType), pointersAt(i),
                   Tavil::Detail::SizeT<int>(1, 1));
        }
    } else {
        beforeEach();
        callDo(op, result.data(), pointersAt(0), Tavil::Detail::SizeT<int>(n, 1));
    }
    int failures = 0;
    // The loop stops after five mismatches, so a broken kernel does not flood the log with
    // thousands of combinations.
    for (int i = 0; i < n && failures < 5; ++i) {
        const Sample want = expected(i);
        const std::uint32_t got = Reference::loadBits(result, resultType, i);
        if (got != want.bits()) {
            ++failures;
            std::string inputs;
            for (const auto& row : rows) {
                const Sample& s = row[std::size_t(i)];
                inputs += (s.isFloat() ? std::to_string(s.f) : std::to_string(s.i)) + " ";
            }
            ADD_FAILURE() << "element " << i << " inputs " << inputs << "want bits " << want.bits()
                          << " (" << (want.isFloat() ? std::to_string(want.f) : std::to_string(want.i))
                          << ") got bits " << got;
        }
    }
}

/// Do with size 3 × 2 writes samples 0, 1, 2, 64, 65, 66 and nothing else;
/// width or height 0 writes nothing.
inline void expectDoWritesOnlyItsPiece(const Tavil::DataStorage::BaseDataProcessing& op, int resultType,
                                       const std::vector<int>& argumentTypes)
{
    std::vector<std::vector<unsigned char>> sources;
    std::vector<const void*> pointers;
    for (int t : argumentTypes) {
        sources.emplace_back(std::size_t(128 * Reference::sampleBytes(t)), 0x3C);
        // Later additions may move the inner vectors, but a moved vector keeps its storage, so the
        // pointers stay valid.
        pointers.push_back(sources.back().data());
    }
    const int size = Reference::sampleBytes(resultType);
    for (const Tavil::Detail::SizeT<int>& s : {Tavil::Detail::SizeT<int>(3, 2), Tavil::Detail::SizeT<int>(0, 2),
                                               Tavil::Detail::SizeT<int>(3, 0)}) {
        // Rows of a tile lie 64 elements apart, so 130 elements hold two rows and two more behind
        // them, which catches a third row.
        std::vector<unsigned char> result(std::size_t(130 * size), 0xA5);
        const std::vector<unsigned char> before = result;
        callDo(op, result.data(), pointers, s);
        for (int e = 0; e < 130; ++e) {
            // For 3 × 2 this is true for columns 0 to 2 of rows 0 and 1. With a width or height of
            // 0 it is never true, so every element must be unchanged.
            const bool inside = s.width > 0 && s.height > 0 && (e % 64) < 3 && e / 64 < 2;
            if (inside)
                continue;
            ASSERT_EQ(0, std::memcmp(&result[std::size_t(e * size)], &before[std::size_t(e * size)], std::size_t(size)))
                << "element " << e << " written for size " << s.width << "x" << s.height;
        }
    }
}

template <class Expected>
void expectRow(const Tavil::DataStorage::BaseDataProcessing& op, int resultType,
               const std::vector<std::vector<Sample>>& rows, const Expected& expected, bool oneByOne)
{
    expectRow(op, resultType, rows, expected, oneByOne, [] {});
}

} // namespace KernelTest
