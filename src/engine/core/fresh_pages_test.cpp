#include "engine/core/fresh_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Engine {
namespace {

// Bytes already written, around and inside the block, stay as they were: the pages are only
// made present, whatever the block's alignment and size, and nothing past its ends is written.
TEST(FreshPagesTest, KeepsEveryByteInAndAroundTheBlock) {
  struct Case {
    size_t offset;
    size_t size;
  };
  const Case cases[] = {{0, 0}, {1, 100}, {0, 64 * 1024}, {3, 64 * 1024 + 5}, {4095, 1 << 20}, {17, (1 << 20) + 4097}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
    const size_t total = c.offset + c.size + 8192;
    std::vector<uint8_t> bytes(total);
    for (size_t i = 0; i < total; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    PrefaultForWriting(bytes.data() + c.offset, c.size);
    size_t changed = 0;
    for (size_t i = 0; i < total; ++i) changed += bytes[i] != static_cast<uint8_t>(i * 31 + 7);
    EXPECT_EQ(changed, 0u);
  }
  PrefaultForWriting(nullptr, 1 << 20);
}

}  // namespace
}  // namespace Engine
