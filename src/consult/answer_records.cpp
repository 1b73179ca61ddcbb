/*
 * Turns each kind of answer into the fact or nofact records that hold it, and reads those records
 * back from the fact base. Writers and readers are pairs that must agree on the shape of a record:
 * a change to what selection_records writes needs the same change in kept_selection. The tests at
 * the end sort records by kind and first string, and record_key gives a record a string under
 * which it can be counted.
 */
#include "consult/answer_records.h"

#include <algorithm>

#include "base/date.h"
#include "base/lists.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/rules.h"
#include "law/study_values.h"

namespace kovi {

std::vector<Record> single_answer_records(std::string_view name, std::string_view choice) {
  // The choice "yes" becomes the bare fact, so a rule that asks for fact([name]) is met by it;
  // another choice is kept as a second string.
  if (choice == "yes") return {Record(Kind::fact, {name})};
  return {Record(Kind::fact, {name, choice})};
}

std::vector<Record> selection_records(std::string_view name, const std::vector<int>& chosen) {
  // The empty selection is an answer too: nofact sets it apart from a question with no answer,
  // which has neither record.
  if (chosen.empty()) return {Record(Kind::nofact, {name})};
  Strings value{std::string(name)};
  const Strings numbers = numbers_to_strings(chosen);
  value.insert(value.end(), numbers.begin(), numbers.end());
  // The record with the numbers comes last, so that added at the front it stands before the bare
  // fact. Chosen {3, 1} gives fact([name]) and fact([name, "3", "1"]).
  return {Record(Kind::fact, {name}), make_fact(value)};
}

Record years_record(std::string_view years) {
  return Record(Kind::fact, {names::cme, years});
}

Record height_record(int inches) {
  return Record(Kind::fact, {names::miner_height_found, std::to_string(inches)});
}

Record yes_no_record(const Finding& finding, bool yes) {
  return yes ? make_fact(finding) : make_nofact(finding);
}

std::optional<std::string> kept_single_answer(const FactBase& facts, std::string_view name) {
  if (facts.fact(Finding{std::string(name)})) return "yes";
  return case_value(facts, name);
}

std::optional<std::vector<int>> kept_selection(const FactBase& facts, std::string_view name) {
  const Finding finding{std::string(name)};
  if (facts.nofact(finding)) return std::vector<int>{};
  if (!facts.fact(finding)) return std::nullopt;
  Pattern pattern{{std::string(name)}, false};
  // The open second position asks for a string after the name, so the bare fact is not taken for
  // the record of the numbers.
  pattern.positions.emplace_back(std::nullopt);
  FactMatches matches = facts.match_facts(pattern);
  std::vector<int> numbers;
  if (const Record* selection = matches.next()) {
    for (std::size_t i = 1; i < selection->size(); ++i) {
      // A string that does not read as an integer is passed over; the numbers around it still
      // count.
      if (const std::optional<long long> n = text_to_integer(selection->at(i))) {
        numbers.push_back(static_cast<int>(*n));
      }
    }
  }
  return numbers;
}

std::optional<std::string> kept_years(const FactBase& facts) {
  return case_value(facts, names::cme);
}

std::optional<std::string> kept_height(const FactBase& facts) {
  const std::optional<std::string> found = case_value(facts, names::miner_height_found);
  // The value goes through height_in_inches, so one that is no height counts as no answer instead
  // of reaching the judge as a start value.
  const std::optional<int> inches = found ? height_in_inches(*found) : std::nullopt;
  if (!inches) return std::nullopt;
  return std::to_string(*inches);
}

bool years_left_open(const FactBase& facts, std::string_view claimed) {
  if (facts.first_logtext(names::cme1)) return false;
  FactMatches matches = facts.match_facts(Pattern{{std::string(names::cme), std::string(claimed)}});
  // The first call must find a record and the second must find none: exactly one match. A second
  // record of the same figure means the years were confirmed.
  return matches.next() != nullptr && matches.next() == nullptr;
}

std::optional<bool> kept_yes_no(const FactBase& facts, const Finding& finding) {
  if (facts.fact(finding)) return true;
  if (facts.nofact(finding)) return false;
  return std::nullopt;
}

bool made_by_consultation(const Record& record) {
  // A record may have no strings, so the size is tested before at(0) is read.
  if (record.size() == 0) return false;
  switch (record.kind()) {
    case Kind::fact:
    case Kind::nofact:
    case Kind::ruleexists:
      return declared_role(record.at(0)).has_value();
    case Kind::logtext:
      return attached_by_consultation(record.at(0));
    default:
      return false;
  }
}

bool is_conclusion(const Record& record) {
  if (record.size() == 0) return false;
  if (record.kind() != Kind::fact && record.kind() != Kind::nofact &&
      record.kind() != Kind::ruleexists) {
    return false;
  }
  const std::string_view name = record.at(0);
  // Most records of a large case file are exhibits and case values, which
  // the declared names turn away at once.
  if (!declared_role(name)) return false;
  return find_rule(name) != nullptr || name == names::interim_presumption;
}

bool answers_question(const Record& record, std::string_view name) {
  return (record.kind() == Kind::fact || record.kind() == Kind::nofact) && record.size() > 0 &&
         record.at(0) == name;
}

std::string record_key(const Record& record) {
  std::string key(1, static_cast<char>(record.kind()));
  key += std::to_string(record.number());
  record.for_each_string([&](std::string_view s) {
    key += '\0';
    // The length before each string keeps the boundaries plain even where a string holds a zero
    // byte or a colon: ["ab"] adds 2:ab, while ["a", "b"] adds 1:a and 1:b.
    key += std::to_string(s.size());
    key += ':';
    key += s;
  });
  return key;
}

}  // namespace kovi
