#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace hoshi {
class AudioFileWriter;
}

namespace hoshi::exporter {

// Writes the recordings of a list of sound codes into one MP3 file (44100 Hz, 128 kbit/s,
// stereo): every recording `speakTimes` times, with `pauseSeconds` of silence between two
// readings and none after the last. It works a block of about one second per step(), so
// that the caller can keep its window alive in between. The file is written under a
// temporary name and moved into place when finished: a stopped export leaves a finished
// file of what was written, a failed one leaves no new file.
class Mp3ExportJob
{
public:
    // Copies the recording of `code` into the file `path`; false when it cannot.
    using ClipFetcher = std::function<bool(const QString &code, const QString &path)>;

    struct Options
    {
        QString outputPath;
        int speakTimes = 1;
        int pauseSeconds = 1;
        QString silencePath; // an MP3 of that much silence; digital silence when unreadable
        QString scratchPath; // where a recording is copied to be decoded
    };

    enum class State { Idle, Running, Finished, Stopped, Failed };
    enum class Failure { None, CreateFailed, WriteFailed, NothingWritten };

    Mp3ExportJob(QStringList codes, Options options, ClipFetcher fetch);
    ~Mp3ExportJob(); // finishes a running export like stop()
    Mp3ExportJob(const Mp3ExportJob &) = delete;
    Mp3ExportJob &operator=(const Mp3ExportJob &) = delete;

    // Creates the output; false (state Failed, CreateFailed) when it cannot.
    bool start();
    // Writes the next block; true while there is more to do.
    bool step();
    // Finishes the file with what was written so far.
    void stop();

    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    QString errorText() const { return m_errorText; }
    int codeCount() const { return int(m_codes.size()); }
    int codesDone() const { return m_codesDone; }
    // The code being written (empty when none).
    QString currentCode() const;
    // Codes whose recording could not be fetched or decoded; they are left out.
    const QStringList &skippedCodes() const { return m_skipped; }
    // Codes skipped since the last call of takeNewlySkipped().
    bool hasNewlySkipped() const { return m_newlySkipped > 0; }
    QStringList takeNewlySkipped();
    QString partialPath() const;

private:
    struct Sound
    {
        std::vector<float> samples;
        int rate = 0;
        int channels = 0;
    };
    bool loadNextSegment();
    bool decodeClip(const QString &code);
    void loadSilence();
    bool finish(State state);
    void fail(Failure failure, const QString &text);

    QStringList m_codes;
    Options m_options;
    ClipFetcher m_fetch;
    std::unique_ptr<AudioFileWriter> m_writer;
    State m_state = State::Idle;
    Failure m_failure = Failure::None;
    QString m_errorText;
    QStringList m_skipped;
    int m_newlySkipped = 0;

    Sound m_clip;    // the current code's recording
    Sound m_silence; // the pause
    const Sound *m_segment = nullptr;
    size_t m_offset = 0; // in samples of m_segment
    int m_code = 0;      // index of the code being written
    int m_reading = 0;   // readings of that code begun
    int m_codesDone = 0;
    bool m_clipLoaded = false;   // m_clip holds the recording of m_code
    bool m_wroteReading = false; // a reading is in the file: the next one needs a pause first
    bool m_pauseWritten = false; // the pause before the next reading is written
    std::vector<float> m_block;
};

} // namespace hoshi::exporter
