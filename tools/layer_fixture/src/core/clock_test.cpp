/*
 * Exits with 0 when both clocks agree, otherwise with 1.
 */
#include "core/clock.h"
#include "testing/fake_clock.h"

int main() { return QuarnHalvane::Core::Now() == QuarnHalvane::Testing::FakeNow() ? 0 : 1; }
