#pragma once

namespace core {

// Rounds to `decimals` places, an exact half going to the even neighbour. The
// value is taken as its 15-significant-digit decimal text, so 1.00005 counts as
// an exact half even though the double lies just below it.
double roundHalfEven(double value, int decimals);

} // namespace core
