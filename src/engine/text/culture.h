#pragma once

#include <string>

namespace Engine {

// The cultures the game formats numbers in: the HUD language's (tr-TR or en-US) and the
// invariant one used where a rule names it (texts that travel or are compared).
enum class Culture { Invariant, EnUS, TrTR };

// "invariant", "en-US", "tr-TR".
const char* CultureName(Culture culture);

// The process-wide current culture: the HUD language's. Formatting without an explicit
// culture uses it. Starts as Invariant until the HUD language is applied.
Culture CurrentCulture();
void SetCurrentCulture(Culture culture);

// Sets the current culture while it lives and restores the previous one afterwards; tests
// pin the culture with it.
class ScopedCulture {
 public:
  explicit ScopedCulture(Culture culture);
  ~ScopedCulture();
  ScopedCulture(const ScopedCulture&) = delete;
  ScopedCulture& operator=(const ScopedCulture&) = delete;

 private:
  Culture previous;
};

// The number symbols of a culture, as UTF-8 texts. en-US and tr-TR come from the system's
// Unicode locale data; the invariant culture's are fixed.
struct NumberSymbols {
  std::string groupSeparator;    // "," (en-US, invariant), "." (tr-TR)
  std::string decimalSeparator;  // "." (en-US, invariant), "," (tr-TR)
  std::string negativeSign;      // "-"
  std::string percentSymbol;     // "%"
  std::string perMilleSymbol;    // "‰"
  std::string nanSymbol;         // "NaN"
  std::string positiveInfinity;  // "∞" (en-US, tr-TR), "Infinity" (invariant)
  std::string negativeInfinity;  // "-∞", "-Infinity"
  // Texts placed around the digits of a percentage: en-US "" and "%" (50%), tr-TR "%" and ""
  // (%50), invariant "" and " %" (50 %). The negative pair includes the sign.
  std::string percentPositivePrefix;
  std::string percentPositiveSuffix;
  std::string percentNegativePrefix;
  std::string percentNegativeSuffix;
  int groupSize = 3;
};

// Loaded once per culture and kept for the life of the process (thread-safe).
const NumberSymbols& SymbolsOf(Culture culture);

}  // namespace Engine
