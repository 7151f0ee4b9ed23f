/*
 * Keeps per-entry heights in chunks, with two Fenwick trees over the chunks: one of height sums
 * and one of entry counts. locate descends the count tree to turn an index into a chunk and
 * offset, and height, top and setHeight build on it; indexAt descends the sum tree by y instead.
 * setHeight patches the sum tree in place, while replace splices entries, re-chunks, and rebuilds
 * both trees, so each tree has one node per chunk.
 */
#include "BlockHeights.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// After a replace, chunks longer than twice this are cut into pieces of this length; shorter
// nonempty ones stay as they are.
constexpr std::size_t ChunkSize = 256;

// The largest power of two not above n, where a Fenwick search starts.
std::size_t topBit(std::size_t n)
{
    return n == 0 ? 0 : std::bit_floor(n);
}

template <typename T> T prefix(const std::vector<T>& tree, std::size_t count)
{
    T sum{};
    // count &= count - 1 clears the lowest set bit: for count 6 it adds tree[5] (chunks 4 and 5),
    // then tree[3] (chunks 0 to 3).
    for (; count > 0; count &= count - 1)
        sum += tree[count - 1];
    return sum;
}

} // namespace

double BlockHeights::total() const
{
    return prefix(m_sums, m_sums.size());
}

double BlockHeights::height(int index) const
{
    const Place place = locate(index);
    return m_chunks[std::size_t(place.chunk)][std::size_t(place.offset)];
}

double BlockHeights::top(int index) const
{
    // Any index at or past the end gives the total, so top(size()) is the bottom of the last
    // entry.
    if (index >= m_size)
        return total();
    const Place place = locate(index);
    const std::vector<double>& chunk = m_chunks[std::size_t(place.chunk)];
    // The chunks before come from the tree; the entries before the offset are added one by one
    // within the chunk.
    return prefix(m_sums, std::size_t(place.chunk)) +
           std::accumulate(chunk.begin(), chunk.begin() + place.offset, 0.0);
}

int BlockHeights::indexAt(double y) const
{
    // Descends the tree to the last chunk starting at or before y.
    std::size_t chunk = 0;
    int before = 0;
    for (std::size_t step = topBit(m_sums.size()); step > 0; step >>= 1) {
        const std::size_t next = chunk + step;
        // With <=, a y exactly at a chunk's end moves on to the next chunk, so a boundary belongs
        // to the entry below it.
        if (next <= m_sums.size() && m_sums[next - 1] <= y) {
            chunk = next;
            y -= m_sums[next - 1];
            before += m_counts[next - 1];
        }
    }
    // A y at or past the total has passed every chunk.
    if (chunk == m_chunks.size())
        return m_size - 1;
    const std::vector<double>& entries = m_chunks[chunk];
    std::size_t offset = 0;
    // Stops at the chunk's last entry, so a remaining y larger than the chunk's height lands on
    // that entry; a negative y never moves and gives the first entry.
    while (offset + 1 < entries.size() && y >= entries[offset]) {
        y -= entries[offset];
        ++offset;
    }
    return before + int(offset);
}

void BlockHeights::setHeight(int index, double height)
{
    const Place place = locate(index);
    double& entry = m_chunks[std::size_t(place.chunk)][std::size_t(place.offset)];
    const double delta = height - entry;
    entry = height;
    // ~i + 1 is the lowest set bit of i, so i walks up through every node whose range covers this
    // chunk; counts do not change, so the count tree is left alone.
    for (std::size_t i = std::size_t(place.chunk) + 1; i <= m_sums.size(); i += i & (~i + 1))
        m_sums[i - 1] += delta;
}

void BlockHeights::replace(int first, int removed, const QList<double>& added)
{
    // With no entries there are no chunks; an empty one gives the insertion a place.
    if (m_chunks.empty())
        m_chunks.emplace_back();
    // Splices into the chunk that holds `first`, then cuts chunks grown too long.
    Place place = first < m_size ? locate(first)
                                 : Place{int(m_chunks.size()) - 1, int(m_chunks.back().size())};
    std::size_t chunk = std::size_t(place.chunk);
    std::size_t offset = std::size_t(place.offset);
    for (int left = removed; left > 0;) {
        std::vector<double>& entries = m_chunks[chunk];
        // Removal may cross chunks: from offset 250 in a chunk of 256, removing 10 cuts 6 there
        // and 4 from the start of the next.
        const std::size_t cut = std::min(entries.size() - offset, std::size_t(left));
        entries.erase(entries.begin() + std::ptrdiff_t(offset),
                      entries.begin() + std::ptrdiff_t(offset + cut));
        left -= int(cut);
        if (left > 0) {
            ++chunk;
            offset = 0;
        }
    }
    chunk = std::size_t(place.chunk);
    std::vector<double>& target = m_chunks[chunk];
    // Every added entry goes into the chunk where removal started; adding 1000 to a chunk of 100
    // makes 1100, which the pass below cuts into 256, 256, 256, 256 and 76.
    target.insert(target.begin() + place.offset, added.begin(), added.end());
    m_size += int(added.size()) - removed;

    std::vector<std::vector<double>> chunks;
    chunks.reserve(m_chunks.size());
    for (std::vector<double>& entries : m_chunks) {
        if (entries.size() <= 2 * ChunkSize) {
            // Chunks emptied by removal are dropped, so each tree node stands for at least one
            // entry.
            if (!entries.empty())
                chunks.push_back(std::move(entries));
            continue;
        }
        for (std::size_t from = 0; from < entries.size(); from += ChunkSize)
            chunks.emplace_back(entries.begin() + std::ptrdiff_t(from),
                                entries.begin() +
                                    std::ptrdiff_t(std::min(from + ChunkSize, entries.size())));
    }
    m_chunks = std::move(chunks);
    // The chunk numbering may have changed, so both trees are built anew.
    rebuildTree();
}

BlockHeights::Place BlockHeights::locate(int index) const
{
    std::size_t chunk = 0;
    for (std::size_t step = topBit(m_counts.size()); step > 0; step >>= 1) {
        const std::size_t next = chunk + step;
        // An index equal to the count of the entries before a chunk moves into that chunk at
        // offset 0.
        if (next <= m_counts.size() && m_counts[next - 1] <= index) {
            chunk = next;
            index -= m_counts[next - 1];
        }
    }
    return {int(chunk), index};
}

void BlockHeights::rebuildTree()
{
    const std::size_t n = m_chunks.size();
    m_sums.assign(n, 0.0);
    m_counts.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        m_sums[i] += std::accumulate(m_chunks[i].begin(), m_chunks[i].end(), 0.0);
        m_counts[i] += int(m_chunks[i].size());
        // Nodes pass their totals up to i + lowbit(i) in 1-based terms (node 1 to 2, 2 to 4, 3 to
        // 4); a parent comes after its children, so each total is complete when passed on.
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent <= n) {
            m_sums[parent - 1] += m_sums[i];
            m_counts[parent - 1] += m_counts[i];
        }
    }
}
