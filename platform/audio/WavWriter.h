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
    /// Opens the file and writes the header at once, so a file that cannot be written fails here.
    WavWriter(const std::string& path, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// False once opening or any write failed; Error() says why.
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    /// Appends interleaved samples, clamped to [-1, 1]. Does nothing after a failure.
    void Write(const float* samples, size_t count);
    /// Writes the final sizes and closes the file; false when any part of the file failed.
    bool Close();

private:
    void WriteHeader();
    void Check(bool ok);
    std::FILE* m_file = nullptr;
    std::string m_error;
    int m_sampleRate;
    int m_channels;
    uint32_t m_dataBytes = 0;
};
} // namespace platform
