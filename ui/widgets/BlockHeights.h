#pragma once

#include <QList>
#include <vector>

// The heights of a document's paragraphs, in order, with the y of each and the entry at a y
// found without walking the others: entries sit in chunks of a few hundred, and a Fenwick tree
// over the chunks gives their sums and counts in O(log n).
class BlockHeights
{
public:
    int size() const { return m_size; }
    double total() const;
    double height(int index) const;
    // The sum of the heights before the entry.
    double top(int index) const;
    // The entry whose span holds y; the first before 0, the last past the end. Needs entries.
    int indexAt(double y) const;

    void setHeight(int index, double height);
    // Replaces `removed` entries from `first` on by `added`.
    void replace(int first, int removed, const QList<double>& added);

private:
    struct Place
    {
        int chunk;
        int offset;
    };
    Place locate(int index) const;
    void rebuildTree();

    std::vector<std::vector<double>> m_chunks;
    // Fenwick trees over the chunks: their heights and their entry counts.
    std::vector<double> m_sums;
    std::vector<int> m_counts;
    int m_size = 0;
};
