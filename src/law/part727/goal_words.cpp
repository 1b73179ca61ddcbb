/*
 * Supplies the wording with which a consultation under Part 727 explains itself. One table states
 * a finding as a clause with the section it rests on; the other says what that finding does for
 * the goal being pursued, which can change with the alternative of the goal's rule under trial.
 * rule_base() takes both tables as spans when it builds the rule base, and the lookups by finding
 * and goal run over them there. The entries follow the calls in rules.cpp: a rule that starts to
 * establish or ask a finding for another goal needs a link here to explain it.
 */
#include "law/goal_words.h"

#include <array>

#include "law/findings.h"
#include "law/part727/rule_base.h"
#include "law/thresholds.h"

namespace kovi::part727 {

namespace {

namespace n = names;
namespace w = thresholds::words;

// The citations of the routes of the claim, as its alternatives have them.
constexpr std::string_view k204 = thresholds::kYears727_204.citation;
// Taken from the same constant as the citation of the interim route in kEligible, so the link and
// the alternative it describes cannot drift apart. The match matters because invoked_by_727_204
// and invoked_by_727_203a both establish miner_dead for the goal eligible: under k204 the death is
// a condition of the survivors' route, under k203a it settles which medical standards and rebuttal
// statements apply.
constexpr std::string_view k203a = thresholds::kYears727_203a.citation;

using Words = FindingWordsRecord;
using Link = GoalLinkRecord;

// Findings with rules take the citation of their rule (law/part727/rules.cpp).
constexpr std::array kWords = {
    Words{n::eligible, "the claimant is entitled to benefits", ""},
    Words{n::miner_dead, "the miner has died", ""},
    Words{n::survivors_claim, "the claim is a survivor's: the claimant is not the deceased miner",
          "727.204"},
    Words{n::dead_before_3_1_78, w::kDiedByDeathDate.view(), ""},
    Words{n::cme_25_or_more, w::kYears25.view(), ""},
    Words{n::years_25_prior_to_6_30_71, w::kYears25BeforeDate.view(),
          thresholds::kEmployment727_204.citation},
    Words{n::not_disabled_due_to_cmp,
          "the miner was not disabled, not even partially, by pneumoconiosis", "727.204"},
    Words{n::cme_10_or_more, w::kYears10.view(), ""},
    Words{n::meets_727_203a, "a medical standard of the interim presumption is met", ""},
    Words{n::positive_x_ray_evidence, "a chest X-ray establishes pneumoconiosis", ""},
    Words{n::x_ray_evidence_judge, "the conflicting X-ray readings are positive", "727.203(a)(1)"},
    Words{n::positive_biopsy_evidence, "a biopsy establishes pneumoconiosis", "727.203(a)(1)"},
    Words{n::positive_autopsy_evidence, "an autopsy establishes pneumoconiosis", "727.203(a)(1)"},
    Words{n::positive_ventilatory_evidence,
          "ventilatory studies establish a chronic respiratory or pulmonary disease", ""},
    Words{n::ventilatory_evidence_judge, "the conflicting ventilatory studies are positive",
          "727.203(a)(2)"},
    Words{n::positive_blood_gas_evidence,
          "blood gas studies show an impairment in the transfer of oxygen", ""},
    Words{n::blood_gas_evidence_judge, "the conflicting blood gas studies are positive",
          "727.203(a)(3)"},
    Words{n::positive_other_medical_evidence,
          "other medical evidence shows a totally disabling respiratory or pulmonary impairment",
          "727.203(a)(4)"},
    Words{n::any_medical_evidence, "there is medical evidence on the deceased miner's disability",
          "727.203(a)(5)"},
    Words{n::positive_lay_evidence,
          "the affidavits of persons who knew the deceased miner show a totally disabling "
          "impairment",
          "727.203(a)(5)"},
    Words{n::rebutted, "the interim presumption is rebutted", ""},
    Words{n::rebuttal_alive, "one of the rebuttal statements is true of the living miner",
          "727.203(b)"},
    Words{n::rebuttal_dead, "one of the rebuttal statements is true of the deceased miner",
          "727.203(b)"},
    Words{n::eligible_410, "the claimant is entitled under Part 410", ""},
    Words{n::eligible_410_judge, "the claimant is eligible for benefits", "410.490"},
    Words{n::eligible_410_subpart_d, "the claimant is entitled under Part 410, subpart D",
          "410.401-410.476"},
    Words{n::no_of_dependents, "how many dependents augment the benefits", ""},
};

// What a finding does for its goal. alternative: the citation of the
// goal's alternative being tried.
constexpr std::string_view kAny = kAnyAlternative;
// Marks a link that holds when no alternative of the goal is being tried. The number of dependents
// needs it under the goal rebutted: not_rebutted asks it after the three rebuttal alternatives
// have failed, so there is no citation to match. For example, with 12 years of employment, a
// medical standard met and no rebuttal statement established, rebutted fails, not_rebutted asks
// for the dependents, and the award is explained by the presumption standing. With kAny the link
// would no longer be confined to that moment.
constexpr std::string_view kNone = kNoAlternative;

// What each condition of the survivors' route does for the claim.
constexpr std::string_view kSurvivorsRoute =
    "would, with the other conditions of the survivors' route, entitle the claimant to benefits";

// A link is identified by finding, goal and alternative together: miner_dead and survivors_claim
// each occur twice for eligible, told apart by k204 and k203a alone. The goal is the finding whose
// rule makes the call, not the final award, so the dependents have three links: invoked_by_727_204
// asks them under eligible, not_rebutted under rebutted, and both Part 410 alternatives under
// eligible_410. The literals "Part 410" and "727.203(a)(5)" repeat citations in kEligible and
// kMeets727_203a and must be changed with them. Where a true finding defeats the goal, as with
// not_disabled_due_to_cmp and rebutted, the phrase says so.
constexpr std::array kLinks = {
    // The claim: the three routes.
    Link{n::miner_dead, n::eligible, k204, kSurvivorsRoute, ""},
    Link{n::survivors_claim, n::eligible, k204,
         "decides whether the survivors' presumption applies: a deceased miner's own claim goes "
         "by Sec. 727.203",
         ""},
    Link{n::survivors_claim, n::eligible, k203a,
         "decides which rebuttal statements rebut the presumption: in a survivor's claim only "
         "those that rebut both presumed facts",
         "727.203(b)"},
    Link{n::miner_dead, n::rebutted, kAny,
         "decides which rebuttal statements apply, and whether the claim may be a survivor's",
         "727.203(b)"},
    Link{n::survivors_claim, n::rebutted, kAny,
         "decides which rebuttal statements rebut the presumption: in a survivor's claim only "
         "those that rebut both presumed facts",
         "727.203(b)"},
    Link{n::dead_before_3_1_78, n::eligible, k204, kSurvivorsRoute, ""},
    Link{n::cme_25_or_more, n::eligible, k204, kSurvivorsRoute, ""},
    Link{n::years_25_prior_to_6_30_71, n::eligible, k204, kSurvivorsRoute, ""},
    Link{n::not_disabled_due_to_cmp, n::eligible, k204,
         "would, if so, defeat the claimant's entitlement by the survivors' route (left "
         "unanswered, it counts as not so)",
         ""},
    Link{n::miner_dead, n::eligible, k203a,
         "decides which medical standards and rebuttal statements apply to the claim", "727.203"},
    Link{n::cme_10_or_more, n::eligible, k203a,
         "is the years-of-work requirement of the interim presumption, which entitles the "
         "claimant to benefits unless rebutted",
         ""},
    Link{n::meets_727_203a, n::eligible, k203a,
         "would entitle the claimant to benefits unless rebutted", "727.203(b)"},
    Link{n::rebutted, n::eligible, k203a,
         "would, if so, defeat the claim under the interim presumption and leave it to Part 410",
         "727.203(b)"},
    Link{n::eligible_410, n::eligible, "Part 410", "would entitle the claimant to benefits", ""},
    // The medical standards: any one invokes the presumption.
    Link{n::positive_x_ray_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_biopsy_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_autopsy_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_ventilatory_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_blood_gas_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_other_medical_evidence, n::meets_727_203a, kAny,
         "would invoke the interim presumption", "727.203(a)"},
    Link{n::positive_lay_evidence, n::meets_727_203a, kAny, "would invoke the interim presumption",
         "727.203(a)"},
    Link{n::miner_dead, n::meets_727_203a, "727.203(a)(5)",
         "decides whether the affidavits of persons who knew the miner may be weighed: only for "
         "a deceased miner",
         ""},
    Link{n::any_medical_evidence, n::meets_727_203a, kAny,
         "would, if there is none, let the affidavits of persons who knew the miner be weighed",
         "727.203(a)(5)"},
    // The judge resolves a conflict of the exhibits of one kind.
    Link{n::x_ray_evidence_judge, n::positive_x_ray_evidence, kAny,
         "decides whether a chest X-ray establishes pneumoconiosis", ""},
    Link{n::ventilatory_evidence_judge, n::positive_ventilatory_evidence, kAny,
         "decides whether ventilatory studies establish a chronic respiratory or pulmonary "
         "disease",
         ""},
    Link{n::blood_gas_evidence_judge, n::positive_blood_gas_evidence, kAny,
         "decides whether blood gas studies show an impairment in the transfer of oxygen", ""},
    // Rebuttal.
    Link{n::rebuttal_alive, n::rebutted, kAny, "would rebut the interim presumption", ""},
    Link{n::rebuttal_dead, n::rebutted, kAny, "would rebut the interim presumption", ""},
    // Part 410.
    // The judge's finding is the entitlement under Part 410 itself.
    Link{n::eligible_410_judge, n::eligible_410, kAny, "", ""},
    Link{n::eligible_410_subpart_d, n::eligible_410, kAny, "", ""},
    // The dependents complete an award already reached.
    Link{n::no_of_dependents, n::rebutted, kNone,
         "fixes the dependents who augment the benefits: the interim presumption stands "
         "unrebutted, so benefits are awarded",
         "727.203(b)", true},
    Link{n::no_of_dependents, n::eligible_410, kAny,
         "fixes the dependents who augment the benefits awarded under Part 410", "", true},
    Link{n::no_of_dependents, n::eligible, k204,
         "fixes the dependents who augment the benefits awarded to the survivors by the "
         "25-year route",
         "", true},
};

}  // namespace

// Hands over the whole table of clauses for rule_base() to keep. The function of the same name in
// namespace kovi takes a finding and looks up its words through the rule base; an unqualified call
// inside part727 finds this one, which takes no argument.
std::span<const FindingWordsRecord> finding_words() {
  return kWords;
}

// The span views an array that lives as long as the program, so the rule base can hold it without
// owning a copy. Its length comes from the array, which deduces its size from the entries: adding
// a link needs no count to be changed.
std::span<const GoalLinkRecord> goal_links() {
  return kLinks;
}

}  // namespace kovi::part727
