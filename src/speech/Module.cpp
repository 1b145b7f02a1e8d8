/*
 * Registers the speech tools with the shell through one addTool call each. Every call gives a bar
 * slot, a position, a caption, a glyph and a lambda that builds the tool's frame from the shell
 * and the parent widget. The kana quiz also passes its drills and the WSYExercise keys. The repeat
 * tool passes the VoiceRepeat keys and a start tile.
 */
#include "speech/Module.h"

#include "app/Shell.h"
#include "speech/Drills.h"
#include "speech/KanaChartFrame.h"
#include "speech/KanaQuizFrame.h"
#include "speech/NotesFrame.h"
#include "speech/SettingKeys.h"
#include "speech/VoiceRepeatFrame.h"

namespace hoshi::speech {

void registerModule(Shell &shell)
{
    // Both notes tools build the same NotesFrame and differ only in the NotesBook passed, which
    // also picks the frame's object name.
    shell.addTool({.id = QStringLiteral("speech.pronunciationNotes"),
                   .slot = {0, QStringLiteral("BarButton1")},
                   .position = 1,
                   .caption = QStringLiteral("日语语音"),
                   .glyph = QStringLiteral("音"),
                   .frame = [](Shell &s, QWidget *parent) {
                       return new NotesFrame(content::NotesBook::Pronunciation, s, parent);
                   }});
    shell.addTool({.id = QStringLiteral("speech.kanaChart"),
                   .slot = {0, QStringLiteral("BarButton2")},
                   .position = 2,
                   .caption = QStringLiteral("日语五十音"),
                   .glyph = QStringLiteral("あ"),
                   .frame = [](Shell &s, QWidget *parent) { return new KanaChartFrame(s, parent); }});
    // A slot pairs a number with a button name: the first three tools use number 0 and the last
    // two number 2, so BarButton2 and BarButton3 each appear under both numbers.
    shell.addTool({.id = QStringLiteral("speech.kanaQuiz"),
                   .slot = {0, QStringLiteral("BarButton3")},
                   .position = 3,
                   .caption = QStringLiteral("五十音练习"),
                   .glyph = QStringLiteral("练"),
                   .frame = [](Shell &s, QWidget *parent) { return new KanaQuizFrame(s, parent); },
                   .drills = kanaQuizDrills(),
                   .settings = cfg::WSYExercise::keys});
    // Of the tools registered here, only this one supplies a start tile.
    shell.addTool({.id = QStringLiteral("speech.repeatAfter"),
                   .slot = {2, QStringLiteral("BarButton2")},
                   .position = 2,
                   .caption = QStringLiteral("语音复读"),
                   .glyph = QStringLiteral("声"),
                   .frame = [](Shell &s, QWidget *parent) { return new VoiceRepeatFrame(s, parent); },
                   .tile = StartTile{QStringLiteral("Main_SpeedButton_05"), 5, QColor(200, 80, 90)},
                   .settings = cfg::VoiceRepeat::keys});
    // The grammar notes keep their button out of sight on the side bar.
    shell.addTool({.id = QStringLiteral("speech.grammarNotes"),
                   .slot = {2, QStringLiteral("BarButton3")},
                   .position = 3,
                   .caption = QStringLiteral("语法学习"),
                   .glyph = QStringLiteral("法"),
                   .hidden = true,
                   .frame = [](Shell &s, QWidget *parent) {
                       return new NotesFrame(content::NotesBook::Grammar, s, parent);
                   }});
}

} // namespace hoshi::speech
