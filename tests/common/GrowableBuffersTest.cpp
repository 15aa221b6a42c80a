/*
 * Drives the block-growing helpers against the host's allocator and checks which bytes are copied,
 * which are cleared and what survives a refusal. A test takes a block filled with one byte value,
 * hands it to a helper and compares byte ranges, so old content and cleared room can be told
 * apart. On success the helpers replace the caller's pointer and capacity; on failure both must
 * stay as they were. An allocation failure has to be armed after the test has its own block, or it
 * would hit that block instead.
 */
#include "GrowableBuffers.h"
#include "ShellTestSupport.h"

namespace {

using shell_test::FailAllocationNumber;
using shell_test::ShellTest;

// The result is not checked, so a failed allocation would end in memset on null.
u8 *Filled(u64 size, u8 value) {
  u8 *block = static_cast<u8 *>(gCoreFunction->AllocateMemory(size));
  memset(block, value, size);
  return block;
}

// Covers the half-open range from..to; an empty range counts as a match.
bool AllBytes(const u8 *p, u64 from, u64 to, u8 value) {
  for (u64 i = from; i < to; ++i)
    if (p[i] != value) return false;
  return true;
}

TEST_F(ShellTest, ReallocCopiesTheSmallerSizeAndClearsTheRest) {
  // This overload takes the old size before the new one, which the C library's realloc does not.
  u8 *grown = static_cast<u8 *>(realloc(Filled(100, 7), 100, 150));
  EXPECT_TRUE(AllBytes(grown, 0, 100, 7));
  EXPECT_TRUE(AllBytes(grown, 100, 150, 0));
  u8 *shrunk = static_cast<u8 *>(realloc(grown, 150, 40));  // copies 40, not 150
  EXPECT_TRUE(AllBytes(shrunk, 0, 40, 7));
  gCoreFunction->FreeMemory(shrunk);
  // A null block gives null, where the C library's realloc would allocate.
  EXPECT_EQ(realloc(nullptr, 0, 64), nullptr);
}

TEST_F(ShellTest, ReallocThatCannotAllocateLeavesTheBlock) {
  u8 *block = Filled(32, 9);
  FailAllocationNumber(1);
  EXPECT_EQ(realloc(block, 32, 64), nullptr);
  EXPECT_TRUE(AllBytes(block, 0, 32, 9));
  gCoreFunction->FreeMemory(block);
}

TEST_F(ShellTest, DoReallocTriplesTheCapacity) {
  void *buffer = Filled(100, 3);
  u32 capacity = 100;
  ASSERT_EQ(DoRealloc(&buffer, 100, &capacity), 0);
  EXPECT_EQ(capacity, 300u);
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(buffer), 0, 100, 3));
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(buffer), 100, 300, 0));
  // Bytes 50 to 99 held 3 until now, so finding them zero shows that the copy stopped at the 50
  // used bytes.
  ASSERT_EQ(DoRealloc2(&buffer, 50, &capacity, 10), 0);  // keeps only the used bytes
  EXPECT_EQ(capacity, 310u);
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(buffer), 0, 50, 3));
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(buffer), 50, 310, 0));
  gCoreFunction->FreeMemory(buffer);
}

TEST_F(ShellTest, DoReallocStructAddsClearedRecords) {
  struct Record {
    u32 a, b, c;
  };
  void *array = Filled(2 * sizeof(Record), 5);
  u16 capacity = 2;
  // Capacity counts records here: 2 + 3 = 5, which is 24 bytes kept and 36 cleared.
  ASSERT_EQ(DoReallocStruct(&array, &capacity, 3, sizeof(Record)), 0);
  EXPECT_EQ(capacity, 5);
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(array), 0, 2 * sizeof(Record), 5));
  EXPECT_TRUE(AllBytes(static_cast<u8 *>(array), 2 * sizeof(Record), 5 * sizeof(Record), 0));
  gCoreFunction->FreeMemory(array);
}

TEST_F(ShellTest, AFailedGrowthKeepsTheBlockAndTheCapacity) {
  struct Case {
    const char *name;
    i32 (*grow)(void **block, u32 *capacity);
    u32 capacity;
  };
  const Case cases[] = {
      {"DoRealloc", [](void **b, u32 *c) { return DoRealloc(b, *c, c); }, 64},
      {"DoRealloc2", [](void **b, u32 *c) { return DoRealloc2(b, *c, c, 16); }, 64},
      {"DoReallocStruct",
       [](void **b, u32 *c) {
         // Converts 64 bytes to 8 records of 8 and back, so the shared checks can compare bytes.
         u16 capacity = u16(*c / 8);
         i32 status = DoReallocStruct(b, &capacity, 4, 8);
         *c = capacity * 8u;
         return status;
       },
       64},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    void *block = Filled(c.capacity, 0x11);
    void *before = block;
    u32 capacity = c.capacity;
    FailAllocationNumber(1);
    EXPECT_EQ(u32(c.grow(&block, &capacity)), kStatusOutOfResources);
    EXPECT_EQ(block, before);
    EXPECT_EQ(capacity, c.capacity);
    EXPECT_TRUE(AllBytes(static_cast<u8 *>(block), 0, c.capacity, 0x11));
    gCoreFunction->FreeMemory(block);
  }
}

TEST_F(ShellTest, GrowthThatWouldPassTheCapacityTypeIsRefused) {
  void *array = Filled(8, 1);
  // 65530 + 10 is 65540, which a u16 would wrap to 4.
  u16 capacity = 65530;  // the block is smaller; the check comes first
  EXPECT_EQ(u32(DoReallocStruct(&array, &capacity, 10, 1)), kStatusOutOfResources);
  EXPECT_EQ(capacity, 65530);
  void *absent = nullptr;
  u16 none = 4;
  // Here 4 + 4 fits easily; it is the null block that is refused, with the same status.
  EXPECT_EQ(u32(DoReallocStruct(&absent, &none, 4, 8)), kStatusOutOfResources);
  EXPECT_EQ(absent, nullptr);
  EXPECT_EQ(none, 4);
  gCoreFunction->FreeMemory(array);
}

}  // namespace
