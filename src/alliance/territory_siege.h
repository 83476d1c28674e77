#pragma once

#include <cstdint>

namespace QuarnHalvane::Alliance {

// One siege laid on one structure by an attacking fleet. Held by the structure and never
// saved: a load starts without sieges.
class TerritorySiege {
 public:
  // A non-finite or negative tonnage starts the siege over.
  TerritorySiege(double attackerTonnage, int64_t beganAt);

  double AttackerTonnage() const { return attackerTonnage; }
  int64_t BeganAt() const { return beganAt; }
  int64_t LastWorkedAt() const { return lastWorkedAt; }
  double PointsAccrued() const { return pointsAccrued; }
  bool IsOver() const { return attackerTonnage <= 0; }

  // Never below 0; a non-finite tonnage counts as 0.
  void Lose(double tonnage);
  // Positive finite tonnages only.
  void Reinforce(double tonnage);
  // True once the points reach pointsRequired; they are held there. Nothing is credited
  // before BeganAt.
  bool Advance(int64_t fromTimestamp, int64_t toTimestamp, double pointsRequired);
  // -1 without tonnage; saturates rather than overflow for a tiny tonnage.
  int64_t SecondsToFall(double pointsRequired) const;

 private:
  double attackerTonnage = 0;
  int64_t beganAt = 0;
  int64_t lastWorkedAt = 0;
  double pointsAccrued = 0;
};

}  // namespace QuarnHalvane::Alliance
