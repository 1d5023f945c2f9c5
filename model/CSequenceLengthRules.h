#pragma once
// The rules that keep an animation's sequence lengths at 100%: lengths set
// from a percent or a dragged column width, the neighbour rule, the sharing
// by column widths, and the sequences emptied by them going. Pure
// decisions on the animation's lengths: the questions ("Animation At 100%",
// whether the neighbour rule may delete sequences) are asked by the caller,
// whose answers come in, and the sequences that go are told to it.

#include <functional>
#include <vector>

class CQor3DAnimation;
class CQor3DAnimationSequence;

class CSequenceLengthRules {
 public:
  // A sequence shorter than this is empty: its header shows it as 0.00% of
  // the animation, the smallest part the headers tell apart being 0.01%.
  // Lengths left over by the arithmetic of the rules lie far below it; the
  // lengths set here become exactly 0 below it.
  static constexpr double kEmptyLength = 0.00005;
  // A column width changed by this many pixels or fewer is rounding, not a
  // drag.
  static constexpr int kWidthTolerance = 4;
  // The answers of "Animation At 100%" (the dialog's buttons).
  static constexpr int kRescaleNeighbor = 1;
  static constexpr int kRescaleAllColumns = 2;
  static constexpr int kStopAt100 = 0;
  // The question asked before the neighbour rule deletes sequences.
  static constexpr const char* kNeighbourDeletionQuestion =
      "Rescaling neighbor will result in the deletion of neighboring sequence(s). Would you like to "
      "proceed with sequence size?";
  // Whether the neighbour rule may go on and delete sequences.
  using DeletionAllowed = std::function<bool()>;
  // Handed each sequence the rules take out of the list, once it left it:
  // the one told owns it from then on. Without one, the rules delete it.
  using Removed = std::function<void(int sequence, CQor3DAnimationSequence* removed)>;

  explicit CSequenceLengthRules(CQor3DAnimation* animation, Removed removed = {});

  int Count() const;
  double Length(int sequence) const;
  // Stores a computed length; one below 0 is stored as 0, one that is not
  // a number is not stored.
  void SetLength(int sequence, double length);
  // The sum of every length but the one of the sequence given (-1: all).
  double LengthsBut(int sequence) const;
  // Why Insert or Set Percentage may not use the percent; null when they
  // may.
  static const char* RefusePercent(double percent);
  // Takes over from the sequences from k on and, when those are used up,
  // from turn leftwards, each down to 0 before the next.
  void TakeFromSequences(int k, double over, int turn);
  // The neighbour rule for Insert and Set Percentage: the target has been
  // given what the others leave; it is to become the wanted length. When
  // that takes more than the neighbour has, the rule deletes sequences and
  // goes on only when allowed.
  void RescaleNeighbour(int target, double wanted, const DeletionAllowed& allowed);
  // Gives the target the wanted length by the answer, the others (whose
  // lengths add up to others) making room: "Rescale Neighbor" by the
  // neighbour rule, "Rescale All Columns" in proportion to their widths
  // (indexed by sequence, out of widthTotal), otherwise what is left.
  void ApplyDragChoice(int choice, int target, double wanted, double others,
                       const std::vector<double>& widths, double widthTotal, const DeletionAllowed& allowed);
  // The length a column dragged from its reference width (references, by
  // sequence) to width gives its sequence: by the reference's scale, or,
  // without a reference width, by the other columns'. False when it gives
  // none.
  bool LengthFromWidth(int sequence, int width, const std::vector<int>& references, double& length) const;
  // A dragged length that would take the animation past 100%, by the
  // answer; the others share the rest by their reference widths.
  void ApplyDraggedLength(int choice, int sequence, double length, const std::vector<int>& references,
                          const DeletionAllowed& allowed);
  // Deletes every empty sequence but the one at keep (none when -1);
  // returns keep's index after the removal. touched gets the indices now
  // where one went.
  int RemoveEmpty(int keep, std::vector<int>& touched);

 private:
  CQor3DAnimation* m_pAnimation;
  Removed m_removed;
};
