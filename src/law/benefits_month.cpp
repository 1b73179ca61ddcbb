/*
 * Chooses one date of the case by the kind of claim, reads its month and year, and raises a month
 * before the first paid one to that month. The result carries the clause and citation that explain
 * the choice.
 */
#include "law/benefits_month.h"

#include <string>

#include "base/date.h"
#include "base/trim.h"
#include "facts/case_record.h"
#include "law/claim_kind.h"
#include "law/thresholds.h"

namespace kovi {

namespace {

struct Month {
  int year;
  int month;
};

// The month and year of a case date ("MMDDYY  " or "MMDDYYYY"; a two-digit
// year is of the 1900s); nullopt for a blank date or one that cannot be read.
std::optional<Month> month_of(const FactBase& facts, std::string_view field) {
  const std::optional<std::string> text = case_value(facts, field);
  // At least five characters are needed so that a year remains after the four of month and day.
  if (!text || is_blank_date(*text) || text->size() < 5 || !text_date_number(*text)) {
    return std::nullopt;
  }
  const std::optional<long long> month = text_to_integer(std::string_view(*text).substr(0, 2));
  const std::optional<long long> year = text_to_integer(std::string_view(*text).substr(4));
  if (!month || !year || *month < 1 || *month > 12 || *year < 0 || *year > 9999) {
    return std::nullopt;
  }
  // A year of 73 becomes 1973, while 1973 stays as it is.
  return Month{static_cast<int>(*year < 100 ? 1900 + *year : *year), static_cast<int>(*month)};
}

// January 1974 when the month is earlier.
BenefitsMonth not_before_part_c(Month month, std::string_view rule) {
  const Date& first = thresholds::kBenefitsPaidFrom.date;
  // December 1973 becomes January 1974 and loses the caller's rule; January 1974 itself keeps it.
  // The rule is held as a view, so its text must outlive the result, as literals do.
  if (month.year < first.year || (month.year == first.year && month.month < first.month)) {
    return {first.year, first.month, thresholds::words::kFirstMonthOfBenefits.view(),
            thresholds::kBenefitsPaidFrom.citation};
  }
  return {month.year, month.month, rule, thresholds::kBenefitsPaidFrom.citation};
}

}  // namespace

std::optional<BenefitsMonth> benefits_month(const FactBase& facts) {
  if (claim_kind(facts) == ClaimKind::survivor) {
    if (const std::optional<Month> death = month_of(facts, fields::date_of_death)) {
      return not_before_part_c(*death, "the month of the miner's death");
    }
  } else if (const std::optional<Month> onset = month_of(facts, fields::date_of_onset)) {
    return not_before_part_c(*onset, "the month of onset of total disability");
  }
  // Outside survivors' claims, a blank onset and an unreadable one both lead here.
  const std::optional<Month> filed = month_of(facts, fields::date_claim_filed);
  if (!filed) return std::nullopt;
  return not_before_part_c(*filed,
                           "the month in which the claim was filed, the onset of total "
                           "disability not being shown");
}

}  // namespace kovi
