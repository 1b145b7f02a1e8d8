#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

namespace hoshi {

// Where the recording of a sound code lives: "KZ1D" + lesson 1-20 -> Word01; "KZ1K" +
// lesson 1-7, 8-14, 15-20 -> Text01..Text03. The prefix compares exactly (case-sensitive).
struct ClipLocation
{
    QString databaseName;
    QString table;
};

struct SoundCodeError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// nullopt for an unknown prefix or a lesson outside the map; throws SoundCodeError when a
// known prefix is followed by characters that are not a decimal number.
std::optional<ClipLocation> clipLocation(const QString &soundCode);

} // namespace hoshi
