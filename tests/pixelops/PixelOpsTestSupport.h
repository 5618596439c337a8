#pragma once
// Channels with known contents and a probe operation that records what the
// drivers ask of it.

#include "pixelops/BaseDataProcessing.h"
#include "pixelops/DataProcessing.h"

#include "core/DataChannel.h"
#include "core/Grid.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace PixelOpsTest {

using Tavil::SmartPtr;
using Tavil::DataStorage::BaseDataProcessing;
using Tavil::DataStorage::BaseProgressData;
using Tavil::DataStorage::DataChannel;
using Tavil::DataStorage::DataProcessingArgument;
using Tavil::DataStorage::DataProcessingResult;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using Grid = Tavil::DataStorage::tGrid<64u, 64u>;

/// A w × h channel of `type` whose element (x, y) holds value(x, y) (as T).
template <class T, class F>
SmartPtr<DataChannel> makeChannel(int w, int h, int type, F value)
{
    SmartPtr<DataChannel> channel(new DataChannel(SizeT<int>(w, h), type));
    const RectT<int> nodes = Grid::ElementRect2Nodes(channel->rect());
    for (int ty = nodes.y0; ty < nodes.y1; ++ty)
        for (int tx = nodes.x0; tx < nodes.x1; ++tx) {
            const RectT<int> piece = Grid::Node2ElementRect(tx, ty) & channel->rect();
            DataChannel::TileReadWrite cursor(channel.get(), ty * channel->gridSize().width + tx);
            for (int y = piece.y0; y < piece.y1; ++y)
                for (int x = piece.x0; x < piece.x1; ++x) {
                    const T v = static_cast<T>(value(x, y));
                    std::memcpy(cursor.elementAddress(PointT<int>(x, y)), &v, sizeof v);
                }
        }
    return channel;
}

/// An 8-bit channel that differs from sample to sample and from tile to
/// tile: a misplaced piece shows.
inline SmartPtr<DataChannel> patternChannel(int w, int h, int seed = 0)
{
    return makeChannel<std::uint8_t>(w, h, -1, [seed](int x, int y) { return (x * 7 + y * 13 + seed) & 0xFF; });
}

inline std::uint8_t pattern(int x, int y, int seed = 0)
{
    return std::uint8_t((x * 7 + y * 13 + seed) & 0xFF);
}

template <class T>
T at(const DataChannel& channel, int x, int y)
{
    return channel.getElementT<T>(PointT<int>(x, y));
}

inline DataProcessingArgument arg(const DataChannel& channel, int x = 0, int y = 0)
{
    return DataProcessingArgument{&channel, x, y};
}

/// What the driver asked.
struct ProbeCall {
    char kind;  // 'T' ArgumentType, 'F' ForceMonotoneHint, 'H' MonotoneHint, 'D' Do
    int slot;   // ArgumentType's slot
    SizeT<int> size;
    std::vector<bool> single; // MonotoneHint: which pointers were set
};

/// An operation of n 8-bit slots (types settable) whose Do writes
/// 1 + the sum of its sources (wrapping) and whose hint answer is chosen
/// by the test. Records every call.
class ProbeOperation : public BaseDataProcessing {
public:
    explicit ProbeOperation(int arity, int type = -1) : m_types(std::size_t(arity) + 1, type) {}

    std::vector<int>& types() { return m_types; }
    std::function<int(const std::vector<bool>&)> answer = [](const std::vector<bool>&) { return 0; };
    std::function<void()> onDo;
    bool force = false;
    mutable std::vector<ProbeCall> calls;

    int ArgumentType(int slot) const override
    {
        calls.push_back({'T', slot, {}, {}});
        return slot >= 0 && slot < int(m_types.size()) ? m_types[std::size_t(slot)] : 0;
    }
    bool ForceMonotoneHint() const override
    {
        calls.push_back({'F', 0, {}, {}});
        return force;
    }
    int MonotoneHint(const void* a) const override { return hint({a}); }
    int MonotoneHint(const void* a, const void* b) const override { return hint({a, b}); }
    int MonotoneHint(const void* a, const void* b, const void* c) const override { return hint({a, b, c}); }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d) const override
    {
        return hint({a, b, c, d});
    }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d, const void* e) const override
    {
        return hint({a, b, c, d, e});
    }
    void Do(void* dst, const void* a, const SizeT<int>& s) const override { run(dst, {a}, s); }
    void Do(void* dst, const void* a, const void* b, const SizeT<int>& s) const override { run(dst, {a, b}, s); }
    void Do(void* dst, const void* a, const void* b, const void* c, const SizeT<int>& s) const override
    {
        run(dst, {a, b, c}, s);
    }
    void Do(void* dst, const void* a, const void* b, const void* c, const void* d, const SizeT<int>& s) const override
    {
        run(dst, {a, b, c, d}, s);
    }
    void Do(void* dst, const void* a, const void* b, const void* c, const void* d, const void* e,
            const SizeT<int>& s) const override
    {
        run(dst, {a, b, c, d, e}, s);
    }

    std::vector<SizeT<int>> doSizes() const
    {
        std::vector<SizeT<int>> sizes;
        for (const ProbeCall& c : calls)
            if (c.kind == 'D')
                sizes.push_back(c.size);
        return sizes;
    }
    int count(char kind) const
    {
        int n = 0;
        for (const ProbeCall& c : calls)
            n += c.kind == kind;
        return n;
    }

private:
    int hint(std::vector<const void*> pointers) const
    {
        std::vector<bool> single;
        for (const void* p : pointers)
            single.push_back(p != nullptr);
        calls.push_back({'H', 0, {}, single});
        return answer(single);
    }
    /// 8-bit sources only (the tests that run Do keep every slot 8-bit).
    void run(void* dst, std::vector<const void*> sources, const SizeT<int>& size) const
    {
        calls.push_back({'D', 0, size, {}});
        auto* d = static_cast<std::uint8_t*>(dst);
        for (int r = 0; r < size.height; ++r)
            for (int i = 0; i < size.width; ++i) {
                unsigned sum = 1;
                for (const void* s : sources)
                    sum += static_cast<const std::uint8_t*>(s)[r * 64 + i];
                d[r * 64 + i] = std::uint8_t(sum);
            }
        if (onDo)
            onDo();
    }

    std::vector<int> m_types;
};

} // namespace PixelOpsTest
