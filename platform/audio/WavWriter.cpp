/*
 * Streams float samples into a 16-bit WAV file whose length is unknown until the end. The
 * constructor writes a header with a data size of zero, Write() appends samples and counts their
 * bytes, and Close() rewrites the header with the final count. The first failure Check() records
 * sticks and turns later writes into no-ops.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform
{
namespace
{
void Put16(std::FILE* f, uint16_t v)
{
    // Low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34 12.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
} // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels)
    : m_file(std::fopen(path.c_str(), "wb")), m_sampleRate(sampleRate), m_channels(channels)
{
    Check(m_file != nullptr);
    if (!m_file) return;
    WriteHeader();
    Check(std::fflush(m_file) == 0);
}

WavWriter::~WavWriter() { Close(); }

void WavWriter::Check(bool ok)
{
    // Only the first failure is kept, so later ones cannot hide its cause.
    if (!ok && m_error.empty()) m_error = errno ? std::strerror(errno) : "write failed";
}

void WavWriter::WriteHeader()
{
    const uint16_t blockAlign = static_cast<uint16_t>(m_channels * 2);
    std::fwrite("RIFF", 1, 4, m_file);
    // The 44-byte header minus the 8 bytes this size leaves out, plus the data.
    Put32(m_file, 36 + m_dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, m_file);
    Put32(m_file, 16);
    Put16(m_file, 1); // integer PCM
    Put16(m_file, static_cast<uint16_t>(m_channels));
    Put32(m_file, static_cast<uint32_t>(m_sampleRate));
    Put32(m_file, static_cast<uint32_t>(m_sampleRate) * blockAlign);
    Put16(m_file, blockAlign);
    Put16(m_file, 16);
    std::fwrite("data", 1, 4, m_file);
    Put32(m_file, m_dataBytes);
}

void WavWriter::Write(const float* samples, size_t count)
{
    if (!m_file || !Ok()) return;
    // A WAV file's sizes are 32-bit; stop growing just short of that.
    const size_t channels = static_cast<size_t>(m_channels);
    // Rounds down to whole frames: with 10 bytes left in stereo, 10 / 4 * 2 allows 4 samples.
    const size_t room = (0xFFFFFFF0u - 36u - m_dataBytes) / (2 * channels) * channels;
    count = std::min(count, room);
    std::vector<unsigned char> bytes(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        bytes[i * 2] = static_cast<unsigned char>(v & 0xFF);
        bytes[i * 2 + 1] = static_cast<unsigned char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    }
    Check(std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size());
    m_dataBytes += static_cast<uint32_t>(bytes.size());
}

bool WavWriter::Close()
{
    if (!m_file) return Ok();
    Check(std::fseek(m_file, 0, SEEK_SET) == 0);
    WriteHeader();
    // ferror also catches failed header writes, whose results are not checked one by one.
    Check(std::fflush(m_file) == 0 && !std::ferror(m_file));
    Check(std::fclose(m_file) == 0);
    // Lets the destructor call Close() again harmlessly.
    m_file = nullptr;
    return Ok();
}
} // namespace platform
