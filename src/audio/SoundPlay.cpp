#include "audio/SoundPlay.h"

#include "audio/AudioClip.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPainter>
#include <QTimer>

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hoshi {

namespace {

constexpr int InternalChannels = 2; // sounds are kept as stereo at the output rate
constexpr int FeedIntervalMs = 10;
constexpr int TempoChunkFrames = 2048;
// A device whose played position stops moving cannot hold a sound forever.
constexpr qint64 HangGraceMs = 5000;
// How long a finished clip's stream is kept for the next play (pauses between readings).
constexpr int LingerMs = 15000;

struct Player
{
    AudioClip clip; // stereo, at the output rate
    double tempo = 0.0;
    int volume = 100;
    bool loop = false;
    std::vector<float> peaks;

    bool playing = false;
    bool silent = false;
    QElapsedTimer clock;
    qint64 expectedMs = 0;

    // Streaming state of the current play.
    qint64 srcPos = 0; // frames of the clip consumed
    bool srcFlushed = false;
    bool stretchOn = false; // this play runs through the time stretcher
    std::unique_ptr<soundtouch::SoundTouch> stretch;
    qint64 framesWritten = 0;  // frames of the sound handed to the device
    qint64 silenceWritten = 0; // frames of silence handed to the device after the sound
    QByteArray pending;        // sound bytes the device did not take yet

    std::unique_ptr<QAudioSink> sink;
    // The stream of the last clip that played to its end, kept connected (and dry) until the
    // next play has its own: a sink with no stream falls back to a long latency and would
    // start the next clip late.
    std::unique_ptr<QAudioSink> lingering;
    QIODevice *io = nullptr;

    bool stretching() const { return stretchOn; }
    bool allProduced() const
    {
        if (!stretching())
            return srcPos >= clip.frames();
        return srcFlushed && stretch->numSamples() == 0;
    }
};

} // namespace

struct SoundPlay::Private
{
    SoundPlay *q;
    std::vector<Player> players;
    QAudioDevice device;
    QAudioFormat format;
    bool haveDevice = false;
    QTimer feedTimer;
    QTimer lingerTimer;
    // Streams that are closed and wait to be destroyed. Destroying a stream runs the event
    // loop (the sound system's back end flushes its events), so it never happens in the
    // middle of a change of a player: that would let any handler, a click or a recorder's
    // event, change the same player half-way (a play left running without a stream).
    std::vector<std::unique_ptr<QAudioSink>> retired;
    QTimer disposeTimer;
    std::vector<float> scratch;
    QByteArray bytes;

    explicit Private(SoundPlay *owner) : q(owner)
    {
        feedTimer.setInterval(FeedIntervalMs);
        feedTimer.setTimerType(Qt::PreciseTimer);
        lingerTimer.setSingleShot(true);
        lingerTimer.setInterval(LingerMs);
        disposeTimer.setSingleShot(true);
        disposeTimer.setInterval(0);
    }

    Player *player(int n) { return n >= 1 && n <= int(players.size()) ? &players[size_t(n - 1)] : nullptr; }

    void chooseDevice()
    {
        device = QMediaDevices::defaultAudioOutput();
        haveDevice = !device.isNull();
        format = QAudioFormat();
        format.setSampleRate(44100);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Float);
        if (!haveDevice)
            return;
        if (device.isFormatSupported(format))
            return;
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isFormatSupported(format))
            return;
        format = device.preferredFormat();
        if (format.sampleFormat() != QAudioFormat::Float && format.sampleFormat() != QAudioFormat::Int16)
            format.setSampleFormat(QAudioFormat::Int16);
        if (!format.isValid())
            haveDevice = false;
    }

    int outRate() const { return format.sampleRate() > 0 ? format.sampleRate() : 44100; }

    // Ends the current play. Whatever was handed to the device and not yet played is
    // dropped with the stream, so nothing of an interrupted clip is heard later.
    void stop(Player &p)
    {
        p.playing = false;
        p.io = nullptr;
        retire(p.sink);
        if (std::none_of(players.begin(), players.end(), [](const Player &x) { return x.playing; }))
            feedTimer.stop();
    }

    // Closes a stream at once (what it still holds is dropped) and has it destroyed from the
    // event loop.
    void retire(std::unique_ptr<QAudioSink> &sink)
    {
        if (!sink)
            return;
        sink->reset();
        sink->stop();
        retired.push_back(std::move(sink));
        disposeTimer.start();
    }

    // Runs from the event loop: whatever the destruction runs may retire streams again.
    void disposeRetired()
    {
        std::vector<std::unique_ptr<QAudioSink>> dead;
        dead.swap(retired);
        dead.clear();
    }

    void releaseLingering()
    {
        for (Player &p : players)
            retire(p.lingering);
    }

    // A clip played to its end: its stream lingers until the next play or the linger time.
    void finish(Player &p)
    {
        p.playing = false;
        p.io = nullptr;
        if (p.sink) {
            retire(p.lingering);
            p.lingering = std::move(p.sink);
            lingerTimer.start();
        }
        if (std::none_of(players.begin(), players.end(), [](const Player &x) { return x.playing; }))
            feedTimer.stop();
    }

    // Next frames of the (tempo-changed) sound, appended to scratch as stereo floats.
    qint64 produce(Player &p, qint64 frames)
    {
        scratch.clear();
        if (!p.stretching()) {
            qint64 n = std::min(frames, p.clip.frames() - p.srcPos);
            if (n <= 0)
                return 0;
            const float *src = p.clip.samples.data() + p.srcPos * InternalChannels;
            scratch.assign(src, src + n * InternalChannels);
            p.srcPos += n;
            return n;
        }
        while (qint64(p.stretch->numSamples()) < frames && !p.srcFlushed) {
            qint64 n = std::min<qint64>(TempoChunkFrames, p.clip.frames() - p.srcPos);
            if (n > 0) {
                p.stretch->putSamples(p.clip.samples.data() + p.srcPos * InternalChannels, uint(n));
                p.srcPos += n;
            } else {
                p.stretch->flush();
                p.srcFlushed = true;
            }
        }
        qint64 n = std::min<qint64>(frames, p.stretch->numSamples());
        scratch.resize(size_t(n * InternalChannels));
        n = p.stretch->receiveSamples(scratch.data(), uint(n));
        scratch.resize(size_t(n * InternalChannels));
        // flush() pads with silence beyond the sound; drop it so the end comes on time.
        if (p.srcFlushed) {
            const qint64 expectedFrames = qint64(double(p.clip.frames()) / (1.0 + p.tempo / 100.0));
            const qint64 room = std::max<qint64>(0, expectedFrames - p.framesWritten);
            if (n > room) {
                n = room;
                scratch.resize(size_t(n * InternalChannels));
                p.stretch->clear();
            }
        }
        return n;
    }

    // Writes bytes to the stream; returns how many it took.
    qint64 writeToDevice(Player &p, const char *data, qint64 size)
    {
        const qint64 written = p.io->write(data, size);
        return written > 0 ? written : 0;
    }

    // Hands as many frames to the device as it takes now. After the sound's last frame the
    // stream is kept fed with silence until the played position has passed the sound's end:
    // a stream left with less than its start-up fill (after an underrun on a busy machine, or
    // a sound shorter than the buffer) is not played on by the server, and the position
    // reported for a stream that ran dry can stop short of the end.
    void feed(Player &p)
    {
        if (!p.io)
            return;
        const int channels = format.channelCount();
        const int bytesPerSample = format.bytesPerSample();
        const int bytesPerFrame = channels * bytesPerSample;
        qint64 want = p.sink->bytesFree() / bytesPerFrame;
        if (!p.pending.isEmpty()) {
            const qint64 taken = writeToDevice(p, p.pending.constData(),
                                               std::min<qint64>(p.pending.size(), want * bytesPerFrame));
            p.framesWritten += taken / bytesPerFrame;
            p.pending.remove(0, taken);
            want -= taken / bytesPerFrame;
            if (!p.pending.isEmpty())
                return;
        }
        while (want > 0 && !p.allProduced()) {
            const qint64 n = produce(p, want);
            if (n <= 0)
                break;
            bytes.resize(n * bytesPerFrame);
            const float gain = float(p.volume) / 100.0f;
            std::vector<float> mapped(size_t(n * channels));
            mapChannels(scratch.data(), n, InternalChannels, mapped.data(), channels);
            if (format.sampleFormat() == QAudioFormat::Float) {
                auto *out = reinterpret_cast<float *>(bytes.data());
                for (size_t i = 0; i < mapped.size(); ++i)
                    out[i] = mapped[i] * gain;
            } else {
                auto *out = reinterpret_cast<qint16 *>(bytes.data());
                for (size_t i = 0; i < mapped.size(); ++i)
                    out[i] = qint16(std::lround(std::clamp(mapped[i] * gain, -1.0f, 1.0f) * 32767.0f));
            }
            const qint64 written = writeToDevice(p, bytes.constData(), bytes.size());
            p.framesWritten += written / bytesPerFrame;
            if (written < bytes.size()) {
                // The device took less than it offered: the rest goes first next time.
                p.pending = bytes.mid(written);
                return;
            }
            want -= n;
        }
        if (p.allProduced() && want > 0) {
            bytes.fill(0, want * bytesPerFrame);
            p.silenceWritten += writeToDevice(p, bytes.constData(), bytes.size()) / bytesPerFrame;
        }
    }

    qint64 usOfFrames(qint64 frames) const { return frames * 1000000 / outRate(); }

    // What the device has played of this play: its processed time, but never more than was
    // written minus what still waits in the stream's buffer.
    qint64 playedUs(const Player &p) const
    {
        const qint64 queued = std::max<qint64>(0, p.sink->bufferSize() - p.sink->bytesFree());
        const qint64 writtenUs = usOfFrames(p.framesWritten + p.silenceWritten);
        return std::min(p.sink->processedUSecs(), writtenUs - format.durationForBytes(qint32(queued)));
    }

    bool finished(Player &p)
    {
        const qint64 elapsed = p.clock.elapsed();
        if (p.silent)
            return elapsed >= p.expectedMs;
        feed(p);
        // The device's played position can run ahead of the real time on a fresh stream;
        // a sound never ends before its own length.
        if (p.allProduced() && p.pending.isEmpty() && elapsed >= p.expectedMs
            && playedUs(p) >= usOfFrames(p.framesWritten) - 1000)
            return true;
        // The device went away or stopped moving: keep the clock's timing.
        if (p.sink->state() == QAudio::StoppedState && elapsed >= p.expectedMs)
            return true;
        return elapsed >= p.expectedMs + HangGraceMs;
    }

    void tick()
    {
        std::vector<int> done;
        for (size_t i = 0; i < players.size(); ++i) {
            Player &p = players[i];
            if (p.playing && finished(p)) {
                finish(p);
                done.push_back(int(i) + 1);
            }
        }
        for (int n : done)
            emit q->soundDone(n);
    }

    void computeExpected(Player &p)
    {
        const double frames = double(p.clip.frames()) / (1.0 + p.tempo / 100.0);
        p.expectedMs = qint64(std::llround(frames * 1000.0 / outRate()));
    }
};

