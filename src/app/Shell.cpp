/*
 * A registry that subsystems fill before the main window exists: tools, window factories and
 * lesson-menu handlers, each kept in registration order, plus an optional folder chooser. The main
 * window then looks tools up by id, side-bar slot or flag; each lookup returns the first match or
 * null. createWindows and lessonMenuRebuilt run the stored callbacks in order. Tool pointers point
 * into the vector m_tools, so a later push_back in addTool can invalidate them.
 */
#include "app/Shell.h"

#include "app/MainForm.h"

#include <algorithm>

namespace hoshi {

Shell::Shell(AudioService &audio) : m_audio(audio) {}

void Shell::addTool(Tool tool)
{
    // describeDrill runs for every registration, including one that then replaces an earlier tool.
    for (const DrillInfo &drill : tool.drills)
        describeDrill(drill);
    for (Tool &known : m_tools) {
        if (known.id == tool.id) {
            // A replacement keeps the earlier tool's place in m_tools. Lookups and tie order
            // therefore follow the first registration.
            known = std::move(tool);
            return;
        }
    }
    m_tools.push_back(std::move(tool));
}

void Shell::addWindow(std::function<void()> create)
{
    m_windows.push_back(std::move(create));
}

void Shell::onLessonMenuRebuilt(std::function<void(QMenu *)> handler)
{
    m_lessonMenuHandlers.push_back(std::move(handler));
}

QMenu *Shell::lessonMenu() const
{
    return m_main ? m_main->lessonMenu() : nullptr;
}

const Tool *Shell::tool(const QString &id) const
{
    for (const Tool &tool : m_tools)
        if (tool.id == id)
            return &tool;
    return nullptr;
}

const Tool *Shell::toolAt(const BarSlot &slot) const
{
    for (const Tool &tool : m_tools)
        if (tool.slot == slot)
            return &tool;
    return nullptr;
}

const Tool *Shell::toolOpeningDueWords() const
{
    for (const Tool &tool : m_tools)
        if (tool.opensDueWords)
            return &tool;
    return nullptr;
}

std::vector<const Tool *> Shell::barTools(int group) const
{
    std::vector<const Tool *> tools;
    for (const Tool &tool : m_tools)
        if (tool.slot.group == group)
            tools.push_back(&tool);
    // stable_sort keeps registration order between equal positions; two tools both at position 3
    // appear in the order they were added.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const Tool *a, const Tool *b) { return a->position < b->position; });
    return tools;
}

std::vector<const Tool *> Shell::startTiles() const
{
    std::vector<const Tool *> tools;
    for (const Tool &tool : m_tools)
        if (tool.tile)
            tools.push_back(&tool);
    std::stable_sort(tools.begin(), tools.end(),
                     [](const Tool *a, const Tool *b) { return a->tile->position < b->tile->position; });
    return tools;
}

std::vector<cfg::SettingKey> Shell::settingKeys() const
{
    // The shell's keys come first, then each tool's span in registration order, with duplicates
    // left in.
    std::vector<cfg::SettingKey> keys(std::begin(cfg::shellKeys), std::end(cfg::shellKeys));
    for (const Tool &tool : m_tools)
        keys.insert(keys.end(), tool.settings.begin(), tool.settings.end());
    return keys;
}

const Shell::FrameFactory *Shell::frameAt(const BarSlot &slot) const
{
    const Tool *tool = toolAt(slot);
    // Only the first tool on a slot counts. If that tool has no frame, the result is null even
    // when a later tool on the same slot has one.
    return tool && tool->frame ? &tool->frame : nullptr;
}

const std::function<void()> *Shell::commandAt(const BarSlot &slot) const
{
    const Tool *tool = toolAt(slot);
    return tool && tool->command ? &tool->command : nullptr;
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
