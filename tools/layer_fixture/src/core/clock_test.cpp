#include "core/clock.h"
#include "testing/fake_clock.h"

int main() { return Core::Now() == Testing::FakeNow() ? 0 : 1; }
