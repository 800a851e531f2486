// Builds Ogg Vorbis files byte by byte for the reader's and the plug-in's tests: pages with
// correct lacing and checksums, and the two Vorbis header packets with chosen fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline void appendLittleEndian(Bytes &out, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline void append(Bytes &out, const Bytes &more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline void append(Bytes &out, const std::string &text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, initial value 0, taken
// over the page with its checksum field zeroed.
inline uint32_t oggChecksum(const Bytes &page) {
    uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One page from its segment table and data, as they are given.
inline Bytes rawPage(const Bytes &segments, const Bytes &data, uint64_t granule = 0,
                     uint32_t sequence = 0, unsigned char headerType = 0) {
    Bytes page;
    append(page, std::string("OggS"));
    page.push_back(0); // stream structure version
    page.push_back(headerType);
    appendLittleEndian(page, granule, 8);
    appendLittleEndian(page, 0x1234, 4); // serial number
    appendLittleEndian(page, sequence, 4);
    appendLittleEndian(page, 0, 4); // checksum, filled in below
    page.push_back(static_cast<unsigned char>(segments.size()));
    append(page, segments);
    append(page, data);
    uint32_t crc = oggChecksum(page);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return page;
}

// Lacing of one packet of `length` bytes: 255 for every full segment, then the remainder (0 for
// a length that is a multiple of 255). A packet that continues on the next page ends with a 255
// instead and gets no remainder; its length must then be a multiple of 255.
inline Bytes lacing(size_t length, bool continues = false) {
    Bytes values(length / 255, 255);
    if (!continues) values.push_back(static_cast<unsigned char>(length % 255));
    return values;
}

// A page of whole packets; lastContinues leaves the last one open for the next page.
inline Bytes page(const std::vector<Bytes> &packets, uint64_t granule = 0, uint32_t sequence = 0,
                  bool lastContinues = false, unsigned char headerType = 0) {
    Bytes segments, data;
    for (size_t i = 0; i < packets.size(); ++i) {
        append(segments, lacing(packets[i].size(), lastContinues && i + 1 == packets.size()));
        append(data, packets[i]);
    }
    return rawPage(segments, data, granule, sequence, headerType);
}

// The 30-byte Vorbis identification header.
inline Bytes identificationHeader(uint32_t sampleRate, uint32_t nominalBitrate,
                                  unsigned char channels = 2) {
    Bytes packet;
    packet.push_back(1);
    append(packet, std::string("vorbis"));
    appendLittleEndian(packet, 0, 4); // version
    packet.push_back(channels);
    appendLittleEndian(packet, sampleRate, 4);
    appendLittleEndian(packet, 0, 4); // maximum bitrate
    appendLittleEndian(packet, nominalBitrate, 4);
    appendLittleEndian(packet, 0, 4); // minimum bitrate
    packet.push_back(0xB8);           // block sizes 256 and 2048
    packet.push_back(1);              // framing bit
    return packet;
}

// The Vorbis comment header with the comments in the order given.
inline Bytes commentHeader(const std::vector<std::string> &comments,
                           const std::string &vendor = "byte-built test vendor") {
    Bytes packet;
    packet.push_back(3);
    append(packet, std::string("vorbis"));
    appendLittleEndian(packet, vendor.size(), 4);
    append(packet, vendor);
    appendLittleEndian(packet, comments.size(), 4);
    for (const std::string &comment : comments) {
        appendLittleEndian(packet, comment.size(), 4);
        append(packet, comment);
    }
    packet.push_back(1); // framing bit
    return packet;
}

// A file of the usual layout: identification header alone on page 1, comment header on page 2,
// then one last page of `audioBytes` (at most 60000) of stand-in audio whose granule position is
// `granule`.
inline Bytes vorbisFile(uint32_t sampleRate, uint32_t nominalBitrate,
                        const std::vector<std::string> &comments, uint64_t granule,
                        size_t audioBytes = 200) {
    Bytes file = page({identificationHeader(sampleRate, nominalBitrate)}, 0, 0, false, 2);
    append(file, page({commentHeader(comments)}, 0, 1));
    // Packets of at most 4000 bytes (16 segments each), so the page stays within 255 segments.
    std::vector<Bytes> packets;
    for (size_t at = 0; at < audioBytes; at += 4000)
        packets.emplace_back(std::min<size_t>(4000, audioBytes - at), 0x55);
    append(file, page(packets, granule, 2, false, 4));
    return file;
}

// Pages 1 and 2 alone: the two header packets and nothing after them.
inline Bytes vorbisHeaders(uint32_t sampleRate, uint32_t nominalBitrate,
                           const std::vector<std::string> &comments = {}) {
    Bytes file = page({identificationHeader(sampleRate, nominalBitrate)}, 0, 0, false, 2);
    append(file, page({commentHeader(comments)}, 0, 1));
    return file;
}

// The bytes a page search takes for a page: "OggS", two header bytes and a granule position.
inline void placeCapturePattern(Bytes &file, size_t offset, uint64_t granule) {
    Bytes pattern;
    append(pattern, std::string("OggS"));
    pattern.push_back(0);
    pattern.push_back(0);
    appendLittleEndian(pattern, granule, 8);
    if (file.size() < offset + pattern.size()) file.resize(offset + pattern.size(), 0x55);
    std::copy(pattern.begin(), pattern.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Pads a file with bytes that hold no capture pattern up to `size` bytes.
inline Bytes paddedTo(Bytes file, size_t size) {
    file.resize(size, 0x55);
    return file;
}

// The comment list alone: vendor, count, comments, without a framing bit (Opus, FLAC, Speex).
inline Bytes commentList(const std::vector<std::string> &comments,
                         const std::string &vendor = "byte-built test vendor") {
    Bytes list;
    appendLittleEndian(list, vendor.size(), 4);
    append(list, vendor);
    appendLittleEndian(list, comments.size(), 4);
    for (const std::string &comment : comments) {
        appendLittleEndian(list, comment.size(), 4);
        append(list, comment);
    }
    return list;
}

// The 19-byte "OpusHead" of a stereo stream with the given version and pre-skip.
inline Bytes opusHead(uint16_t preSkip, unsigned char version = 1) {
    Bytes packet;
    append(packet, std::string("OpusHead"));
    packet.push_back(version);
    packet.push_back(2); // channels
    appendLittleEndian(packet, preSkip, 2);
    appendLittleEndian(packet, 44100, 4); // the input's sample rate
    appendLittleEndian(packet, 0, 2);     // output gain
    packet.push_back(0);                  // mapping family
    return packet;
}

inline Bytes opusTags(const std::vector<std::string> &comments) {
    Bytes packet;
    append(packet, std::string("OpusTags"));
    append(packet, commentList(comments));
    return packet;
}

// The 51-byte first packet of FLAC in Ogg: mapping 1.0, headerPackets header packets to follow,
// "fLaC" and a STREAMINFO block with the sample rate and total samples.
inline Bytes flacFirstPacket(uint32_t sampleRate, uint64_t totalSamples,
                             uint16_t headerPackets = 1) {
    Bytes packet = {0x7F, 'F', 'L', 'A', 'C', 1, 0};
    packet.push_back(static_cast<unsigned char>(headerPackets >> 8));
    packet.push_back(static_cast<unsigned char>(headerPackets));
    append(packet, std::string("fLaC"));
    append(packet, Bytes{0, 0, 0, 34});                        // STREAMINFO, 34 bytes
    append(packet, Bytes{0x10, 0, 0x10, 0, 0, 0, 0, 0, 0, 0}); // block and frame sizes
    // 20 bits of sample rate, 3 of channels - 1 (1), 5 of bits per sample - 1 (15), 36 of
    // total samples.
    packet.push_back(static_cast<unsigned char>(sampleRate >> 12));
    packet.push_back(static_cast<unsigned char>(sampleRate >> 4));
    packet.push_back(static_cast<unsigned char>((sampleRate & 0x0F) << 4 | 1 << 1 | 0));
    packet.push_back(static_cast<unsigned char>(0xF0 | ((totalSamples >> 32) & 0x0F)));
    for (int shift = 24; shift >= 0; shift -= 8)
        packet.push_back(static_cast<unsigned char>(totalSamples >> shift));
    append(packet, Bytes(16, 0)); // MD5 signature
    return packet;
}

// One FLAC metadata block as a header packet: type (with the last-block flag) and data.
inline Bytes flacBlock(unsigned char type, const Bytes &data) {
    Bytes packet = {type};
    packet.push_back(static_cast<unsigned char>(data.size() >> 16));
    packet.push_back(static_cast<unsigned char>(data.size() >> 8));
    packet.push_back(static_cast<unsigned char>(data.size()));
    append(packet, data);
    return packet;
}

// The 80-byte Speex header; a bitrate of -1 says that the encoder stored none.
inline Bytes speexHeader(uint32_t sampleRate, int32_t bitrate) {
    Bytes packet;
    append(packet, std::string("Speex   "));
    append(packet, std::string("1.2.1"));
    packet.resize(28, 0);
    for (uint32_t value : {1u, 80u, sampleRate, 1u, 4u, 1u, static_cast<uint32_t>(bitrate), 320u,
                           0u, 1u, 0u, 0u, 0u})
        appendLittleEndian(packet, value, 4);
    return packet;
}

// A stream of any codec: the first packet alone on page 1, the other header packets on page 2,
// then a last page of 200 bytes of stand-in audio with the given granule position.
inline Bytes oggStream(const Bytes &first, const std::vector<Bytes> &headers, uint64_t granule,
                       size_t audioBytes = 200) {
    Bytes file = page({first}, 0, 0, false, 2);
    append(file, page(headers, 0, 1));
    append(file, page({Bytes(audioBytes, 0x55)}, granule, 2, false, 4));
    return file;
}
