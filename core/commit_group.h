#pragma once

#include <chrono>

// When the rows written by an import pass are committed: in groups of up to
// 1,000 rows or half a second of work, whichever comes first, and at the end
// of the pass. Each row still goes in whole with its new key and its flags.
//
// This is sound because an import file stays until every pass over it has
// succeeded, and a run over the same file converges to the same store: a
// group lost to a failure (a dropped connection, a failing disk) is the
// same as a run that stopped before it, and the next run writes it again.
namespace palvo {

class CommitGroup {
 public:
  static constexpr int kMaxRows = 1000;
  static constexpr std::chrono::milliseconds kMaxAge{500};

  // A group has begun.
  void Begin() {
    rows_ = 0;
    lines_ = 0;
    begun_ = std::chrono::steady_clock::now();
  }
  // One more row written into the group; true when the group is due.
  bool RowDone() { return ++rows_ >= kMaxRows || IsOld(); }
  // One more line read inside the group, written or not; true when due.
  bool LineDone() { return ++lines_ >= kMaxRows || IsOld(); }
  // Rows written into the group so far.
  int Rows() const { return rows_; }
  // Half a second since the group began, also when few rows were written.
  bool IsOld() const { return std::chrono::steady_clock::now() - begun_ >= kMaxAge; }

 private:
  int rows_ = 0;
  int lines_ = 0;
  std::chrono::steady_clock::time_point begun_{};
};

}  // namespace palvo
