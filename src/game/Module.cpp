/*
 * Registers the word matching game with the shell as one tool: its bar button slot and position,
 * caption and glyph, a factory creating its WordGameFrame, its drills and the Game01 setting keys.
 */
#include "game/Module.h"
#include "game/WordGameFrame.h"

#include "app/Shell.h"
#include "game/Drills.h"
#include "game/SettingKeys.h"

namespace hoshi::game {

void registerModule(Shell &shell)
{
    shell.addTool({.id = QStringLiteral("game.wordMatch"),
                   .slot = {1, QStringLiteral("BarButton5")},
                   .position = 4,
                   .caption = QStringLiteral("单词连线"),
                   .glyph = QStringLiteral("连"),
                   .frame = [](Shell &s, QWidget *parent) { return new WordGameFrame(s, parent); },
                   .drills = gameDrills(),
                   .settings = cfg::Game01::keys});
}

} // namespace hoshi::game
