// Character-code numbers chosen by two process-wide selectors (both 0 at program start, which
// makes GetCodePage(0) and (1) give 0), and conversion of 8-bit text through iconv. Code page 932 uses iconv's "CP932", where 0x5C stays a backslash.
#pragma once

#include <string>
#include <string_view>

namespace Brimel {

constexpr int kCodePageShiftJis = 932;
constexpr int kCodePageUtf16Le = 1200;
constexpr int kCodePageUtf8 = 65001;

// Selector 0 is the source and 1 the target (each looked up again, one level only); 2 to 11
// name fixed code pages; anything else gives 0.
int GetCodePage(int selector);

// ApplicationMain sets source 2 (code page 932) and target 6 (UTF-16LE).
void SetCodePageSelectors(int source, int target);
int GetSourceCodePageSelector();
int GetTargetCodePageSelector();

// Converts bytes between two code pages; invalid input becomes a replacement character.
// Empty when either code page is unknown.
std::string ConvertStringCharCodeFormat(int sourceCodePage, std::string_view text, int targetCodePage);

// 8-bit text from GetCodePage(0) to GetCodePage(1), read as 16-bit units up to the first 0.
std::u16string ConvertToWideString(std::string_view text);

// Fixed conversions for loaders (independent of the selectors).
std::u16string Cp932ToUtf16(std::string_view text);
std::string Cp932ToUtf8(std::string_view text);

} // namespace Brimel
