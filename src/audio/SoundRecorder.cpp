#include "audio/SoundRecorder.h"

#include "audio/AudioClip.h"
#include "audio/SoundPlay.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace hoshi {

namespace {
constexpr int RecordRate = 44100;
constexpr int DurationIntervalMs = 100;
constexpr int SpectrumIntervalMs = 40;
constexpr int RecordPlayer = 1;
// After a stop, how often the stream is read for the samples still on their way, and for how
// long at most. A source can hand over its samples late: a monitor of a sink that renders
// ahead in large blocks (the null sink: up to 2 s) delivers nothing until its next block.
constexpr int CatchUpIntervalMs = 20;
constexpr int CatchUpLimitMs = 4000;

// Converts device bytes of any sample format and channel count to mono floats.
void appendMono(const QByteArray &data, const QAudioFormat &format, std::vector<float> &out)
{
    const int channels = std::max(1, format.channelCount());
    const int bytesPerFrame = format.bytesPerFrame();
    if (bytesPerFrame <= 0)
        return;
    const qint64 frames = data.size() / bytesPerFrame;
    const char *p = data.constData();
    out.reserve(out.size() + size_t(frames));
    for (qint64 f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            const char *s = p + f * bytesPerFrame + c * format.bytesPerSample();
            sum += format.normalizedSampleValue(s);
        }
        out.push_back(sum / float(channels));
    }
}
} // namespace

struct SoundRecorder::Private
{
    SoundRecorder *q;
    QList<QAudioDevice> devices;
    int current = 0;
    QHash<QByteArray, int> volumes; // by device id; every device has one channel
    SoundPlay *player = nullptr;
    std::unique_ptr<SoundPlay> ownPlayer;

    QAudioSource *source = nullptr;
    QIODevice *io = nullptr;
    QAudioFormat format;
    bool recording = false;
    bool playingRecording = false;
    // Stopped, and still reading the stream until it has handed over the recorded time.
    bool catchingUp = false;
    bool playWhenFinal = false; // RecordedSoundPlay came while catching up
    qint64 recordedFrames = 0;  // at the device rate: the time from start to stop
    QElapsedTimer clock;
    QElapsedTimer catchUpClock;
    QTimer durationTimer;
    QTimer spectrumTimer;
    QTimer catchUpTimer;
    QTimer finalizationTimer; // reports the end of a recording from the event loop
    std::vector<float> raw;   // mono at the device rate
    std::vector<float> last;  // mono at 44100 Hz

    explicit Private(SoundRecorder *owner) : q(owner) {}

    const QAudioDevice *device(int index) const
    {
        return index >= 0 && index < devices.size() ? &devices[index] : nullptr;
    }

    int volume(int index) const
    {
        const QAudioDevice *dev = device(index);
        return dev ? volumes.value(dev->id(), 100) : 0;
    }

    QAudioFormat formatFor(const QAudioDevice &dev) const
    {
        QAudioFormat f;
        f.setSampleRate(RecordRate);
        f.setChannelCount(1);
        f.setSampleFormat(QAudioFormat::Int16);
        if (dev.isFormatSupported(f))
            return f;
        return dev.preferredFormat();
    }

    void readInput()
    {
        if (!io)
            return;
        const QByteArray data = io->readAll();
        if (!data.isEmpty())
            appendMono(data, format, raw);
    }

    // After a stop: reads what the stream has handed over, and ends the recording once that
    // covers the recorded time (or the stream has had long enough). Not called from the
    // stream's own signal: ending the recording closes the stream.
    void catchUp()
    {
        readInput();
        if (catchingUp && (qint64(raw.size()) >= recordedFrames || catchUpClock.elapsed() >= CatchUpLimitMs))
            finish();
    }

