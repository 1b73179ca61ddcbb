/*
 * Turns the text fields of one ventilatory or blood gas study into a verdict and, where there is
 * something to explain, a note for the trace. Each verdict function first parses its two values;
 * if either is not a number, the flag decides. Otherwise the values are held against a row of the
 * table in law/thresholds.h, and by_values compares that result with the flag. The functions keep
 * no state, and only recorded_height reads the fact base, so the caller passes the height into
 * ventilatory_verdict.
 */
#include "law/study_values.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/date.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/thresholds.h"

namespace kovi {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A value of a study: digits with at most one decimal point ("3.90",
// "150"), blanks around it allowed; nullopt for anything else.
std::optional<double> value_of(std::string_view text) {
  const std::string_view figure = trimmed(text);
  // Signs, exponents and letters are turned away here, so the parser below sees only digits and at
  // most one point.
  if (figure.empty() || figure.find_first_not_of("0123456789.") != std::string_view::npos ||
      figure.find('.') != figure.rfind('.') || figure == ".") {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(figure.data(), figure.data() + figure.size(), value,
                                            std::chars_format::fixed);
  // A figure too large for a double is reported as an error and counts as no number.
  if (error != std::errc() || end != figure.data() + figure.size()) return std::nullopt;
  return value;
}

std::string number_text(double value) {
  // std::to_string gives six decimals. The point stops the stripping of zeros, so 100.000000
  // becomes "100." and then "100", while 2.300000 becomes "2.3".
  std::string text = std::to_string(value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool flag_positive(std::string_view flag) {
  // Only the exact text YES is positive; an empty, padded or lower-case flag counts as negative.
  return flag == "YES";
}

std::string flag_decides(std::string_view flag) {
  return "; the flag " + std::string(flag.empty() ? "(empty)" : flag) + " decides";
}

// The values decided; a note only when the flag says otherwise.
StudyVerdict by_values(bool qualifies, std::string_view flag, const std::string& said) {
  if (qualifies == flag_positive(flag)) return {qualifies, std::nullopt};
  return {qualifies, said + "; the values decide, not the flag " +
                         std::string(flag.empty() ? "(empty)" : flag)};
}

// Which of the two values is missing, when the study gives only one of
// them or a text that is no number; nullopt when it gives neither (a study
// recorded by its flag alone).
std::optional<std::string> missing(std::string_view first_name, std::string_view first,
                                   std::string_view second_name, std::string_view second) {
  // Callers come here only when at least one value failed to parse. With FEV1 "2.1" and an empty
  // MVV the result is "no MVV"; with "abc" and an empty MVV it names both.
  const bool has_first = value_of(first).has_value(), has_second = value_of(second).has_value();
  if (trimmed(first).empty() && trimmed(second).empty()) return std::nullopt;
  if (!has_first && !has_second) {
    return "no " + std::string(first_name) + " and no " + std::string(second_name);
  }
  return "no " + std::string(has_first ? second_name : first_name);
}

}  // namespace

StudyVerdict ventilatory_verdict(std::string_view exhibit, std::string_view fev1,
                                 std::string_view mvv, std::string_view flag,
                                 std::optional<int> height) {
  const std::optional<double> f = value_of(fev1), m = value_of(mvv);
  const std::string label = std::string(exhibit) + ": ";
  if (!f || !m) {
    const std::optional<std::string> lacks = missing("FEV1", fev1, "MVV", mvv);
    if (!lacks) return {flag_positive(flag), std::nullopt};
    return {flag_positive(flag), label + *lacks + flag_decides(flag)};
  }
  if (!height) {
    return {flag_positive(flag), label + "the miner's height is not known" + flag_decides(flag)};
  }
  const auto& table = thresholds::kVentilatoryTable;
  // The last row stands unless the loop finds an earlier one, so a height of 75 is read in the row
  // for 73. The rows must ascend by height, since the first that reaches the height is taken: 60
  // falls in the row for 67.
  const thresholds::VentilatoryRow* row = &table.back();
  for (const thresholds::VentilatoryRow& r : table) {
    if (*height <= r.height) {
      row = &r;
      break;
    }
  }
  // Both values must be low enough. At 70 inches, FEV1 2.5 with MVV 101 does not qualify, because
  // 101 is above 100.
  const bool qualifies = *f <= row->fev1 && *m <= row->mvv;
  const std::string which = row == &table.front()  ? " inches or less"
                            : row == &table.back() ? " inches or more"
                                                   : " inches";
  return by_values(qualifies, flag,
                   label + "FEV1 " + number_text(*f) + " and MVV " + number_text(*m) +
                       (qualifies ? " are equal to or less than " : " are not both at or below ") +
                       number_text(row->fev1) + " and " + number_text(row->mvv) + ", the row for " +
                       std::to_string(row->height) + which);
}

StudyVerdict blood_gas_verdict(std::string_view exhibit, std::string_view po2,
                               std::string_view pco2, std::string_view flag) {
  const std::optional<double> o = value_of(po2), c = value_of(pco2);
  const std::string label = std::string(exhibit) + ": ";
  if (!o || !c) {
    const std::optional<std::string> lacks = missing("pO2", po2, "pCO2", pco2);
    if (!lacks) return {flag_positive(flag), std::nullopt};
    return {flag_positive(flag), label + *lacks + flag_decides(flag)};
  }
  const auto& table = thresholds::kBloodGasTable;
  // Tested before the fraction is dropped, so 45.5 counts as above the last row and is not read as
  // 45.
  if (*c > table.back().pco2) {
    return by_values(true, flag,
                     label + "pCO2 " + number_text(*c) + " is above " +
                         std::to_string(table.back().pco2) + ", where any pO2 qualifies");
  }
  // A pCO2 of 30.9 is read in the row for 30, where a pO2 of 69.5 qualifies against 70; the row
  // for 31 would refuse it at 69. Whole numbers between rows go to the next one, so 40 is read in
  // the row for 45.
  const double whole = std::floor(*c);
  const thresholds::BloodGasRow* row = &table.back();
  for (const thresholds::BloodGasRow& r : table) {
    if (whole <= r.pco2) {
      row = &r;
      break;
    }
  }
  const bool qualifies = *o <= row->po2;
  return by_values(qualifies, flag,
                   label + "pO2 " + number_text(*o) +
                       (qualifies ? " is equal to or less than " : " is above ") +
                       std::to_string(row->po2) + ", the value for pCO2 " + number_text(*c));
}

// Parses as the verdicts do, so the answers agree. It says nothing of the height, without which a
// ventilatory study still goes by its flag.
bool has_both_values(std::string_view first, std::string_view second) {
  return value_of(first) && value_of(second);
}

std::optional<int> height_in_inches(std::string_view text) {
  const std::optional<long long> inches = text_to_integer(trimmed(text));
  // The range is tested on the wide integer, so the cast below cannot change the number.
  if (!inches || *inches < kLowestHeight || *inches > kHighestHeight) return std::nullopt;
  return static_cast<int>(*inches);
}

std::optional<int> recorded_height(const FactBase& facts) {
  for (const std::string_view field : {fields::miner_height, names::miner_height_found}) {
    const std::optional<std::string> text = case_value(facts, field);
    if (!text) continue;
    // A recorded text that is no height in range does not end the search: with "20" in the case
    // field and "68" as the judge's answer, the result is 68.
    if (const std::optional<int> inches = height_in_inches(*text)) return inches;
  }
  return std::nullopt;
}

}  // namespace kovi
