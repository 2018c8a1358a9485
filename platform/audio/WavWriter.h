#pragma once
// Private: streams float stereo blocks into a 16-bit PCM WAV file, patching the sizes on Close.
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform
{
class WavWriter
{
public:
    /// Null file on failure; check IsOpen().
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    /// Appends interleaved samples, clamped to [-1, 1].
    void Write(const float* samples, size_t count);
    /// Writes the final sizes and closes the file.
    void Close();

private:
    void WriteHeader();
    std::FILE* m_file = nullptr;
    int m_sampleRate;
    int m_channels;
    uint32_t m_dataBytes = 0;
};
} // namespace platform
