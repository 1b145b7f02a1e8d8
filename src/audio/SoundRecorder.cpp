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
    QElapsedTimer clock;
    QTimer durationTimer;
    QTimer spectrumTimer;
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
    d->readInput();
    d->closeSource();
    d->recording = false;
    d->durationTimer.stop();
    d->spectrumTimer.stop();
    d->updateSpectrum();
    AudioClip clip;
    clip.rate = d->format.sampleRate();
    clip.channels = 1;
    clip.samples = std::move(d->raw);
    d->raw.clear();
    d->last = clip.rate == RecordRate ? std::move(clip.samples) : convertClip(clip, RecordRate, 1).samples;
    d->finalizationTimer.start();
}

void SoundRecorder::RecordedSoundStop()
{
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
    if (d->recording || d->last.empty())
        return;
    if (!d->player->loadRecording(RecordPlayer, d->last))
        return;
    d->player->PlaySound(RecordPlayer);
    d->playingRecording = true;
}

void SoundRecorder::RecordedSoundFreeMemory()
{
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
