#include "receiving/export/pending_export.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

// The record an export pass leaves beside the export file when its marking's
// outcome cannot be read: what one pass saves the next reads back, and a
// record that cannot be right is not read at all.
namespace palvo::testing {
namespace {

TEST(PendingExportTest, WhatIsSavedIsReadBack) {
  TempDir dir;
  PendingExport saved;
  saved.offset = 19;
  saved.length = 4096;
  saved.device = 2049;
  saved.inode = 1234567;
  saved.headers = {1, 2, 2147483647};
  ASSERT_TRUE(saved.Save(dir.File("receipts.txt.pending")));

  const std::optional<PendingExport> loaded = PendingExport::Load(dir.File("receipts.txt.pending"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->offset, 19);
  EXPECT_EQ(loaded->length, 4096);
  EXPECT_EQ(loaded->device, 2049u);
  EXPECT_EQ(loaded->inode, 1234567u);
  EXPECT_EQ(loaded->headers, (std::vector<std::int32_t>{1, 2, 2147483647}));
}

TEST(PendingExportTest, RecordThatCannotBeRightIsNotRead) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"place past the largest length",
       "offset 9223372036854775807\nlength 1\ndevice 1\ninode 1\n"
       "headers 1\n"},
      {"negative place", "offset -1\nlength 1\ndevice 1\ninode 1\nheaders 1\n"},
      {"nothing written", "offset 0\nlength 0\ndevice 1\ninode 1\nheaders 1\n"},
      {"no headers", "offset 0\nlength 1\ndevice 1\ninode 1\nheaders\n"},
      {"a key no row has", "offset 0\nlength 1\ndevice 1\ninode 1\nheaders 0\n"},
      {"a number too large",
       "offset 99999999999999999999\nlength 1\ndevice 1\ninode 1\n"
       "headers 1\n"},
      {"junk after the headers", "offset 0\nlength 1\ndevice 1\ninode 1\nheaders 1 two\n"},
      {"words out of order", "length 1\noffset 0\ndevice 1\ninode 1\nheaders 1\n"},
      {"empty", ""},
  };
  TempDir dir;
  const std::string path = dir.File("receipts.txt.pending");
  for (const auto& c : cases) {
    WriteFile(path, c.text);
    EXPECT_FALSE(PendingExport::Load(path)) << c.name;
  }
}

}  // namespace
}  // namespace palvo::testing
