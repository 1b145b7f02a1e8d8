/*
 * Streams a list of recordings into one MP3 file as a small state machine. start() opens the
 * writer on a hidden ".part" file beside the output and prepares the pause. Each step() then
 * writes at most one second of the current segment, and loadNextSegment chooses what comes next:
 * the same clip again, the pause, or the next code's clip. Codes whose clips cannot be fetched or
 * decoded are listed as skipped and passed over. finish() renames the ".part" file over the
 * output, and fail() deletes it.
 */
#include "export/Mp3ExportJob.h"

#include "audio/AudioFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hoshi::exporter {

namespace {
constexpr int OutRate = 44100;
constexpr int OutChannels = 2;
constexpr int OutKbps = 128;

// Every block of a sound file, one after the other; false when it cannot be opened.
bool readWhole(const QString &path, std::vector<float> &samples, int &rate, int &channels)
{
    AudioFileReader reader;
    if (!reader.OpenFile(path))
        return false;
    rate = reader.GetArrayFrequency();
    channels = reader.GetArrayChannels();
    samples.clear();
    for (std::vector<float> block = reader.ReadFile(); !block.empty(); block = reader.ReadFile())
        samples.insert(samples.end(), block.begin(), block.end());
    reader.CloseFile();
    // The file counts as unreadable unless it reports a positive rate and channel count, whatever
    // samples it returned.
    return rate > 0 && channels > 0;
}
} // namespace

Mp3ExportJob::Mp3ExportJob(QStringList codes, Options options, ClipFetcher fetch)
    : m_codes(std::move(codes)), m_options(std::move(options)), m_fetch(std::move(fetch))
{
    // A reading count below one is raised to one, and a negative pause to zero. A zero pause
    // leaves the silence empty, so no pause segments are written.
    m_options.speakTimes = std::max(1, m_options.speakTimes);
    m_options.pauseSeconds = std::max(0, m_options.pauseSeconds);
}

Mp3ExportJob::~Mp3ExportJob()
{
    // Destroying a running job still finishes and renames its file.
    stop();
}

QString Mp3ExportJob::partialPath() const
{
    const QFileInfo out(m_options.outputPath);
    // For example, /x/L1_单词.mp3 gives /x/.L1_单词.mp3.part, in the same folder as the output.
    return out.dir().filePath(QLatin1Char('.') + out.fileName() + QStringLiteral(".part"));
}

QString Mp3ExportJob::currentCode() const
{
    return m_state == State::Running && m_code < m_codes.size() ? m_codes.at(m_code) : QString();
}

QStringList Mp3ExportJob::takeNewlySkipped()
{
    // The newly skipped codes are always the last ones appended to m_skipped, so the tail of that
    // length is exactly them.
    const QStringList fresh = m_skipped.mid(m_skipped.size() - m_newlySkipped);
    m_newlySkipped = 0;
    return fresh;
}

bool Mp3ExportJob::start()
{
    // Calling start() again opens nothing: it returns true while running and false once the job
    // has ended.
    if (m_state != State::Idle)
        return m_state == State::Running;
    m_writer = std::make_unique<AudioFileWriter>();
    m_writer->SetFormatMP3(OutRate, OutKbps, OutChannels);
    if (!m_writer->CreateFile(partialPath())) {
        fail(Failure::CreateFailed, m_writer->lastError());
        return false;
    }
    loadSilence();
    m_state = State::Running;
    return true;
}

void Mp3ExportJob::loadSilence()
{
    // The pause is exactly pauseSeconds long, whatever padding the silence file carries.
    Sound &s = m_silence;
    if (!readWhole(m_options.silencePath, s.samples, s.rate, s.channels)) {
        // When the silence file cannot be read, the pause falls back to zero samples in the output
        // format.
        s.rate = OutRate;
        s.channels = OutChannels;
    }
    // resize cuts a longer file and pads a shorter one with zeros. For example, 44100 Hz stereo
    // with a 2-second pause gives 176400 samples.
    s.samples.resize(size_t(s.rate) * size_t(s.channels) * size_t(m_options.pauseSeconds), 0.0f);
}

