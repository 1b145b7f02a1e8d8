#include "app/Shell.h"

#include "app/MainForm.h"

namespace hoshi {

Shell::Shell(AudioService &audio) : m_audio(audio) {}

void Shell::addFrame(BarSlot slot, FrameFactory create)
{
    m_frames.emplace_back(std::move(slot), std::move(create));
}

void Shell::addCommand(BarSlot slot, std::function<void()> run)
{
    m_commands.emplace_back(std::move(slot), std::move(run));
}

void Shell::addWindow(std::function<void()> create)
{
    m_windows.push_back(std::move(create));
}

void Shell::addAutoPlayHost(AutoPlayHost *host)
{
    if (host && !m_hosts.contains(host))
        m_hosts.append(host);
}

void Shell::removeAutoPlayHost(AutoPlayHost *host)
{
    m_hosts.removeAll(host);
}

void Shell::onLessonMenuRebuilt(std::function<void(QMenu *)> handler)
{
    m_lessonMenuHandlers.push_back(std::move(handler));
}

QMenu *Shell::lessonMenu() const
{
    return m_main ? m_main->lessonMenu() : nullptr;
}

const Shell::FrameFactory *Shell::frameAt(const BarSlot &slot) const
{
    for (const auto &[s, create] : m_frames)
        if (s == slot)
            return &create;
    return nullptr;
}

const std::function<void()> *Shell::commandAt(const BarSlot &slot) const
{
    for (const auto &[s, run] : m_commands)
        if (s == slot)
            return &run;
    return nullptr;
}

void Shell::createWindows()
{
    for (const auto &create : m_windows)
        create();
}

void Shell::lessonMenuRebuilt(QMenu *menu) const
{
    for (const auto &handler : m_lessonMenuHandlers)
        handler(menu);
}

} // namespace hoshi
