// The facing of a picture as scripts name it. Values only.
#pragma once

enum class eDir : int
{
    right = 0,
    left = 1,
};