bool Mp3ExportJob::decodeClip(const QString &code)
{
    const QString &scratch = m_options.scratchPath;
    // The scratch file is removed before the fetch, so an old file cannot be decoded in place of a
    // failed fetch, and removed after it, so none is left behind.
    QFile::remove(scratch);
    const bool ok = m_fetch(code, scratch) && readWhole(scratch, m_clip.samples, m_clip.rate, m_clip.channels)
                    && !m_clip.samples.empty();
    QFile::remove(scratch);
    return ok;
}

bool Mp3ExportJob::loadNextSegment()
{
    while (m_code < m_codes.size()) {
        if (!m_clipLoaded) {
            // A failed code advances both the index and the done count, so progress still moves.
            if (!decodeClip(m_codes.at(m_code))) {
                m_skipped << m_codes.at(m_code);
                ++m_newlySkipped;
                ++m_code;
                m_codesDone = m_code;
                continue;
            }
            m_clipLoaded = true;
            m_reading = 0;
        }
        // All readings of this code have begun and their samples are written, so the loop moves on
        // to the next code.
        if (m_reading >= m_options.speakTimes) {
            m_clipLoaded = false;
            ++m_code;
            m_codesDone = m_code;
            continue;
        }
        m_offset = 0;
        // A pause goes before every reading except the first one in the file, including the first
        // reading of the next code. It never follows the last reading, because the loop ends
        // first. With two codes A and B read twice each, the file holds A, pause, A, pause, B,
        // pause, B. m_pauseWritten lets each gap get one pause only.
        if (m_wroteReading && !m_pauseWritten && !m_silence.samples.empty()) {
            m_pauseWritten = true;
            m_segment = &m_silence;
            return true;
        }
        ++m_reading;
        m_wroteReading = true;
        m_pauseWritten = false;
        m_segment = &m_clip;
        return true;
    }
    m_segment = nullptr;
    return false;
}

bool Mp3ExportJob::step()
{
    if (m_state != State::Running)
        return false;
    // A new segment is needed at the start and whenever the current one is used up; when none is
    // left, the export is finished.
    if (!m_segment || m_offset >= m_segment->samples.size()) {
        if (!loadNextSegment())
            return finish(State::Finished);
    }
    const Sound &sound = *m_segment;
    // A block is one second of samples at the segment's own rate and channels; the last block of a
    // segment may be shorter.
    const size_t wanted = size_t(sound.rate) * size_t(sound.channels);
    const size_t count = std::min(wanted, sound.samples.size() - m_offset);
    m_block.assign(sound.samples.begin() + qsizetype(m_offset),
                   sound.samples.begin() + qsizetype(m_offset + count));
    // A write error fails the job, which closes the writer and deletes the ".part" file.
    if (!m_writer->WriteFile(m_block, sound.rate, sound.channels)) {
        fail(Failure::WriteFailed, m_writer->lastError());
        return false;
    }
    m_offset += count;
    return true;
}

void Mp3ExportJob::stop()
{
    if (m_state == State::Running)
        finish(State::Stopped);
}

bool Mp3ExportJob::finish(State state)
{
    m_writer->CloseFile();
    // If every code was skipped, the file holds no reading, so it is deleted rather than renamed.
    if (!m_wroteReading) {
        fail(Failure::NothingWritten, {});
        return false;
    }
    // Replace the output in one step, so that its name never holds a half-written file.
    const QByteArray from = QFile::encodeName(partialPath());
    const QByteArray to = QFile::encodeName(m_options.outputPath);
    // If the rename fails, the message for errno becomes the error text and the ".part" file is
    // deleted.
    if (std::rename(from.constData(), to.constData()) != 0) {
        fail(Failure::WriteFailed, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_state = state;
    // Returns false even on success, so that step() reports there is nothing more to do.
    return false;
}

void Mp3ExportJob::fail(Failure failure, const QString &text)
{
    if (m_writer)
        m_writer->CloseFile();
    QFile::remove(partialPath());
    m_state = State::Failed;
    m_failure = failure;
    m_errorText = text;
}

} // namespace hoshi::exporter
