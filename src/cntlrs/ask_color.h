#pragma once
// The colour a user picks for the palette, a track or the loops.
#include <optional>
#include <string>

class QWidget;

// The standard colour dialog with white preselected: the chosen colour as "#RRGGBB" in upper case; nothing
// when cancelled.
std::optional<std::string> ask_color(QWidget* parent);
