#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/odbc/odbc_recordset.h"
#include "tests/support/engine.h"

// Small tables of the layer tests' own, with every column kind, on a fresh
// store of each engine.
namespace palvo::testing {

// Table probe: UniqueID, Code, Amount, Flag, Stamp, Note.
class ProbeRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t UniqueID = 0;
  std::string Code;
  std::int32_t Amount = 0;
  std::int16_t Flag = 0;
  OptionalDateTime Stamp;
  std::string Note;

 protected:
  const char* TableName() const override { return "probe"; }
};

// Table probe_line: lines of a probe row, without a key of their own.
class ProbeLineRecord : public OdbcRecordset {
 public:
  using OdbcRecordset::OdbcRecordset;
  void DoFieldExchange(FieldExchange& fx) override;

  std::int32_t HeaderID = 0;
  std::int32_t Line = 0;
  std::string Code;

 protected:
  const char* TableName() const override { return "probe_line"; }
  const char* KeyColumn() const override { return nullptr; }
};

// Creates the probe tables in a store without schema.
void CreateProbeTables(TestStore& store);

// A fresh store of the engine under test holding the probe tables.
class ProbeStoreTest : public ::testing::TestWithParam<Engine> {
 protected:
  ProbeStoreTest();
  OdbcDatabase& db() { return store_.Db(); }
  // Adds a probe row through the layer and returns its new key.
  std::int32_t AddProbe(const std::string& code, std::int32_t amount,
                        const std::string& note = "n");

  TestStore store_;
};

}  // namespace palvo::testing
