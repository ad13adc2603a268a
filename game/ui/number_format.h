#pragma once
// Cash on screen: whole numbers with thousands separators and no decimals, the "n0" number
// format of an English locale (1300 -> "1,300"). Every screen that shows a balance uses these,
// so the counter, the shop and the turbo label always agree.
#include <string>

namespace td {

std::string FormatN0(long long value);
inline std::string FormatN0(int value) {
    return FormatN0(static_cast<long long>(value));
}
// A fractional amount (the payout count-up) is rounded to the nearest whole number, halves away
// from zero, as the number format does. Not-a-number shows as "0"; values beyond the 64-bit range
// show the nearest end of it.
std::string FormatN0(double value);

}  // namespace td