SoundPlay::SoundPlay(int players, QObject *parent) : QObject(parent), d(std::make_unique<Private>(this))
{
    connect(&d->feedTimer, &QTimer::timeout, this, [this] { d->tick(); });
    connect(&d->lingerTimer, &QTimer::timeout, this, [this] { d->releaseLingering(); });
    connect(&d->disposeTimer, &QTimer::timeout, this, [this] { d->disposeRetired(); });
    InitDJSystem(players);
}

SoundPlay::~SoundPlay()
{
    for (Player &p : d->players)
        d->stop(p);
    d->releaseLingering();
    d->feedTimer.stop();
    d->lingerTimer.stop();
    d->disposeTimer.stop();
    while (!d->retired.empty())
        d->disposeRetired();
}

void SoundPlay::InitDJSystem(int players)
{
    for (Player &p : d->players)
        d->stop(p);
    d->releaseLingering();
    d->players.clear();
    d->players.resize(size_t(std::max(players, 0)));
    d->chooseDevice();
}

int SoundPlay::playerCount() const
{
    return int(d->players.size());
}

bool SoundPlay::LoadSoundFromSamples(int player, const AudioClip &clip)
{
    Player *p = d->player(player);
    if (!p)
        return false;
    d->stop(*p);
    p->clip = convertClip(clip, d->outRate(), InternalChannels);
    p->peaks.clear();
    return !p->clip.isEmpty();
}

