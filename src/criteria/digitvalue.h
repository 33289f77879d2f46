#pragma once

namespace tireon::criteria {

// The value the criteria give one character of a bit text: the character read
// as a one-digit decimal number, so "0".."9" are worth 0..9 and anything else
// (letters, signs, blanks, other scripts' digits) is worth 0.
constexpr unsigned digitValue(char16_t c)
{
    const unsigned d = static_cast<unsigned>(c) - u'0';
    return d < 10u ? d : 0u;
}

// True for the characters that count as non-zero ("1".."9").
constexpr bool isNonZeroDigit(char16_t c)
{
    return static_cast<unsigned>(c) - u'1' < 9u;
}

// True for the digits that do not fit into one bit ("2".."9").
constexpr bool isWideDigit(char16_t c)
{
    return static_cast<unsigned>(c) - u'2' < 8u;
}

} // namespace tireon::criteria
