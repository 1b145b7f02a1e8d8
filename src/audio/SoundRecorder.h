#pragma once
#include <QColor>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace hoshi {

class SoundPlay;

// Records from an input device into memory (mono, 44100 Hz), reports the running duration,
// plays the last recording back and can show a live spectrum of the input.
class SoundRecorder : public QObject
{
    Q_OBJECT
public:
    // Values of status().
    enum Status { Idle = 0, Recording = 1, PlayingRecording = 5 };

    // The last recording is played through player 1 of `player`; without one the recorder
    // keeps a one-player SoundPlay of its own.
    explicit SoundRecorder(SoundPlay *player = nullptr, QObject *parent = nullptr);
    ~SoundRecorder() override;

    // Input devices, in the order of the system's list (read again by refreshDevices()).
    void refreshDevices();
    int GetInputDevicesCount() const;
    QString GetInputDeviceDesc(int device) const;
    // Every device offers its default channel ("默认").
    int GetInputDeviceChannelsCount(int device) const;
    QString GetInputDeviceChannelDesc(int device, int channel) const;
    int GetInputDeviceChannelDefault(int device) const;
    int SetInputDeviceChannelDefault(int device, int channel); // 0 = success
    int GetInputDeviceChannelVolume(int device, int channel) const;
    int SetInputDeviceChannelVolume(int device, int channel, int volume0to100); // 0 = success
    // Selects the device that recordings use; 0 = success, non-zero when it cannot be used.
    int RecorderChangeInputDevice(int device);
    int currentDevice() const;

    // Starts recording into memory; 0 = started. Drops the previous recording.
    int StartFromDirectSoundDevice(int device, int channel, const QString &fileName = QString());
    // Ends a recording of the time since its start. The recording is final at once when the
    // device has handed over that much, else once it has (a source may deliver late); then
    // recordingFinalizationDone(0) follows from the event loop.
    void RecorderStop();
    // Stops playback of the recording.
    void RecordedSoundStop();
    int status() const;

    // Plays the last recording; one that is not final yet plays once it is.
    void RecordedSoundPlay();
    // Forgets the last recording, also one not final yet (and stops its playback).
    void RecordedSoundFreeMemory();
    // Drops the previous recording's buffer before a new one or when it is no longer needed.
    void releasePreviousRecording() { RecordedSoundFreeMemory(); }
    // The last recording: mono floats at 44100 Hz.
    const std::vector<float> &recordedSamples() const;
    qint64 recordedDurationMs() const;

    // Length of the window of latest input samples that inputSamples() carries.
    static constexpr int InputWindow = 1024;

signals:
    void recordingDuration(int ms);
    void recordingFinalizationDone(int result);
    // The latest input samples (mono, device rate), every 40 ms while recording; an empty
    // vector when recording stops. Live level and spectrum views follow it.
    void inputSamples(const std::vector<float> &latest);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace hoshi
