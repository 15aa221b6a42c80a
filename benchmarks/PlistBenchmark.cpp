// Property-list reader and writer throughput on a large generated list.
//
//   plist_benchmark                       runs the benchmarks
//   plist_benchmark --write-text=FILE     writes the list read here to FILE
//                                         (to time another tool on the same text)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PropertyList.h"
#include "ToolTestSupport.h"

namespace {

// About 12 MB: a dictionary of 20,000 records, each a dictionary of strings,
// integers, a boolean, a date and an array, in the writer's layout.
PlistNode *LargeTree() {
  // The caller owns the returned tree and releases it with deletePlist, which takes the records
  // hung below the root to be part of it.
  PlistNode *root = create_root_dict_plist();
  char key[32], text[96];
  for (int i = 0; i < 20000; ++i) {
    PlistNode *record = create_dict_plist(nullptr);
    // The ampersand and angle brackets are characters that XML text has to escape, so the
    // description exercises more than plain copying.
    std::snprintf(text, sizeof text, "Component %d & its <description> text, long enough to count",
                  i);
    addStringToDict(record, text, "Description");
    addStringToDict(record, "Vek-0123456789ABCDEF", "BoardId");
    // Gives both signs: records 0 to 135 are negative (135 gives -5) and 136 is the first positive
    // one, at 32.
    addIntToDict(record, i * 37 - 5000, "Index");
    addBoolToDict(record, i % 3 == 0, "Passed");
    addDateToDict(record, "2024-05-06T07:08:09Z", "Tested");
    PlistNode *readings = create_array_plist(nullptr);
    // Eight integers a thousand apart: record 5 holds 5, 1005 and so on up to 7005.
    for (int k = 0; k < 8; ++k) addIntToArray(readings, i + k * 1000);
    addArrayToDict(record, readings, "Readings");
    // Zero padding keeps the keys unique and equally long, from Record00000 to Record19999.
    std::snprintf(key, sizeof key, "Record%05d", i);
    addDictToDict(root, record, key);
  }
  return root;
}

struct LargeText {
  char *text = nullptr;
  u32 length = 0;
};

const LargeText &Text() {
  // The initializer runs once, on the first call. It sets up the host before any list work, and
  // deletes the tree as soon as its text exists; the text itself is kept until the process ends.
  static LargeText large = [] {
    testing_support::UseEmulatorHost();
    LargeText made;
    PlistNode *tree = LargeTree();
    made.text = buildPListStr(tree, &made.length);
    deletePlist(&tree);
    return made;
  }();
  return large;
}

void BM_ReadTree(benchmark::State &state) {
  const LargeText &large = Text();
  for (auto _ : state) {
    SetPlistStream(large.text, large.length);
    // The reader gets the cursor's address and may move it, so each pass points it back at the
    // start of the text.
    char *cursor = large.text;
    PlistNode *tree = createPlistFromStream(nullptr, &cursor, 0);
    if (!tree) state.SkipWithError("the text did not read");
    deletePlist(&tree);
  }
  state.SetBytesProcessed(i64(state.iterations()) * large.length);
}
BENCHMARK(BM_ReadTree)->Unit(benchmark::kMillisecond);

void BM_KeyCopy(benchmark::State &state) {
  const LargeText &large = Text();
  // Keys and value buffers are paired by position, and the 64 passed below is the size of both
  // buffers.
  const char *keys[2] = {"BoardId", "Index"};
  char board[64], index[64];
  char *values[2] = {board, index};
  for (auto _ : state)
    benchmark::DoNotOptimize(
        CopyInfoPlistKeyValueArrayFromBuffer(keys, values, 64, 2, large.text, large.length));
  state.SetBytesProcessed(i64(state.iterations()) * large.length);
}
BENCHMARK(BM_KeyCopy)->Unit(benchmark::kMillisecond);

void BM_WriteTree(benchmark::State &state) {
  const LargeText &large = Text();
  SetPlistStream(large.text, large.length);
  char *cursor = large.text;
  // The tree is read once, outside the timed loop, so that only writing is measured; it is
  // released after the loop.
  PlistNode *tree = createPlistFromStream(nullptr, &cursor, 0);
  for (auto _ : state) {
    u32 length = 0;
    char *text = buildPListStr(tree, &length);
    if (!text) state.SkipWithError("the tree did not write");
    // The caller owns the text of each pass. Freeing it here keeps memory from growing with the
    // iteration count, and its cost is included in the time.
    gCoreFunction->FreeMemory(text);
  }
  state.SetBytesProcessed(i64(state.iterations()) * large.length);
  deletePlist(&tree);
}
BENCHMARK(BM_WriteTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  static constexpr char kWriteText[] = "--write-text=";
  for (int i = 1; i < argc; ++i) {
    // Leaving out the terminating null compares the 13-character prefix only; the file name starts
    // right after it.
    if (std::strncmp(argv[i], kWriteText, sizeof kWriteText - 1) != 0) continue;
    const LargeText &large = Text();
    FILE *out = std::fopen(argv[i] + sizeof kWriteText - 1, "wb");
    // A failed open or a short write ends with status 1; the order of the tests keeps fwrite from
    // getting a null file.
    if (!out || std::fwrite(large.text, 1, large.length, out) != large.length) return 1;
    std::fclose(out);
    std::printf("%u bytes\n", large.length);
    return 0;
  }
  // Reached only without a write request, since that option returns before the benchmark library
  // sees the arguments.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
