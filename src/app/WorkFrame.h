#pragma once
#include <QFrame>
#include <QString>
#include <functional>

class QLabel;

namespace hoshi {

// Base of every work-area frame. Its objectName is the component name ("WordFrame01",
// "VoiceFrame2", ...), by which the main window places, initialises and releases it.
class WorkFrame : public QFrame
{
    Q_OBJECT
public:
    WorkFrame(const QString &componentName, QWidget *parent);
    QString componentName() const { return objectName(); }

    // Reads the frame's settings and loads its first content.
    virtual void InitializationFrame() = 0;

    // The frame's own part of the release step, run while it is still the current frame
    // (save-on-close, closing its working queries). Players and Temp are handled by the caller.
    virtual void releaseStep() {}

    // Lesson-based frames: the catalogue their lesson menu lists ("D_Lesson" / "K_Lesson"),
    // empty for other frames, and the lesson chosen from that menu.
    virtual QString lessonCatalogue() const { return {}; }
    virtual void selectLesson(const QString &lesson, const QString &parentCaption)
    {
        Q_UNUSED(lesson)
        Q_UNUSED(parentCaption)
    }

    // Events of the shared player and recorder, routed by the splash window to the frame
    // that owns them: end of a clip on player 2 during auto-play (study mode 1 or 9), the
    // recording's duration and finalisation and the waveform analysis (the kana chart).
    virtual void soundDone() {}
    virtual void recordingDuration(int ms) { Q_UNUSED(ms) }
    virtual void recordingFinalizationDone() {}
    virtual void waveAnalysisStop(int totalPeaks) { Q_UNUSED(totalPeaks) }

    // The skin colour changed (frames with their own colours redraw them).
    virtual void skinChanged() {}

    // The public field of lesson-based frames and the label that pops up the lesson menu.
    QString Lesson;
    QLabel *SelLessonLabel = nullptr;
};

// What the side bar knows of a frame class: its group and button and how to make it.
struct FrameInfo
{
    QString componentName; // "WordFrame01"
    int group;             // side-bar group 0..2
    QString button;        // "BarButton1" ...
    std::function<WorkFrame *(QWidget *parent)> create;
};

// Frames register themselves here from their subsystem's registerFrames().
class FrameRegistry
{
public:
    static FrameRegistry &instance();
    void add(FrameInfo info);
    const FrameInfo *find(int group, const QString &button) const;
    const FrameInfo *find(const QString &componentName) const;

private:
    std::vector<FrameInfo> m_frames;
};

} // namespace hoshi
