#include "law/findings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>

#include "law/rebuttal.h"

namespace kovi {

namespace {

using namespace names;  // NOLINT(google-build-using-namespace): the table spells every name

constexpr std::array kDeclared = {
    DeclaredName{eligible, NameRole::finding},
    DeclaredName{meets_727_203a, NameRole::finding},
    DeclaredName{rebutted, NameRole::finding},
    DeclaredName{eligible_410, NameRole::finding},
    DeclaredName{miner_dead, NameRole::finding},
    DeclaredName{survivors_claim, NameRole::finding},
    DeclaredName{dead_before_3_1_78, NameRole::finding},
    DeclaredName{cme_25_or_more, NameRole::finding},
    DeclaredName{cme_10_or_more, NameRole::finding},
    DeclaredName{years_25_prior_to_6_30_71, NameRole::finding},
    DeclaredName{not_disabled_due_to_cmp, NameRole::finding},
    DeclaredName{positive_x_ray_evidence, NameRole::finding},
    DeclaredName{x_ray_evidence_judge, NameRole::finding},
    DeclaredName{positive_ventilatory_evidence, NameRole::finding},
    DeclaredName{ventilatory_evidence_judge, NameRole::finding},
    DeclaredName{positive_blood_gas_evidence, NameRole::finding},
    DeclaredName{blood_gas_evidence_judge, NameRole::finding},
    DeclaredName{one_biopsy, NameRole::finding},
    DeclaredName{positive_biopsy_evidence, NameRole::finding},
    DeclaredName{one_autopsy, NameRole::finding},
    DeclaredName{positive_autopsy_evidence, NameRole::finding},
    DeclaredName{one_other_medical, NameRole::finding},
    DeclaredName{positive_other_medical_evidence, NameRole::finding},
    DeclaredName{one_lay, NameRole::finding},
    DeclaredName{positive_lay_evidence, NameRole::finding},
    DeclaredName{any_medical_evidence, NameRole::finding},
    DeclaredName{rebuttal_alive, NameRole::finding},
    DeclaredName{rebuttal_dead, NameRole::finding},
    DeclaredName{eligible_410_judge, NameRole::finding},
    DeclaredName{eligible_410_subpart_d, NameRole::finding},
    DeclaredName{no_of_dependents, NameRole::finding},
    DeclaredName{due_to_cwp, NameRole::finding},
    DeclaredName{partially_disabled, NameRole::finding},
    DeclaredName{totally_disabled, NameRole::finding},
    DeclaredName{cme1, NameRole::paragraph},
    DeclaredName{cme2, NameRole::paragraph},
    DeclaredName{cme3, NameRole::paragraph},
    DeclaredName{no_727_203a, NameRole::paragraph},
    DeclaredName{part_410_490, NameRole::paragraph},
    DeclaredName{x_ray_selection, NameRole::paragraph},
    DeclaredName{x_ray_conflict, NameRole::paragraph},
    DeclaredName{ventilatory_conflict, NameRole::paragraph},
    DeclaredName{blood_gas_conflict, NameRole::paragraph},
    DeclaredName{one_x_ray, NameRole::paragraph},
    DeclaredName{one_ventilatory, NameRole::paragraph},
    DeclaredName{one_blood_gas, NameRole::paragraph},
    DeclaredName{case_file_paragraph_after_years, NameRole::paragraph},
    DeclaredName{cme, NameRole::value},
    DeclaredName{miner_height_found, NameRole::value},
    DeclaredName{interim_presumption, NameRole::value},
};

// The declared names by length, and for each length one bit for the pair of
// first and last characters of each name: a name whose bit is not set is
// not declared, and is turned away without being hashed (so are the
// exhibits and case values that make most of a large case file's records).
class NameSieve {
 public:
  static constexpr std::size_t kLongest = 63;

  constexpr explicit NameSieve(std::span<const DeclaredName> names) {
    for (const DeclaredName& declared : names) bits_[declared.name.size()] |= bit_of(declared.name);
  }
  // True for every declared name; false for a name whose bit no declared
  // name of its length has.
  constexpr bool may_hold(std::string_view name) const {
    if (name.empty() || name.size() > kLongest) return false;
    return (bits_[name.size()] & bit_of(name)) != 0;
  }

 private:
  // One of 64 bits for a name of at least one character.
  static constexpr std::uint64_t bit_of(std::string_view name) {
    const unsigned first = static_cast<unsigned char>(name.front());
    const unsigned last = static_cast<unsigned char>(name.back());
    return std::uint64_t{1} << ((first * 31U + last) % 64U);
  }
  std::array<std::uint64_t, kLongest + 1> bits_{};
};

constexpr bool fits_the_sieve(std::span<const DeclaredName> names) {
  for (const DeclaredName& declared : names) {
    if (declared.name.empty() || declared.name.size() > NameSieve::kLongest) return false;
  }
  return true;
}
static_assert(fits_the_sieve(kDeclared), "every declared name has 1 to 63 characters");

constexpr NameSieve kSieve{kDeclared};

}  // namespace

std::span<const DeclaredName> declared_names() {
  return kDeclared;
}

bool attached_by_consultation(std::string_view name) {
  // Names of the catalogues that no rule of this rule base asks for or
  // attaches a paragraph under.
  constexpr std::array kNeverAttached = {
      one_x_ray,  one_ventilatory,    one_blood_gas,     case_file_paragraph_after_years,
      one_biopsy, one_autopsy,        one_other_medical, one_lay,
      due_to_cwp, partially_disabled, totally_disabled};
  for (std::string_view never : kNeverAttached) {
    if (never == name) return false;
  }
  for (const RebuttalStatement& s : kRebuttalAlive) {
    if (s.text == name) return true;
  }
  for (const RebuttalStatement& s : kRebuttalDead) {
    if (s.text == name) return true;
  }
  const std::optional<NameRole> role = declared_role(name);
  return role == NameRole::finding || role == NameRole::paragraph;
}

std::optional<NameRole> declared_role(std::string_view name) {
  // Asked of every record of a case file when the consultation takes up what
  // it holds, so looked up by hash rather than along the table.
  static const std::unordered_map<std::string_view, NameRole> kRoles = [] {
    std::unordered_map<std::string_view, NameRole> roles;
    for (const DeclaredName& declared : kDeclared) roles.emplace(declared.name, declared.role);
    return roles;
  }();
  if (!kSieve.may_hold(name)) return std::nullopt;
  const auto found = kRoles.find(name);
  if (found == kRoles.end()) return std::nullopt;
  return found->second;
}

}  // namespace kovi
