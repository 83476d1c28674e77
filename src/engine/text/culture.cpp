/*
 * Holds the process-wide current culture and the table of number symbols for each culture. The
 * current culture is one atomic value, which ScopedCulture swaps and later puts back. The symbol
 * tables do not depend on it: SymbolsOf builds all of them on its first call, the invariant one
 * from constants and the other two from ICU's locale data. If ICU fails, built-in symbols take
 * their place for the rest of the process.
 */
#include "engine/text/culture.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <atomic>
#include <memory>

#include "engine/log/log.h"

namespace Engine {
namespace {

// Relaxed access is enough because no other data is published through this value; readers need
// only see a whole culture, old or new.
std::atomic<Culture> currentCulture{Culture::Invariant};

// toUTF8String appends to its argument, so it starts from an empty string.
std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

NumberSymbols InvariantSymbols() {
  NumberSymbols symbols;
  symbols.groupSeparator = ",";
  symbols.decimalSeparator = ".";
  symbols.negativeSign = "-";
  symbols.percentSymbol = "%";
  symbols.perMilleSymbol = "\u2030";
  symbols.nanSymbol = "NaN";
  symbols.positiveInfinity = "Infinity";
  symbols.negativeInfinity = "-Infinity";
  symbols.percentPositivePrefix = "";
  symbols.percentPositiveSuffix = " %";
  symbols.percentNegativePrefix = "-";
  symbols.percentNegativeSuffix = " %";
  symbols.groupSize = 3;
  return symbols;
}

// What the locale data says for en-US and tr-TR at the time of writing; used only when the
// data cannot be read, so that numbers still show.
NumberSymbols FallbackSymbols(Culture culture) {
  // Starts from the invariant table, so the signs, NaN and the group size carry over and only the
  // differences are set. 50 percent then reads "%50" for tr-TR and "50%" otherwise.
  NumberSymbols symbols = InvariantSymbols();
  symbols.positiveInfinity = "\u221E";
  symbols.negativeInfinity = "-\u221E";
  if (culture == Culture::TrTR) {
    symbols.groupSeparator = ".";
    symbols.decimalSeparator = ",";
    symbols.percentPositivePrefix = "%";
    symbols.percentPositiveSuffix = "";
    symbols.percentNegativePrefix = "-%";
    symbols.percentNegativeSuffix = "";
  } else {
    symbols.percentPositiveSuffix = "%";
    symbols.percentNegativeSuffix = "%";
  }
  return symbols;
}

NumberSymbols LoadSymbols(Culture culture) {
  const char* localeId = culture == Culture::TrTR ? "tr_TR" : "en_US";
  icu::Locale locale(localeId);
  UErrorCode status = U_ZERO_ERROR;
  // ICU calls do nothing when the status they receive is already a failure, so both calls can
  // share it and one check afterwards covers them.
  icu::DecimalFormatSymbols icuSymbols(locale, status);
  std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(locale, status));
  // The affixes and the grouping size belong to DecimalFormat, not to its base class. The cast
  // also gives null when no format was created.
  auto* percentFormat = dynamic_cast<icu::DecimalFormat*>(percent.get());
  // U_FAILURE is false for ICU's warning codes, so data found with a mere warning is used.
  if (U_FAILURE(status) || percentFormat == nullptr) {
    Log::Error(std::string("[NumberSymbols] locale data for ") + CultureName(culture) + " unavailable (" +
               u_errorName(status) + "); using built-in symbols");
    return FallbackSymbols(culture);
  }
  using Symbol = icu::DecimalFormatSymbols::ENumberFormatSymbol;
  auto get = [&](Symbol symbol) { return ToUtf8(icuSymbols.getSymbol(symbol)); };

  NumberSymbols symbols;
  symbols.groupSeparator = get(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  symbols.decimalSeparator = get(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  symbols.negativeSign = get(icu::DecimalFormatSymbols::kMinusSignSymbol);
  symbols.percentSymbol = get(icu::DecimalFormatSymbols::kPercentSymbol);
  symbols.perMilleSymbol = get(icu::DecimalFormatSymbols::kPerMillSymbol);
  symbols.nanSymbol = get(icu::DecimalFormatSymbols::kNaNSymbol);
  symbols.positiveInfinity = get(icu::DecimalFormatSymbols::kInfinitySymbol);
  // The text for negative infinity is put together here from the locale's own minus sign and
  // infinity symbol.
  symbols.negativeInfinity = symbols.negativeSign + symbols.positiveInfinity;
  // One buffer serves all four calls; each result is converted to its own string before the next
  // call overwrites it.
  icu::UnicodeString affix;
  symbols.percentPositivePrefix = ToUtf8(percentFormat->getPositivePrefix(affix));
  symbols.percentPositiveSuffix = ToUtf8(percentFormat->getPositiveSuffix(affix));
  symbols.percentNegativePrefix = ToUtf8(percentFormat->getNegativePrefix(affix));
  symbols.percentNegativeSuffix = ToUtf8(percentFormat->getNegativeSuffix(affix));
  int groupSize = percentFormat->getGroupingSize();
  // A format without grouping reports 0, which is replaced by 3 so that groupSize is always
  // positive.
  symbols.groupSize = groupSize > 0 ? groupSize : 3;
  return symbols;
}

}  // namespace

const char* CultureName(Culture culture) {
  switch (culture) {
    case Culture::Invariant:
      return "invariant";
    case Culture::EnUS:
      return "en-US";
    case Culture::TrTR:
      return "tr-TR";
  }
  // Reached only by a value outside the enumeration.
  return "invariant";
}

Culture CurrentCulture() { return currentCulture.load(std::memory_order_relaxed); }

void SetCurrentCulture(Culture culture) { currentCulture.store(culture, std::memory_order_relaxed); }

// The member is initialised before the body runs, so it captures the old culture before the
// change.
ScopedCulture::ScopedCulture(Culture culture) : previous(CurrentCulture()) { SetCurrentCulture(culture); }

// Scopes must end in reverse order of creation, or an older culture comes back too early. The
// culture belongs to the process, so other threads see the change as well.
ScopedCulture::~ScopedCulture() { SetCurrentCulture(previous); }

const NumberSymbols& SymbolsOf(Culture culture) {
  // Function-local statics are initialised once, thread-safely.
  static const NumberSymbols invariant = InvariantSymbols();
  // Both locale tables are loaded on the first call, even one that asks for the invariant culture.
  // A failed load is therefore logged once per culture and not tried again.
  static const NumberSymbols enUS = LoadSymbols(Culture::EnUS);
  static const NumberSymbols trTR = LoadSymbols(Culture::TrTR);
  switch (culture) {
    case Culture::EnUS:
      return enUS;
    case Culture::TrTR:
      return trTR;
    case Culture::Invariant:
      break;
  }
  return invariant;
}

}  // namespace Engine