    // The stream has handed over the recorded time (or will not): the recording is final.
    // Samples the stream took after the stop are dropped.
    void finish()
    {
        catchingUp = false;
        catchUpTimer.stop();
        closeSource();
        if (qint64(raw.size()) > recordedFrames)
            raw.resize(size_t(recordedFrames));
        AudioClip clip;
        clip.rate = format.sampleRate();
        clip.channels = 1;
        clip.samples = std::move(raw);
        raw.clear();
        last = clip.rate == RecordRate ? std::move(clip.samples) : convertClip(clip, RecordRate, 1).samples;
        finalizationTimer.start();
        if (playWhenFinal) {
            playWhenFinal = false;
            q->RecordedSoundPlay();
        }
    }

    // Gives up a recording that is still catching up; its finalisation is reported, empty.
    void abandon()
    {
        if (!catchingUp)
            return;
        catchingUp = false;
        playWhenFinal = false;
        catchUpTimer.stop();
        closeSource();
        raw.clear();
        finalizationTimer.start();
    }

    void closeSource()
    {
        if (!source)
            return;
        QObject::disconnect(io, nullptr, q, nullptr);
        source->stop();
        // May be called from the source's own signal: delete it later.
        source->deleteLater();
        source = nullptr;
        io = nullptr;
    }

    void updateSpectrum()
    {
        if (!recording || raw.empty()) {
            emit q->inputSamples({});
            return;
        }
        const size_t n = std::min<size_t>(raw.size(), SoundRecorder::InputWindow);
        emit q->inputSamples(std::vector<float>(raw.end() - qint64(n), raw.end()));
    }
};

SoundRecorder::SoundRecorder(SoundPlay *player, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this))
{
    if (player) {
        d->player = player;
    } else {
        d->ownPlayer = std::make_unique<SoundPlay>(1);
        d->player = d->ownPlayer.get();
    }
    connect(d->player, &SoundPlay::soundDone, this, [this](int n) {
        if (n == RecordPlayer)
            d->playingRecording = false;
    });
    d->durationTimer.setInterval(DurationIntervalMs);
    connect(&d->durationTimer, &QTimer::timeout, this, [this] {
        d->readInput();
        emit recordingDuration(int(d->clock.elapsed()));
    });
    d->spectrumTimer.setInterval(SpectrumIntervalMs);
    connect(&d->spectrumTimer, &QTimer::timeout, this, [this] {
        d->readInput();
        d->updateSpectrum();
    });
    d->catchUpTimer.setInterval(CatchUpIntervalMs);
    connect(&d->catchUpTimer, &QTimer::timeout, this, [this] { d->catchUp(); });
    d->finalizationTimer.setSingleShot(true);
    d->finalizationTimer.setInterval(0);
    connect(&d->finalizationTimer, &QTimer::timeout, this, [this] { emit recordingFinalizationDone(0); });
    refreshDevices();
}

SoundRecorder::~SoundRecorder()
{
    // Nothing queued may reach a recorder that is being destroyed.
    d->finalizationTimer.stop();
    d->durationTimer.stop();
    d->spectrumTimer.stop();
    d->catchUpTimer.stop();
    disconnect(&d->finalizationTimer, nullptr, this, nullptr);
    d->closeSource();
}

void SoundRecorder::refreshDevices()
{
    d->devices = QMediaDevices::audioInputs();
    const QAudioDevice def = QMediaDevices::defaultAudioInput();
    d->current = 0;
    for (int i = 0; i < d->devices.size(); ++i)
        if (d->devices[i].id() == def.id())
            d->current = i;
}

int SoundRecorder::GetInputDevicesCount() const
{
    return int(d->devices.size());
}

QString SoundRecorder::GetInputDeviceDesc(int device) const
{
    const QAudioDevice *dev = d->device(device);
    return dev ? dev->description() : QString();
}

int SoundRecorder::GetInputDeviceChannelsCount(int device) const
{
    return d->device(device) ? 1 : 0;
}

QString SoundRecorder::GetInputDeviceChannelDesc(int device, int channel) const
{
    return d->device(device) && channel == 0 ? QStringLiteral("默认") : QString();
}