bool SoundPlay::LoadSound(int player, const QString &path)
{
    AudioClip clip;
    if (!d->player(player))
        return false;
    if (!decodeAudioFile(path, clip)) {
        CloseSound(player);
        return false;
    }
    return LoadSoundFromSamples(player, clip);
}

bool SoundPlay::LoadSoundFromMemory(int player, const QByteArray &bytes)
{
    AudioClip clip;
    if (!d->player(player))
        return false;
    if (!decodeAudioMemory(bytes, clip)) {
        CloseSound(player);
        return false;
    }
    return LoadSoundFromSamples(player, clip);
}

bool SoundPlay::loadRecording(int player, const std::vector<float> &mono44100)
{
    AudioClip clip;
    clip.rate = 44100;
    clip.channels = 1;
    clip.samples = mono44100;
    return LoadSoundFromSamples(player, clip);
}

void SoundPlay::PlaySound(int player)
{
    Player *p = d->player(player);
    if (!p)
        return;
    d->stop(*p);
    if (p->clip.isEmpty())
        return;
    p->srcPos = 0;
    p->srcFlushed = false;
    p->framesWritten = 0;
    p->silenceWritten = 0;
    p->pending.clear();
    p->stretchOn = p->tempo != 0.0;
    if (p->stretchOn) {
        if (!p->stretch)
            p->stretch = std::make_unique<soundtouch::SoundTouch>();
        p->stretch->clear();
        p->stretch->setSampleRate(uint(d->outRate()));
        p->stretch->setChannels(InternalChannels);
        p->stretch->setTempoChange(p->tempo);
    }
    d->computeExpected(*p);

    p->silent = true;
    if (d->haveDevice) {
        if (!p->sink)
            p->sink = std::make_unique<QAudioSink>(d->device, d->format);
        // Without a sound server start() fails without a state change: check error() at once.
        QIODevice *io = p->sink->start();
        if (io && p->sink->error() == QAudio::NoError && p->sink->state() != QAudio::StoppedState) {
            p->io = io;
            p->silent = false;
        } else {
            p->sink->stop();
        }
    }
    // The new stream holds the sink's latency now; the previous one can go.
    d->retire(p->lingering);
    p->clock.start();
    p->playing = true;
    if (!p->silent)
        d->feed(*p);
    if (!d->feedTimer.isActive())
        d->feedTimer.start();
    emit playbackStarted(player);
}

