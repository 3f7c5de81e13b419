// The reader's check that an item's bytes are its own (see CZipItemSpans): on the first extraction
// it walks every item's local header once and finds the central directory's place.
#include "zip/ZipReader.h"
#include "zip/ZipResult.h"
#include "zip/ZipSource.h"

namespace {

const int kLocalHeaderSize = 30;
const int kMostCountedEntries = 0xFFFF;

} // namespace

DWORD CZipReader::CheckItemAlone(int index)
{
    if (!m_spans.IsResolved())
        FindItemSpans();
    if (!m_spans.IsResolved())
        return ZR_READ;
    return m_spans.IsOverlapping(index) ? ZR_CORRUPT : ZR_OK;
}

// Items that cannot be reached or opened get no span: they are never extracted. A source that
// could not be read leaves the spans to be found again.
void CZipReader::FindItemSpans()
{
    CZipItemSpans spans;
    for (int index = 0; index < m_nItems && MoveTo(index) == ZR_OK; ++index)
        AddItemSpan(index, &spans);
    AddDirectorySpan(&spans);
    if (m_pSource->HasReadError())
        return;
    spans.Resolve(m_nItems);
    m_spans = spans;
}

// minizip gives the data's place in the source only; the local header lies just before it.
void CZipReader::AddItemSpan(int index, CZipItemSpans* spans)
{
    unz_file_info64 entry;
    if (unzGetCurrentFileInfo64(m_zip, &entry, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile2(m_zip, nullptr, nullptr, 1) != UNZ_OK)
        return;
    long long data = static_cast<long long>(unzGetCurrentFileZStreamPos64(m_zip));
    int extra = unzGetLocalExtrafield(m_zip, nullptr, 0);
    unzCloseCurrentFile(m_zip);
    long long start = data - kLocalHeaderSize - static_cast<long long>(entry.size_filename) - (extra > 0 ? extra : 0);
    spans->Add(index, start, data + static_cast<long long>(entry.compressed_size));
}

// The directory ends where the end record begins. The record found here must be minizip's: the
// same item count, comment length and directory offset; otherwise (an archive in the 64-bit
// format) only the items are checked against each other.
void CZipReader::AddDirectorySpan(CZipItemSpans* spans)
{
    if (!m_bEndFound || m_end.entries != m_nItems || m_end.entries >= kMostCountedEntries ||
        m_end.commentLength != m_nCommentLength)
        return;
    if (m_nItems > 0 && (MoveTo(0) != ZR_OK || unzGetOffset64(m_zip) != m_end.directoryOffset))
        return;
    long long start = static_cast<long long>(m_end.position) - m_end.directorySize;
    spans->Add(-1, start, static_cast<long long>(m_end.position) + ZIP_END_RECORD_SIZE);
}
