// The set-wise form of the receiving import: the records of a block are
// looked up with one query a table, compared in memory, the new rows
// inserted with multi-row statements, the changed ones updated each with
// its own, and all flagged with one statement, in one transaction.
//
// It leaves the store, the reports and the statuses exactly as the
// row-by-row form: a block holds no two records that name the same row,
// so no record sees another's write; a block whose rows cannot be matched
// to its records for certain, or that meets any database failure, is
// rolled back and written again in the row-by-row form.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <unordered_set>
#include <utility>

#include "core/format.h"
#include "core/odbc/conflict_retry.h"
#include "core/report.h"
#include "receiving/import/block_codes.h"
#include "receiving/import/import_kind.h"
#include "receiving/import/import_processor.h"
#include "receiving/import/import_sql.h"
#include "receiving/import/row_values.h"
#include "receiving/store/db_step.h"

namespace palvo {

using namespace import_sql;

namespace {

// Joins the parts of a signature.
std::string Joined(std::int32_t number, const std::string& text) {
  return std::to_string(number) + '\x1f' + text;
}
std::string Joined(std::int32_t first, std::int32_t second) {
  return std::to_string(first) + '\x1f' + std::to_string(second);
}

// The UniqueID of the row each code names, by the code's fold. False when
// a row found cannot be matched to exactly one code.
bool FindCodes(CodeKeyRows& rows, const char* query, const BlockCodes& codes,
               std::unordered_map<std::string, std::int32_t>& keys) {
  keys.clear();
  for (const std::vector<std::string>& list : PaddedLists(codes.Codes())) {
    rows.Open(Format(query, ListMarks(list.size()).c_str()), list);
    bool matched = true;
    for (; matched && !rows.IsEOF(); rows.MoveNext()) {
      const std::string fold = FoldedCode(rows.Code);
      matched = IsPlainCode(rows.Code) && codes.Contains(fold) &&
                keys.emplace(fold, rows.UniqueID).second;
    }
    rows.Close();
    if (!matched) return false;
  }
  return true;
}

std::int32_t KeyOf(const std::unordered_map<std::string, std::int32_t>& keys,
                   const std::string& code) {
  const auto found = keys.find(FoldedCode(code));
  return found == keys.end() ? 0 : found->second;
}

// The codes a record of the pass is found by: its own and those it names.
std::vector<const std::string*> CodesOf(ImportTable table, const ImportRecord& r) {
  switch (table) {
    case eTabVendor:
    case eTabCustomer:
      return {&r.ID};
    case eTabItem:
      return {&r.ID, &r.ClassText};
    case eTabVendorItem:
      return {&r.ID, &r.VendorCode, &r.ItemCode};
    case eTabCustomerItem:
      return {&r.CustomerCode, &r.ItemCode};
  }
  return {};
}

}  // namespace

// Reads the file a block at a time and writes each block.
Status ImportProcessor::RunInBlocks() {
  int read_error = 0;
  bool at_end = false;
  for (;;) {
    FileLine line;  // its text kept only when the line is
    while (!at_end && block_records_ < kBlockRecords) {
      const LineRead read = ReadFileLine(line);
      if (read == LineRead::kLine) {
        HoldLine(line);
        continue;
      }
      at_end = true;
      if (read == LineRead::kFailed) read_error = errno != 0 ? errno : EIO;
    }
    if (block_.empty()) break;
    if (Status applied = ApplyBlock(); applied != status::kOk) return applied;
  }
  return read_error != 0 ? ReportUnreadFile(read_error) : status::kOk;
}

// Takes the line as the row-by-row form would, keeping its notes and counts
// with it until its block is written. A line that is no record of the pass
// and says nothing is only counted, for the commit groups of a replay.
void ImportProcessor::HoldLine(FileLine& line) {
  std::vector<std::string> notes;
  const ImportPassCounts pass_counts = std::exchange(counts_, ImportPassCounts{});
  held_notes_ = &notes;
  short_lines_before_ = pass_counts.short_lines + block_short_lines_;
  const bool is_record = TakeLine(line);
  short_lines_before_ = 0;
  held_notes_ = nullptr;
  const ImportPassCounts counts = std::exchange(counts_, pass_counts);
  block_short_lines_ += counts.short_lines;
  if (!is_record && notes.empty() && counts.read == 0) {
    ++quiet_lines_;
    return;
  }
  BlockEntry& entry = block_.emplace_back();
  entry.line = std::move(line);
  entry.notes = std::move(notes);
  entry.counts = counts;
  if (is_record) {
    entry.record = current_;
    ++block_records_;
  }
  entry.quiet_lines_before = std::exchange(quiet_lines_, 0);
}

// Writes the lines at the front of the block: set-wise when it can, else
// in the row-by-row form. A block that the engine rolls back for a conflict
// with another transaction (another node of a cluster committed a row the
// block writes first) is written again, a few times, each after a short
// random pause; its counts and notes are those of the attempt committed.
Status ImportProcessor::ApplyBlock() {
  const std::vector<EntryState> before = BlockState();
  for (int tried = 1;; ++tried) {
    const bool may_retry = tried < kConflictAttempts;
    std::size_t span = block_.size();
    bool written = false;
    std::string failure;
    bool conflict = false;
    try {
      written = WriteBlock(span);
    } catch (const DbError& error) {
      written = false;  // the row-by-row form meets the failure and reports it
      failure = error.Text();
      conflict = error.IsConflict();
    }
    if (conflict && may_retry) {
      RetryBlockAfterConflict(before, tried);
      continue;
    }
    if (!written) {
      if (failure.empty()) return ReplayBlock(span);
      // The store failed under the block. When the replay meets no failure,
      // nothing else would tell that the store failed once.
      const std::size_t first_line = block_.front().line.number;
      const std::size_t last_line = block_[span - 1].line.number;
      std::size_t records = 0;
      for (std::size_t i = 0; i < span; ++i) records += block_[i].record ? 1 : 0;
      const std::size_t failed_before = failed_writes_;
      const Status replayed = ReplayBlock(span);
      if (replayed == status::kOk && failed_writes_ == failed_before) {
        NoteBlockReplayed(first_line, last_line, records, failure);
      }
      return replayed;
    }
    bool wrote_rows = false;
    for (std::size_t i = 0; i < span; ++i) {
      wrote_rows = wrote_rows || block_[i].counts.added + block_[i].counts.changed > 0;
    }
    line_number_ = block_[span - 1].line.number;
    if (!wrote_rows) {
      TakeBlock(span);
      group_.reset();  // nothing written: the reads end without a word
      return status::kOk;
    }
    // The block is one commit group: a commit the store refuses loses it
    // whole, as it would lose a group of the row-by-row form, and its lines
    // count as not taken.
    sql_text_ = kCommit;
    conflict = false;
    const Status committed = DbStep(sql_text_, status::kSaveRow, [&] {
      try {
        group_->Commit();
      } catch (const DbError& error) {
        conflict = error.IsConflict() && may_retry;
        if (!conflict) throw;
      }
    });
    group_.reset();
    if (conflict) {
      RetryBlockAfterConflict(before, tried);
      continue;
    }
    if (committed != status::kOk) {
      NoteFailedWrite("update of", KindOf(selector_)->store_table);
      return committed;
    }
    TakeBlock(span);
    return status::kOk;
  }
}

// What writing a block changes in its entries: their counts and notes.
std::vector<ImportProcessor::EntryState> ImportProcessor::BlockState() const {
  std::vector<EntryState> state;
  state.reserve(block_.size());
  for (const BlockEntry& entry : block_) state.push_back({entry.counts, entry.notes.size()});
  return state;
}

// The block's transaction is gone: the entries are as they were read, the
// key counter as it was, and after a pause the block is written again.
void ImportProcessor::RetryBlockAfterConflict(const std::vector<EntryState>& before, int tried) {
  group_.reset();
  RestoreKeyCounter();
  for (std::size_t i = 0; i < before.size() && i < block_.size(); ++i) {
    block_[i].counts = before[i].counts;
    block_[i].notes.resize(before[i].notes);
  }
  PauseAfterConflict(tried);
}

// Writes the first `span` entries set-wise in the block's transaction; `span` may
// come down to the entries before a record that must wait for the next
// block. False when these entries need the row-by-row form.
bool ImportProcessor::WriteBlock(std::size_t& span) {
  key_counter_.reset();  // read again by this block's first insert
  span = PlainCodeSpan();
  std::size_t first_record = 0;
  while (first_record < span && !block_[first_record].record) ++first_record;
  if (first_record == span) {
    if (span < block_.size()) {
      span += 1;  // a record of codes no block can tell apart goes alone
      return false;
    }
    return true;  // no records: nothing to write
  }
  OpenGroup();
  if (!LookUpBlockKeys(span)) return false;
  span = DistinctRowSpan(span);
  switch (selector_) {
    case eTabVendor:
      return WriteBlockRows(records_->vendor, kPartyColumns, span);
    case eTabItem:
      return WriteBlockRows(records_->item, kItemColumns, span);
    case eTabVendorItem:
      return WriteBlockRows(records_->vendoritem, kVendorItemColumns, span);
    case eTabCustomer:
      return WriteBlockRows(records_->customer, kPartyColumns, span);
    case eTabCustomerItem:
      return WriteBlockRows(records_->customeritem, kCustomerItemColumns, span);
  }
  return false;
}

// The block's transaction, if any, is rolled back: its entries are taken
// again one by one, exactly as the row-by-row pass takes its lines.
Status ImportProcessor::ReplayBlock(std::size_t span) {
  group_.reset();
  row_half_written_ = false;
  RestoreKeyCounter();
  for (std::size_t i = 0; i < span; ++i) {
    const BlockEntry& entry = block_[i];
    for (std::size_t quiet = 0; quiet < entry.quiet_lines_before; ++quiet) {
      OpenReadingGroup();
      if (Status committed = LineDoneInGroup(); committed != status::kOk) return committed;
    }
    OpenReadingGroup();
    Status result = TakeLine(entry.line) ? FinishRecord() : status::kOk;
    if (result == status::kOk && record_ready_) result = ApplyLine();
    if (result != status::kOk) {
      EndGroupAfterFailure();
      return result;
    }
    if (Status committed = LineDoneInGroup(); committed != status::kOk) return committed;
  }
  DropBlockFront(span);
  return CommitGroupNow("update of");
}

// The entries written: their notes are made and their counts kept.
void ImportProcessor::TakeBlock(std::size_t span) {
  for (std::size_t i = 0; i < span; ++i) {
    for (const std::string& note : block_[i].notes) Note(note);
    counts_ += block_[i].counts;
  }
  DropBlockFront(span);
}

void ImportProcessor::DropBlockFront(std::size_t span) {
  for (std::size_t i = 0; i < span; ++i) {
    if (block_[i].record) --block_records_;
    block_short_lines_ -= block_[i].counts.short_lines;
  }
  block_.erase(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(span));
}

// The entries up to the first record with a code that is no plain code or
// has the fold of another code of its kind in the block.
std::size_t ImportProcessor::PlainCodeSpan() const {
  std::vector<BlockCodes> kinds(3);
  for (std::size_t i = 0; i < block_.size(); ++i) {
    if (!block_[i].record) continue;
    const std::vector<const std::string*> codes = CodesOf(selector_, *block_[i].record);
    for (std::size_t k = 0; k < codes.size(); ++k) {
      if (!kinds[k].Fits(*codes[k])) return i;
    }
    for (std::size_t k = 0; k < codes.size(); ++k) kinds[k].Add(*codes[k]);
  }
  return block_.size();
}

// Turns the codes the records name into keys, one query a table, as
// FinishRecord does one record at a time. False when a row found cannot
// be matched to its code for certain.
bool ImportProcessor::LookUpBlockKeys(std::size_t span) {
  if (selector_ == eTabVendor || selector_ == eTabCustomer) return true;
  BlockCodes first;   // classes, vendors or customers
  BlockCodes second;  // items
  for (std::size_t i = 0; i < span; ++i) {
    if (!block_[i].record) continue;
    const ImportRecord& r = *block_[i].record;
    switch (selector_) {
      case eTabItem:
        first.Add(r.ClassText);
        break;
      case eTabVendorItem:
        first.Add(r.VendorCode);
        second.Add(r.ItemCode);
        break;
      case eTabCustomerItem:
        first.Add(r.CustomerCode);
        second.Add(r.ItemCode);
        break;
      default:
        break;
    }
  }
  std::unordered_map<std::string, std::int32_t> first_keys;
  std::unordered_map<std::string, std::int32_t> item_keys;
  CodeKeyRows& rows = records_->codes;
  bool matched = false;
  switch (selector_) {
    case eTabItem:
      matched = FindCodes(rows, kFindClassKeys, first, first_keys);
      break;
    case eTabVendorItem:
      matched = FindCodes(rows, kFindVendorKeys, first, first_keys) &&
                FindCodes(rows, kFindItemKeys, second, item_keys);
      break;
    case eTabCustomerItem:
      matched = FindCodes(rows, kFindCustomerKeys, first, first_keys) &&
                FindCodes(rows, kFindItemKeys, second, item_keys);
      break;
    default:
      break;
  }
  if (!matched) return false;
  for (std::size_t i = 0; i < span; ++i) {
    if (!block_[i].record) continue;
    ImportRecord& r = *block_[i].record;
    switch (selector_) {
      case eTabItem:
        r.ClassID = KeyOf(first_keys, r.ClassText);
        break;
      case eTabVendorItem:
        r.VendorID = KeyOf(first_keys, r.VendorCode);
        r.ItemID = KeyOf(item_keys, r.ItemCode);
        break;
      case eTabCustomerItem:
        r.CustomerID = KeyOf(first_keys, r.CustomerCode);
        r.ItemID = KeyOf(item_keys, r.ItemCode);
        break;
      default:
        break;
    }
  }
  return true;
}

// The rows a record may read: for a vendor item every item's row of its
// vendor and code (one of another item refuses it), else the row it names.
std::string ImportProcessor::BlockSignature(const ImportRecord& r) const {
  switch (selector_) {
    case eTabVendorItem:
      return Joined(r.VendorID, FoldedCode(r.ID));
    case eTabCustomerItem:
      return Joined(r.CustomerID, r.ItemID);
    default:
      return FoldedCode(r.ID);
  }
}

// The entries up to the first record that reads rows an earlier record of
// the block may write: it sees that write in the next block.
std::size_t ImportProcessor::DistinctRowSpan(std::size_t span) const {
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < span; ++i) {
    if (!block_[i].record) continue;
    const ImportRecord& r = *block_[i].record;
    // A customer item without both keys is refused and reads no row.
    if (selector_ == eTabCustomerItem && (r.CustomerID == 0 || r.ItemID == 0)) continue;
    if (!seen.insert(BlockSignature(r)).second) return i;
  }
  return span;
}