void SoundPlay::StopSound(int player)
{
    if (Player *p = d->player(player)) {
        d->stop(*p);
        d->retire(p->lingering);
    }
}

void SoundPlay::CloseSound(int player)
{
    Player *p = d->player(player);
    if (!p)
        return;
    d->stop(*p);
    d->retire(p->lingering);
    p->clip = AudioClip();
    p->peaks.clear();
}

int SoundPlay::GetPlayerStatus(int player) const
{
    const Player *p = d->player(player);
    return p && p->playing ? 1 : 0;
}

void SoundPlay::SetPlayerVolume(int player, int volume0to100)
{
    if (Player *p = d->player(player))
        p->volume = std::clamp(volume0to100, 0, 100);
}

void SoundPlay::SetTempoPerc(int player, double percent)
{
    Player *p = d->player(player);
    if (!p)
        return;
    percent = std::clamp(percent, -50.0, 50.0);
    p->tempo = percent;
    if (p->playing && p->stretching()) {
        // Change the running stretch; the clock follows approximately.
        p->stretch->setTempoChange(percent);
        d->computeExpected(*p);
    }
    // Otherwise it takes effect with the next PlaySound.
}

void SoundPlay::PlayListSetLoop(int player, bool loop)
{
    if (Player *p = d->player(player))
        p->loop = loop;
}

qint64 SoundPlay::soundLengthMs(int player) const
{
    Player *p = d->player(player);
    if (!p || p->clip.isEmpty())
        return 0;
    const double frames = double(p->clip.frames()) / (1.0 + p->tempo / 100.0);
    return qint64(std::llround(frames * 1000.0 / d->outRate()));
}

bool SoundPlay::isSilent(int player) const
{
    const Player *p = d->player(player);
    return p ? (p->playing ? p->silent : !d->haveDevice) : true;
}

void SoundPlay::RequestSoundWaveAnalysis(int player)
{
    Player *p = d->player(player);
    if (!p)
        return;
    const qint64 slice = std::max(1, d->outRate() / 100);
    const qint64 frames = p->clip.frames();
    p->peaks.assign(size_t((frames + slice - 1) / slice), 0.0f);
    const float *s = p->clip.samples.data();
    for (qint64 f = 0; f < frames; ++f) {
        float &peak = p->peaks[size_t(f / slice)];
        for (int c = 0; c < InternalChannels; ++c)
            peak = std::max(peak, std::fabs(s[f * InternalChannels + c]));
    }
    const int count = int(p->peaks.size());
    QTimer::singleShot(0, this, [this, player, count] { emit waveAnalysisStop(player, count); });
}

int SoundPlay::wavePeakCount(int player) const
{
    const Player *p = d->player(player);
    return p ? int(p->peaks.size()) : 0;
}

QImage SoundPlay::renderWaveform(int player, QSize size, QColor wave, QColor background) const
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    const Player *p = d->player(player);
    if (!p || p->peaks.empty())
        return image;
    const float loudest = *std::max_element(p->peaks.begin(), p->peaks.end());
    const int peaks = int(p->peaks.size());
    const int columns = size.width();
    const int mid = size.height() / 2;
    QPainter painter(&image);
    painter.setPen(wave);
    for (int x = 0; x < columns; ++x) {
        // A column shows the loudest of the peaks it covers; fewer peaks than columns
        // stretch, each peak over several columns.
        const int from = int(qint64(x) * peaks / columns);
        const int to = std::max(from + 1, int(qint64(x + 1) * peaks / columns));
        float level = 0.0f;
        for (int i = from; i < to; ++i)
            level = std::max(level, p->peaks[size_t(i)]);
        const int half = loudest > 0.0f ? int(std::lround(level / loudest * (size.height() - 1) / 2.0)) : 0;
        painter.drawLine(x, mid - half, x, mid + half);
    }
    return image;
}

void SoundPlay::RequestSoundSilenceDetection(int, int, int) {}

} // namespace hoshi
