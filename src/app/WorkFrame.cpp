#include "app/WorkFrame.h"

namespace hoshi {

WorkFrame::WorkFrame(const QString &componentName, QWidget *parent) : QFrame(parent)
{
    setObjectName(componentName);
}

FrameRegistry &FrameRegistry::instance()
{
    static FrameRegistry r;
    return r;
}

void FrameRegistry::add(FrameInfo info)
{
    for (auto &f : m_frames) {
        if (f.componentName == info.componentName) {
            f = std::move(info);
            return;
        }
    }
    m_frames.push_back(std::move(info));
}

const FrameInfo *FrameRegistry::find(int group, const QString &button) const
{
    for (const auto &f : m_frames)
        if (f.group == group && f.button == button)
            return &f;
    return nullptr;
}

const FrameInfo *FrameRegistry::find(const QString &componentName) const
{
    for (const auto &f : m_frames)
        if (f.componentName == componentName)
            return &f;
    return nullptr;
}

} // namespace hoshi
