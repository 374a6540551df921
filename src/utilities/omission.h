#pragma once
// Something a figure was drawn without: what it concerns (a track's file, a gene) and the sentence that tells
// the user, which may also say where. Redraws elsewhere repeat the subject, so it is told only once.
#include <string>

struct Omission {
    std::string subject;
    std::string sentence;
};
