#pragma once
#include <QString>
#include <vector>

struct sf_private_tag;

namespace hoshi {

// Reads a sound file (MP3 or WAV) one second at a time, as interleaved float samples.
class AudioFileReader
{
public:
    AudioFileReader() = default;
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader &) = delete;
    AudioFileReader &operator=(const AudioFileReader &) = delete;

    // Opens the file; GetLastErrorNum() is 0 after success. A file outside the clip
    // bounds (audio/AudioClip.h) is refused as damaged.
    bool OpenFile(const QString &path);
    // The next block of channels() × GetArrayFrequency() samples (less at the end of the
    // file); an empty block once the file is read.
    std::vector<float> ReadFile();
    void CloseFile();

    int GetArrayFrequency() const { return m_rate; }
    int channels() const { return m_channels; }
    int GetArrayChannels() const { return m_channels; }
    int GetLastErrorNum() const { return m_error; }
    QString lastError() const { return m_errorText; }

private:
    sf_private_tag *m_file = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    qint64 m_framesRead = 0;
    int m_error = 0;
    QString m_errorText;
};

// Writes an MP3 file (44100 Hz, constant bit rate, stereo) from blocks of any rate and
// channel count: mono goes to both channels, other rates are resampled linearly.
class AudioFileWriter
{
public:
    AudioFileWriter();
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter &) = delete;
    AudioFileWriter &operator=(const AudioFileWriter &) = delete;

    // Output format, set before CreateFile.
    void SetFormatMP3(int frequency, int bitrateKbps, int channels);
    // Creates the file; GetLastErrorNum() is 0 after success.
    bool CreateFile(const QString &path);
    // Input format for WriteFile(block).
    void SetFormatArray(int frequency, int channels);
    bool WriteFile(const std::vector<float> &block, int frequency, int channels);
    bool WriteFile(const std::vector<float> &block);
    // Finishes and closes the file.
    void CloseFile();

    int GetLastErrorNum() const { return m_error; }
    QString lastError() const { return m_errorText; }

private:
    struct Private;
    Private *d;
    int m_error = 0;
    QString m_errorText;
};

} // namespace hoshi
