#pragma once
// The rules that keep an animation's sequence lengths at 100%: lengths set
// from a percent or a drag, the neighbour rule, the sharing by column
// widths, and the sequences emptied by them going. The pane that shows the
// sequences answers the "Animation At 100%" question and moves its columns
// with the sequences that go.

#include <functional>
#include <vector>

class CQor3DAnimation;
class CSequenceColumns;

class CSequenceLengthRules {
 public:
  // A sequence shorter than this is empty: its header shows it as 0.00% of
  // the animation, the smallest part the headers tell apart being 0.01%.
  // Lengths left over by the arithmetic of the rules lie far below it; the
  // lengths set here become exactly 0 below it.
  static constexpr double kEmptyLength = 0.00005;

  // changed is called after every length that was set to another value.
  CSequenceLengthRules(CQor3DAnimation* animation, CSequenceColumns* columns,
                       std::function<void()> changed = {});

  int Count() const;
  double Length(int sequence) const;
  // Stores a computed length; one below 0 is stored as 0, one that is not
  // a number is not stored.
  void SetLength(int sequence, double length);
  // The sum of every length but the one of the sequence given (-1: all).
  double LengthsBut(int sequence) const;
  // Asks whether to take length from the neighbours; true on Yes.
  static bool ConfirmNeighbourDeletion();
  // A percent that Insert or Set Percentage may use; shows why not.
  static bool CheckPercent(double percent);
  // Takes over from the sequences from k on and, when those are used up,
  // from turn leftwards, each down to 0 before the next.
  void TakeFromSequences(int k, double over, int turn);
  // The neighbour rule for Insert and Set Percentage: the target has been
  // given what the others leave; it is to become the wanted length.
  void RescaleNeighbour(int target, double wanted);
  // Gives the target the wanted length by the question's answer, the
  // others (whose lengths add up to others) making room: "Rescale Neighbor"
  // by the neighbour rule, "Rescale All Columns" in proportion to their
  // widths (indexed by sequence, out of widthTotal), otherwise what is left.
  void ApplyDragChoice(int target, double wanted, double others, const std::vector<double>& widths,
                       double widthTotal);
  // Deletes every empty sequence but the one at keep (none when -1), the
  // pane's columns going with them; returns keep's index after the
  // removal. touched gets the indices now where one went.
  int RemoveEmpty(int keep, std::vector<int>& touched);

 private:
  CQor3DAnimation* m_pAnimation;
  CSequenceColumns* m_pColumns;
  std::function<void()> m_changed;
};
