/*
 * Registers two tools with the shell: first memorisation and review. Each tool gets its bar slot,
 * position, caption, glyph, frame factory, start tile, drill list and setting keys. The review
 * factory captures one shared ReviewMemory, so every ReviewFrame it creates gets a pointer to the
 * same object, which can carry choices from one opening of the frame to the next. The object is
 * owned by the lambda's copy of the shared pointer.
 */
#include "words/Module.h"

#include "app/Shell.h"
#include "words/Drills.h"
#include "words/FirstMemoFrame.h"
#include "words/ReviewFrame.h"
#include "words/SettingKeys.h"

#include <memory>

namespace hoshi::words {

void registerModule(Shell &shell)
{
    shell.addTool({.id = QStringLiteral("words.firstMemo"),
                   .slot = {1, QStringLiteral("BarButton1")},
                   .position = 1,
                   .caption = QStringLiteral("单词初记"),
                   .glyph = QStringLiteral("记"),
                   .frame = [](Shell &s, QWidget *parent) { return new FirstMemoFrame(s, parent); },
                   .tile = StartTile{QStringLiteral("Main_SpeedButton_02"), 1, QColor(60, 150, 110)},
                   .drills = firstMemoDrills(),
                   .settings = cfg::WordCJ::keys});
    // The review frame's choices that outlive the frame, for as long as the program runs.
    auto reviewMemory = std::make_shared<ReviewMemory>();
    // Of the two tools, only this one sets opensDueWords.
    shell.addTool(
        {.id = QStringLiteral("words.review"),
         .slot = {1, QStringLiteral("BarButton2")},
         .position = 2,
         .caption = QStringLiteral("单词复习"),
         .glyph = QStringLiteral("复"),
         .frame = [reviewMemory](Shell &s,
                                 QWidget *parent) { return new ReviewFrame(s, parent, reviewMemory.get()); },
         .tile = StartTile{QStringLiteral("Main_SpeedButton_01"), 3, QColor(200, 120, 60)},
         .opensDueWords = true,
         .drills = reviewDrills(),
         .settings = cfg::WordFX::keys});
}

} // namespace hoshi::words
