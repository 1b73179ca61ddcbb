// The medical exhibits of the case record as the weighings read them: the
// first string of each kind's records, the qualifications of the X-ray
// readers, and the ratings and flags of the studies, as the case file
// writes them.
#pragma once

#include <string_view>

namespace kovi::evidence_records {

inline constexpr std::string_view kXRay = "x_ray_evidence";
inline constexpr std::string_view kVentilatory = "ventilatory_evidence";
inline constexpr std::string_view kBloodGas = "blood_gas_evidence";

// The reader of an X-ray, 8 characters: both a Board Certified Radiologist
// and a Certified B Reader, only the one, only the other.
inline constexpr std::string_view kBoardAndB = "1,2     ";
inline constexpr std::string_view kBoard = "1       ";
inline constexpr std::string_view kBReader = "2       ";

// The understanding and co-operation of the miner in a ventilatory study.
inline constexpr std::string_view kGood = "GOOD";
inline constexpr std::string_view kFair = "FAIR";
inline constexpr std::string_view kPoor = "POOR";

// The flag of a valid ventilatory study, and of a positive study.
inline constexpr std::string_view kYes = "YES";
// What a weighing counts for a study that does not qualify.
inline constexpr std::string_view kNotQualifying = "NO";

}  // namespace kovi::evidence_records