// The rows of the pass's table that the records at `entries` read, by
// their signature. False when a row found matches no record for certain.
bool ImportProcessor::FetchBlockRows(const std::vector<std::size_t>& entries, FoundRows& found) {
  found.clear();
  BlockCodes codes;
  std::vector<std::pair<std::string, std::string>> pairs;  // of the two-column keys
  for (std::size_t i : entries) {
    const ImportRecord& r = *block_[i].record;
    if (selector_ == eTabVendorItem) {
      codes.Add(r.ID);
      pairs.emplace_back(std::to_string(r.VendorID), r.ID);
    } else if (selector_ == eTabCustomerItem) {
      if (r.CustomerID != 0 && r.ItemID != 0) {
        pairs.emplace_back(std::to_string(r.CustomerID), std::to_string(r.ItemID));
      }
    } else {
      codes.Add(r.ID);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

  // Reads every row of the query; `signature_of` fills the row's key and
  // signature and tells whether it matches a record.
  auto read_rows = [&](OdbcRecordset& rows, const std::string& query,
                       const std::vector<std::string>& params, auto&& signature_of) {
    rows.Open(query, params);
    bool matched = true;
    for (; matched && !rows.IsEOF(); rows.MoveNext()) {
      FoundRow row;
      std::string signature;
      matched = signature_of(row, signature);
      if (matched) {
        row.values = CaptureValues(rows);
        found[signature].push_back(std::move(row));
      }
    }
    rows.Close();
    return matched;
  };
  // By one code column.
  auto by_code = [&](auto& rows, const char* query) {
    for (const std::vector<std::string>& list : PaddedLists(codes.Codes())) {
      const bool matched = read_rows(rows, Format(query, ListMarks(list.size()).c_str()), list,
                                     [&](FoundRow& row, std::string& signature) {
                                       signature = FoldedCode(rows.ID);
                                       row.unique_id = rows.UniqueID;
                                       return IsPlainCode(rows.ID) && codes.Contains(signature);
                                     });
      if (!matched) return false;
    }
    return true;
  };
  // By two key columns, in the engine's form.
  const PairLookupForm form = PairLookup(database_.engine());
  const bool pair_list = form.row_values;
  const std::size_t max_pairs = form.max_pairs;
  auto by_pairs = [&](auto& rows, const std::string& columns, const std::string& pair_term,
                      auto&& signature_of) {
    for (std::size_t done = 0; done < pairs.size(); done += max_pairs) {
      const std::size_t end = std::min(pairs.size(), done + max_pairs);
      const std::size_t count = std::bit_ceil(end - done);
      std::vector<std::string> params;
      for (std::size_t i = 0; i < count; ++i) {
        const auto& pair = pairs[std::min(done + i, end - 1)];
        params.push_back(pair.first);
        params.push_back(pair.second);
      }
      std::string query = kFindPairsOf + KindOf(selector_)->store_table + " where ";
      query += pair_list ? columns + " in (" + kPairMarks : pair_term;
      for (std::size_t i = 1; i < count; ++i) {
        query += pair_list ? ", " + kPairMarks : " or " + pair_term;
      }
      if (pair_list) query += ")";
      if (!read_rows(rows, query, params, signature_of)) return false;
    }
    return true;
  };
  switch (selector_) {
    case eTabVendor:
      return by_code(records_->vendor, kFindVendors);
    case eTabItem:
      return by_code(records_->item, kFindItems);
    case eTabCustomer:
      return by_code(records_->customer, kFindCustomers);
    case eTabVendorItem: {
      vendoritem01odbc& rows = records_->vendoritem;
      return by_pairs(rows, kVendorCodeKeyColumns, kVendorCodePair,
                      [&](FoundRow& row, std::string& signature) {
                        const std::string fold = FoldedCode(rows.ID);
                        signature = Joined(rows.VendorID, fold);
                        row.unique_id = rows.UniqueID;
                        row.item_id = rows.ItemID;
                        return IsPlainCode(rows.ID) && codes.Contains(fold);
                      });
    }
    case eTabCustomerItem: {
      customeritem01odbc& rows = records_->customeritem;
      return by_pairs(rows, kCustomerItemKeyColumns, kCustomerItemPair,
                      [&](FoundRow& row, std::string& signature) {
                        signature = Joined(rows.CustomerID, rows.ItemID);
                        row.unique_id = rows.UniqueID;
                        return true;  // a pair no record names is never read
                      });
    }
  }
  return true;
}

// The rows found that the record names: for a vendor item those of its
// item, else all of its signature.
std::vector<const ImportProcessor::FoundRow*> ImportProcessor::NamedRows(
    const FoundRows& found, const ImportRecord& r) const {
  std::vector<const FoundRow*> rows;
  const auto group = found.find(BlockSignature(r));
  if (group == found.end()) return rows;
  for (const FoundRow& row : group->second) {
    if (selector_ != eTabVendorItem || row.item_id == r.ItemID) rows.push_back(&row);
  }
  return rows;
}

// Whether the record is written (record_ready_) and which row it finds
// (none: a new row), as FinishRecord and WriteRow decide one record at a
// time; its refusal is noted with it. False when it would find more than
// one row.
bool ImportProcessor::DecideBlockRecord(BlockEntry& entry, const FoundRows& found,
                                        const FoundRow*& stored) {
  const ImportRecord& r = *entry.record;
  std::string refusal;
  record_ready_ = true;
  if (selector_ == eTabVendorItem) {
    // A row of the vendor's code for another item refuses the record.
    const auto group = found.find(BlockSignature(r));
    const bool taken = group != found.end() &&
                       std::any_of(group->second.begin(), group->second.end(),
                                   [&](const FoundRow& row) { return row.item_id != r.ItemID; });
    record_ready_ = r.ItemID != 0 && !taken;
    refusal = VendorItemRefusal(r, taken);
  } else if (selector_ == eTabCustomerItem) {
    record_ready_ = r.CustomerID != 0 && r.ItemID != 0;
    if (!record_ready_) refusal = CustomerItemRefusal(r);
  }
  if (!refusal.empty()) {
    ++entry.counts.refused;
    entry.notes.push_back(LineNote(import_file_path_, entry.line.number, "refused: " + refusal));
  }
  stored = nullptr;
  if (!record_ready_) return true;
  const std::vector<const FoundRow*> rows = NamedRows(found, r);
  if (rows.size() == 1) stored = rows.front();
  return rows.size() <= 1;
}

// Writes the records of the first `span` entries and flags their rows.
template <class Rows, class Row>
bool ImportProcessor::WriteBlockRows(Rows& rows, const ColumnMap<Row>& map, std::size_t span) {
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < span; ++i) {
    if (block_[i].record) entries.push_back(i);
  }
  FoundRows found;
  if (!FetchBlockRows(entries, found)) return false;
  Row& row = rows;
  std::vector<std::vector<FieldValue>> new_rows;
  std::vector<std::size_t> added;     // the entries of the new rows
  std::vector<std::int32_t> written;  // the keys of the rows to flag
  std::vector<OdbcRecordset::RowChange> changes;
  for (std::size_t i : entries) {
    BlockEntry& entry = block_[i];
    ImportRecord& r = *entry.record;
    const FoundRow* stored = nullptr;
    if (!DecideBlockRecord(entry, found, stored)) return false;
    if (!record_ready_) continue;
    if (stored == nullptr) {
      rows.AddNew();
      SpaceIfEmpty(map, r, row);
      FillNewRow(map, r, row);
      new_rows.push_back(CaptureValues(rows));
      rows.CancelUpdate();
      added.push_back(i);
      ++entry.counts.added;
      continue;
    }
    RestoreValues(rows, stored->values);
    // Stored empty texts read as blanks, as in WriteRow.
    SpaceIfEmpty(map, r, row);
    if (IsUpToDate(map, r, row)) {
      ++entry.counts.up_to_date;
      continue;
    }
    OdbcRecordset::RowChange& change = changes.emplace_back();
    change.before = CaptureValues(rows);
    AssignCompared(map, r, row);
    change.after = CaptureValues(rows);
    written.push_back(stored->unique_id);
    ++entry.counts.changed;
  }
  rows.UpdateRows(changes);
  if (!new_rows.empty()) SaveKeyCounter();
  rows.InsertRows(new_rows, "UniqueID");
  if (!added.empty() && !NewRowKeys(added, written)) return false;
  if (!written.empty()) FlagBlockRows(written);
  return true;
}

// Adds the keys the database gave the new rows of the entries `added` to
// `keys`; false when a new row cannot be found for certain.
bool ImportProcessor::NewRowKeys(const std::vector<std::size_t>& added,
                                 std::vector<std::int32_t>& keys) {
  const char* by_code = selector_ == eTabVendor     ? kFindVendorKeys
                        : selector_ == eTabItem     ? kFindItemKeys
                        : selector_ == eTabCustomer ? kFindCustomerKeys
                                                    : nullptr;
  if (by_code != nullptr) {
    BlockCodes codes;
    for (std::size_t i : added) codes.Add(block_[i].record->ID);
    std::unordered_map<std::string, std::int32_t> found;
    if (!FindCodes(records_->codes, by_code, codes, found)) return false;
    for (std::size_t i : added) {
      const auto key = found.find(FoldedCode(block_[i].record->ID));
      if (key == found.end()) return false;
      keys.push_back(key->second);
    }
    return true;
  }
  FoundRows found;
  if (!FetchBlockRows(added, found)) return false;
  for (std::size_t i : added) {
    const std::vector<const FoundRow*> rows = NamedRows(found, *block_[i].record);
    if (rows.size() != 1) return false;
    keys.push_back(rows.front()->unique_id);
  }
  return true;
}

// Where the engine hands out keys outside the transaction (KeyCounter), the
// counter is read before a block inserts and put back when the block is
// rolled back.
void ImportProcessor::SaveKeyCounter() {
  key_counter_.reset();
  const std::optional<std::string> query =
      KeyCounterQuery(database_.engine(), database_.cluster_node());
  if (!query) return;
  // Read once the counter is past the keys others gave, so that putting it
  // back never puts it below them.
  database_.CatchUpKeys(KindOf(selector_)->store_table, "UniqueID");
  identity01odbcRS& counter = records_->identity;
  counter.Open(*query, {KindOf(selector_)->store_table});
  if (!counter.IsEOF() && counter.ID > 0) key_counter_ = counter.ID;
  counter.Close();
}

void ImportProcessor::RestoreKeyCounter() noexcept {
  if (!key_counter_) return;
  const long counter = *std::exchange(key_counter_, std::nullopt);
  try {
    const std::string sql =
        SetKeyCounterSql(database_.engine(), KindOf(selector_)->store_table, counter);
    if (!sql.empty()) database_.ExecuteSql(sql);
  } catch (const DbError&) {
    // Without the right to alter the table the keys keep their gap.
  }
}

// Marks the written rows modified for every hand-held that holds them.
void ImportProcessor::FlagBlockRows(const std::vector<std::int32_t>& unique_ids) {
  if (before_flag_) before_flag_(database_);
  for (const std::vector<std::int32_t>& keys : PaddedLists(unique_ids)) {
    database_.ExecuteForKeys(
        Format(kFlagChangeRowsIn, KindOf(selector_)->change_table, ListMarks(keys.size()).c_str()),
        keys);
  }
}

void ImportProcessor::NoteBlockReplayed(std::size_t first_line, std::size_t last_line,
                                        std::size_t records, const std::string& reason) {
  Note(
      Format("%s lines %zu to %zu: the store failed while these %zu %s records were written as "
             "one block (%s); the block was rolled back and written again record by record, "
             "without a failure",
             import_file_path_.c_str(), first_line, last_line, records, KindOf(selector_)->name,
             reason.c_str()));
}

}  // namespace palvo
