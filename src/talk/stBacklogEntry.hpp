// One message kept for the backlog view. Plain record.
#pragma once

#include <string>

struct stBacklogEntry
{
    std::string DisplayName; // mark-up
    std::string SpeakerId;
    std::string Text; // mark-up
    int Face = 0;
    int Side = 0; // 1: the speaker stands at a position above 1; -1: a message without a name
    int Voice = -1;
};