int SoundRecorder::GetInputDeviceChannelDefault(int) const
{
    return 0;
}

int SoundRecorder::SetInputDeviceChannelDefault(int device, int channel)
{
    return d->device(device) && channel == 0 ? 0 : -1;
}

int SoundRecorder::GetInputDeviceChannelVolume(int device, int) const
{
    return d->volume(device);
}

int SoundRecorder::SetInputDeviceChannelVolume(int device, int channel, int volume0to100)
{
    const QAudioDevice *dev = d->device(device);
    if (!dev || channel != 0)
        return -1;
    const int volume = std::clamp(volume0to100, 0, 100);
    d->volumes.insert(dev->id(), volume);
    if (d->source && device == d->current)
        d->source->setVolume(volume / 100.0);
    return 0;
}

int SoundRecorder::RecorderChangeInputDevice(int device)
{
    const QAudioDevice *dev = d->device(device);
    if (!dev || dev->isNull() || !d->formatFor(*dev).isValid())
        return -1;
    d->current = device;
    return 0;
}

int SoundRecorder::currentDevice() const
{
    return d->current;
}

int SoundRecorder::StartFromDirectSoundDevice(int device, int channel, const QString &)
{
    RecorderStop();
    RecordedSoundFreeMemory();
    d->raw.clear();
    const QAudioDevice *dev = d->device(device);
    if (!dev || channel != 0)
        return -1;
    d->format = d->formatFor(*dev);
    if (!d->format.isValid())
        return -2;
    d->source = new QAudioSource(*dev, d->format, this);
    d->source->setVolume(d->volume(device) / 100.0);
    d->io = d->source->start();
    // Without a sound server start() fails without a state change.
    if (!d->io || d->source->error() != QAudio::NoError || d->source->state() == QAudio::StoppedState) {
        d->closeSource();
        return -3;
    }
    d->current = device;
    connect(d->io, &QIODevice::readyRead, this, [this] { d->readInput(); });
    d->recording = true;
    d->clock.start();
    d->durationTimer.start();
    d->spectrumTimer.start();
    return 0;
}

void SoundRecorder::RecorderStop()
{
    if (!d->recording)
        return;
    d->recording = false;
    d->durationTimer.stop();
    d->spectrumTimer.stop();
    d->updateSpectrum();
    // The recording holds the time from start to stop. The stream may not have handed all of
    // it over yet: it stays open, read until it has, and the recording is final then.
    d->recordedFrames = d->clock.elapsed() * d->format.sampleRate() / 1000;
    d->catchingUp = true;
    d->catchUpClock.start();
    d->catchUp();
    if (d->catchingUp)
        d->catchUpTimer.start();
}

void SoundRecorder::RecordedSoundStop()
{
    d->playWhenFinal = false;
    if (d->playingRecording && d->player->GetPlayerStatus(RecordPlayer) == 1)
        d->player->StopSound(RecordPlayer);
    d->playingRecording = false;
}

int SoundRecorder::status() const
{
    if (d->recording)
        return Recording;
    if (d->playingRecording && d->player->GetPlayerStatus(RecordPlayer) == 1)
        return PlayingRecording;
    return Idle;
}

void SoundRecorder::RecordedSoundPlay()
{
    if (d->catchingUp) {
        d->playWhenFinal = true;
        return;
    }
    if (d->recording || d->last.empty())
        return;
    if (!d->player->loadRecording(RecordPlayer, d->last))
        return;
    d->player->PlaySound(RecordPlayer);
    d->playingRecording = true;
}

void SoundRecorder::RecordedSoundFreeMemory()
{
    d->abandon();
    RecordedSoundStop();
    d->last.clear();
    d->last.shrink_to_fit();
}

const std::vector<float> &SoundRecorder::recordedSamples() const
{
    return d->last;
}

qint64 SoundRecorder::recordedDurationMs() const
{
    return qint64(d->last.size()) * 1000 / RecordRate;
}

} // namespace hoshi
