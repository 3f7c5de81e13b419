#include "zip/ZipItemSpans.h"

#include <algorithm>

void CZipItemSpans::Add(int item, long long start, long long end)
{
    m_spans.push_back({start, end, item});
}

// In order of their starts, a span that begins before the furthest end so far overlaps the span
// that reaches there; both are marked. A span reaching further takes over as the furthest.
void CZipItemSpans::Resolve(int items)
{
    m_overlapping.assign(items > 0 ? items : 0, false);
    std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    const Span* furthest = nullptr;
    for (const Span& span : m_spans) {
        if (furthest && span.start < furthest->end) {
            for (int item : {span.item, furthest->item}) {
                if (item >= 0 && item < items)
                    m_overlapping[item] = true;
            }
        }
        if (!furthest || span.end > furthest->end)
            furthest = &span;
    }
    std::vector<Span>().swap(m_spans);
    m_bResolved = TRUE;
}

BOOL CZipItemSpans::IsOverlapping(int item) const
{
    return item >= 0 && item < static_cast<int>(m_overlapping.size()) && m_overlapping[item];
}
