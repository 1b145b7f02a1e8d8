#pragma once
#include "app/AutoPlayHost.h"
#include "content/CourseData.h"

#include <QFlags>
#include <QFrame>
#include <QRect>
#include <QString>

#include <optional>

class QLabel;

namespace hoshi {

class AudioService;
class Shell;

// Base of every work-area frame. Its objectName is the component name ("WordFrame01",
// "VoiceFrame2", ...). What the main window does with a frame (placing it, releasing it,
// handing it the end of a clip, its lesson menu) is asked of the frame through this class.
class WorkFrame : public QFrame, public AutoPlayHost
{
    Q_OBJECT
public:
    // What the main window does when it releases the frame, after the frame's releaseStep().
    enum class Release {
        EndAutoPlay = 0x1,    // stop the auto-play cycle
        StopKanaPlayer = 0x2, // stop and unload the kana channel
        StopClipPlayer = 0x4, // stop and unload the clip channel
        FreeRecording = 0x8,  // drop the learner's last recording
        EmptyTemp = 0x10,     // empty the Temp folder
    };
    Q_DECLARE_FLAGS(ReleaseActions, Release)

    WorkFrame(const QString &componentName, Shell &shell, QWidget *parent);
    QString componentName() const { return objectName(); }
    Shell &shell() const { return m_shell; }
    AudioService &audio() const;

    // Reads the frame's settings and loads its first content.
    virtual void initializeFrame() = 0;

    // The frame's own part of the release step, run while it is still the current frame
    // (save-on-close, closing its working queries).
    virtual void releaseStep() {}
    virtual ReleaseActions releaseActions() const { return {}; }

    // Where the frame goes in a work area of `area`: by default the whole area less 5 px.
    virtual QRect placement(QSize area) const;
    // A frame of fixed `size` centred in the area once the area is larger than `size` by
    // more than 10 px both ways (halves round to even); the default placement otherwise.
    static QRect centredPlacement(QSize area, QSize size);

    // Lesson-based frames: the catalogue their lesson menu lists (none for other frames), and
    // the lesson chosen from that menu.
    virtual std::optional<content::Catalogue> lessonCatalogue() const { return std::nullopt; }
    virtual void selectLesson(const QString &lesson, const QString &parentCaption)
    {
        Q_UNUSED(lesson)
        Q_UNUSED(parentCaption)
    }

    // Frames with a part of the words due today switch to it, which loads it; others do nothing.
    virtual void showDueWords() {}

    // Pops the lesson menu up at the mouse when it is over the lesson label, else below the label.
    void popUpLessonMenu() const;

    // The skin colour changed (frames with their own colours redraw them).
    virtual void skinChanged() {}

    // The public field of lesson-based frames and the label that pops up the lesson menu.
    QString currentLesson;
    QLabel *lessonMenuLabel = nullptr;

private:
    Shell &m_shell;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(WorkFrame::ReleaseActions)

} // namespace hoshi
