#include "app/AppGlobals.hpp"

const std::u16string g_PunctuationSetOne = u"\u3002\uFF1F\uFF01\u266A\u2026";
const std::u16string g_PunctuationSetTwo = u"\u3001\u3002\uFF1F\uFF01\u266A\u2026";
