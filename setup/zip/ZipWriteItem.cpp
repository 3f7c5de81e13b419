/*
 * Streams one item of a new archive from its source to the output. Write emits the local header,
 * then an encryption header when a CZipCrypt is given, then the data either stored or
 * raw-deflated, and last the final CRC and sizes. ReadSource feeds both data paths and keeps the
 * CRC and byte count. WriteData encrypts in place and counts the compressed bytes.
 */
#include "zip/ZipWriteItem.h"

#include <zlib.h>

#include "zip/ZipCreateSource.h"
#include "zip/ZipCrypt.h"
#include "zip/ZipResult.h"
#include "zip/ZipWriteOutput.h"

namespace {

const int kDeflateLevel = 8;
const int kDeflateMemLevel = 8;

// Releases zlib's state on every way out of the compression loop.
class CDeflateStream {
public:
    // Negative window bits give raw deflate with no zlib header or trailer, the form a zip item
    // holds. m_bReady records whether deflateEnd is owed.
    CDeflateStream() : m_bReady(deflateInit2(&m_z, kDeflateLevel, Z_DEFLATED, -MAX_WBITS,
                                             kDeflateMemLevel, Z_DEFAULT_STRATEGY) == Z_OK) {}
    ~CDeflateStream()
    {
        if (m_bReady)
            deflateEnd(&m_z);
    }
    CDeflateStream(const CDeflateStream&) = delete;
    CDeflateStream& operator=(const CDeflateStream&) = delete;

    bool IsReady() const { return m_bReady; }
    z_stream& Get() { return m_z; }

private:
    z_stream m_z = {};
    bool m_bReady;
};

} // namespace

CZipWriteItem::CZipWriteItem(CZipWriteOutput& output, CZipCreateSource& source,
                             ZipCreateEntry& entry, CZipCrypt* crypt)
    : m_output(output), m_source(source), m_entry(entry), m_pCrypt(crypt),
      m_dwAnnounced(entry.uncompressedSize)
{
}

DWORD CZipWriteItem::Write()
{
    DWORD result = WriteRecord(LocalHeader(m_entry));
    if (result == ZR_OK && m_pCrypt)
        result = WriteEncryptionHeader();
    if (result == ZR_OK)
        result = m_entry.method == ZIP_METHOD_STORED ? WriteStored() : WriteDeflated();
    // Catches a source that gave fewer bytes than it announced, e.g. 90 read of 100 announced.
    if (result == ZR_OK && m_dwRead != m_dwAnnounced)
        result = ZR_MISSIZE;
    if (result != ZR_OK)
        return result;
    // The entry changes only on success, so a failed item keeps its announced values.
    m_entry.crc = m_dwCrc;
    m_entry.compressedSize = m_dwWritten;
    m_entry.uncompressedSize = m_dwRead;
    return WriteFinalSizes();
}

DWORD CZipWriteItem::WriteRecord(const std::string& bytes)
{
    return m_output.Write(bytes.data(), static_cast<DWORD>(bytes.size()));
}

DWORD CZipWriteItem::WriteEncryptionHeader()
{
    // With a data descriptor the CRC is not known yet, so readers check the time's high byte.
    BYTE header[ZIP_CRYPT_HEADER_SIZE];
    m_pCrypt->MakeHeader(static_cast<BYTE>(m_entry.dosTime.time >> 8), header);
    m_dwWritten += ZIP_CRYPT_HEADER_SIZE;
    return m_output.Write(header, ZIP_CRYPT_HEADER_SIZE);
}

DWORD CZipWriteItem::WriteStored()
{
    for (;;) {
        DWORD got = 0;
        DWORD result = ReadSource(&got);
        if (result != ZR_OK || got == 0)
            return result;
        result = WriteData(m_in, got);
        if (result != ZR_OK)
            return result;
    }
}

DWORD CZipWriteItem::WriteDeflated()
{
    CDeflateStream deflater;
    if (!deflater.IsReady())
        return ZR_FLATE;
    z_stream& z = deflater.Get();
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        DWORD got = 0;
        DWORD result = ReadSource(&got);
        if (result != ZR_OK)
            return result;
        // An empty read is the end of the source, and Z_FINISH then flushes whatever deflate still
        // holds.
        flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = m_in;
        z.avail_in = got;
        // A full output block means deflate may hold more, so it is called again until it leaves
        // room. For example, 40000 pending bytes go out as 16384, 16384 and 7232.
        do {
            z.next_out = m_out;
            z.avail_out = ZIP_TRANSFER_SIZE;
            if (deflate(&z, flush) == Z_STREAM_ERROR)
                return ZR_FLATE;
            result = WriteData(m_out, ZIP_TRANSFER_SIZE - z.avail_out);
            if (result != ZR_OK)
                return result;
        } while (z.avail_out == 0);
    }
    return ZR_OK;
}

DWORD CZipWriteItem::ReadSource(DWORD* got)
{
    DWORD result = m_source.Read(m_in, ZIP_TRANSFER_SIZE, got);
    if (result != ZR_OK)
        return result;
    // Checked against what may still come, before CRC and count change: announced 100, read 90,
    // got 16 gives 16 > 10 and so ZR_MISSIZE.
    if (*got > m_dwAnnounced - m_dwRead)
        return ZR_MISSIZE;
    // The CRC covers the plain bytes, because WriteData encrypts m_in in place only after this.
    m_dwCrc = crc32(m_dwCrc, m_in, *got);
    m_dwRead += *got;
    return ZR_OK;
}

DWORD CZipWriteItem::WriteData(BYTE* data, DWORD count)
{
    if (count == 0)
        return ZR_OK;
    if (m_pCrypt)
        m_pCrypt->Encode(data, count);
    m_dwWritten += count;
    return m_output.Write(data, count);
}

DWORD CZipWriteItem::WriteFinalSizes()
{
    if (!m_output.CanSeek() || m_pCrypt)
        return WriteRecord(DataDescriptor(m_entry));
    // A seekable output gets the final values in the local header itself, as plain readers
    // expect when no descriptor follows.
    DWORD end = m_output.GetPosition();
    // The name and extra field do not change, so the rewritten header is exactly as long as the
    // first one and overwrites only itself.
    m_entry.flags &= static_cast<WORD>(~ZIP_FLAG_DESCRIPTOR);
    DWORD result = m_output.SeekTo(m_entry.localOffset);
    if (result == ZR_OK)
        result = WriteRecord(LocalHeader(m_entry));
    if (result == ZR_OK)
        result = m_output.SeekTo(end);
    return result;
}
