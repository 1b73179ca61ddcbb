#include "document/compose.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/date_words.h"
#include "base/reflow.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "facts/case_record.h"
#include "law/benefits_month.h"
#include "law/findings.h"
#include "law/rule_base.h"
#include "law/thresholds.h"

namespace kovi {

namespace {

constexpr std::string_view kBlankField = "                              ";  // 30 blanks
constexpr std::string_view kDefaultJudge = "ANSEL V. MORROWAY";
// The caption's left column left empty up to the bar, and a row of the
// caption empty on both sides.
constexpr std::string_view kEmptyLeft = "\t\t\t\t\t";
constexpr std::string_view kEmptyRow = "\t\t\t\t\t|\n";

// A claim governed by Part 718 is not decided by the program: the title, the
// findings and the order are the judge's to write, and the draft marks each
// place between brackets, its subject in capitals, as plain text that every
// editor and word processor shows as it stands.
constexpr std::string_view kPart718Title = "[AWARDING OR DENYING BENEFITS]\n\n\n";
constexpr std::string_view kPart718Findings =
    "[FINDINGS UNDER PART 718: to be written by the judge]\n\n";
constexpr std::string_view kPart718Order =
    "[ORDER UNDER PART 718: to be written by the judge]\n\n\n\n";

// The numbers the order writes in words (a count of dependents), by value.
constexpr std::string_view kNumberWords[] = {"zero", "one",   "two",   "three", "four", "five",
                                             "six",  "seven", "eight", "nine",  "ten"};

// The words of a number from zero to ten written in figures ("2", "02");
// nullopt for any other text, which the order writes as it stands.
std::optional<std::string_view> number_words(std::string_view digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  std::size_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  if (value >= std::size(kNumberWords)) return std::nullopt;
  return kNumberWords[value];
}

// One composition: the fact base it reads, the output it writes to, and the
// name of the first required value found missing.
class Composer {
 public:
  Composer(const FactBase& facts, const Date& today, const std::set<std::string>& left_out)
      : facts_(facts), today_(today), left_out_(left_out) {}

  Composition compose() {
    Composition composition;
    composition.complete = compose_all();
    composition.text = std::move(out_);
    composition.missing = std::move(missing_);
    return composition;
  }

 private:
  bool compose_all() {
    letterhead();
    if (!caption()) return false;
    // The heading stands on the caption's last line.
    if (governed_by_part_718(facts_)) return part_718_claim();
    const bool eligible = facts_.fact({"eligible"});
    write(eligible ? "AWARDING BENEFITS\n\n\n" : "DENIAL OF BENEFITS\n\n\n");
    if (!introduction(eligible ? Outcome::awarded : Outcome::denied)) return false;
    if (!hearing()) return false;
    if (!filing()) return false;
    // The 25-year route states its presumption first; its findings (the
    // years, the judge's paragraph on rebuttal) follow as on any route.
    if (facts_.fact({"interim_presumption", "sec204"})) sec204_paragraph();
    findings();
    part_410_finding();
    write("\t\t\t\tORDER\n\n");
    if (!order(eligible)) return false;
    return signature_and_notice();
  }

  // A claim filed on or after April 1, 1980: no Part 727 finding and no
  // outcome. The draft says that Part 718 governs the claim and leaves a
  // marked place for the title, the findings and the order; the caption,
  // the counsel, the hearing, the signature and the notice are as in any
  // decision.
  bool part_718_claim() {
    write(kPart718Title);
    if (!introduction(Outcome::undecided)) return false;
    if (!hearing()) return false;
    if (!filing_under_part_718()) return false;
    write(kPart718Findings);
    write("\t\t\t\tORDER\n\n");
    write(kPart718Order);
    return signature_and_notice();
  }

  void write(std::string_view text) { out_.append(text); }

  // A required value of the case record; when there is none, names the
  // field as the one missing.
  std::optional<std::string> required(std::string_view field) {
    std::optional<std::string> value = case_value(facts_, field);
    if (!value) fail(field);
    return value;
  }
  // A required date of the case record in words.
  std::optional<std::string> required_date_words(std::string_view field) {
    std::optional<std::string> value = required(field);
    if (!value) return std::nullopt;
    std::optional<std::string> words = date_words(*value);
    if (!words) fail(field);
    return words;
  }
  void fail(std::string_view field) { missing_ = std::string(field); }

  bool has_fact(const Finding& finding) const { return facts_.fact(finding); }
  bool blank_fact(std::string_view field) const {
    return facts_.fact({std::string(field), std::string(kBlankField)});
  }
  // No employer is a party: the employer field is blank, or the case record
  // has no employer at all. Then the Director is the respondent and an award
  // is paid by the Trust Fund.
  bool no_employer() const {
    return blank_fact("employer") || !case_value(facts_, "employer").has_value();
  }
  // The employer's name when one is a party (a value other than the blank
  // field).
  std::optional<std::string> named_employer() const {
    std::optional<std::string> employer = case_value(facts_, "employer");
    if (employer && !is_blank_field(*employer)) return employer;
    return std::nullopt;
  }

  // The judge who signs, as the caption names them: the judge value without
  // its trailing blanks; the default judge when the field is blank (or the
  // case record has none: composing then stops at the signature).
  std::string judge_named() const {
    const std::optional<std::string> judge = case_value(facts_, "judge");
    if (!judge || blank_fact("judge")) return std::string(kDefaultJudge);
    std::string name = trim_trailing_blanks(*judge);
    if (name.find_first_not_of(' ') == std::string::npos) return std::string(kDefaultJudge);
    return name;
  }

  // The reference initials: the first letter of each word of the name.
  static std::string initials(std::string_view name) {
    std::string out;
    bool word_start = true;
    for (std::size_t i = 0; i < name.size(); i += utf8::char_length(name, i)) {
      if (name[i] == ' ') {
        word_start = true;
        continue;
      }
      if (word_start) out.append(name.substr(i, utf8::char_length(name, i)));
      word_start = false;
    }
    return out;
  }

  // A paragraph of the composer's own parts, joined with one blank between
  // neighbours; a part left empty (a phrase that does not apply) takes no
  // place, so no doubled blank stands where it would have been.
  void paragraph(const Strings& parts) {
    Strings present;
    for (const std::string& part : parts) {
      if (!part.empty()) present.push_back(part);
    }
    write(paragraph_text(present));
  }

  void letterhead() {
    write("\n\n\nVarnholm               Quillbury\n");
    write("                                       Corbel Row,N.W.\n");
    write("                                       Pellmarsh 47110\n\n\n");
  }

  // The caption: two columns that meet at a bar in column 40 (tab stops
  // every 8 columns) between rows of full stops, the date of issue and the
  // case numbers on the right, the parties on the left; then the counsel,
  // the judge and the start of the title.
  bool caption() {
    write(".........................................\n");
    if (!issue_and_numbers()) return false;
    if (!parties()) return false;
    write("........................................|\n\n");
    if (!counsel()) return false;
    write("Before:  ");
    write(judge_named());
    write("\n\t\tAdministrative Law Judge\n");
    write("\n\n\t\tDECISION AND ORDER -- ");
    return true;
  }

  // The right column's first rows: the date of issue, the case numbers as
  // stored ("In the matter of" begins the left column).
  bool issue_and_numbers() {
    const std::optional<std::string> issued = date_words(today_);
    if (!issued) {
      fail(kSystemDate);
      return false;
    }
    write(std::string(kEmptyLeft) + "| DATE ISSUED: " + *issued + "\n");
    write("In the matter of\t\t\t");
    const std::optional<std::string> case_number = required("case_number");
    if (!case_number) return false;
    write("| Case No: " + *case_number + "\n");
    const std::optional<std::string> owcp_number = required("owcp_number");
    if (!owcp_number) return false;
    write(std::string(kEmptyLeft) + "| OWCP No: " + *owcp_number + "\n");
    return true;
  }

  // The left column: the claimant, the employer when one is a party, the
  // Director as respondent or as party in interest.
  bool parties() {
    const std::optional<std::string> claimant = required("claimant");
    if (!claimant) return false;
    party_name(*claimant);
    write("\t\tClaimant,\t\t|\n");
    write("\tv.\t\t\t\t|\n");
    write(kEmptyRow);
    if (const std::optional<std::string> employer = named_employer()) {
      party_name(*employer);
      write("\t\tEmployer,\t\t|\n");
      write(kEmptyRow);
      write("\tand\t\t\t\t|\n");
      write(kEmptyRow);
    }
    write("DIRECTOR, OFFICE OF WORKERS'\t\t|\n");
    write("COMPENSATION PROGRAMS,\t\t\t|\n");
    write(no_employer() ? "\t\tRespondent\t\t|\n" : "\t\tParty-In-Interest\t|\n");
    write(kEmptyRow);
    return true;
  }

  // A party's name as stored: its 30 columns and ten blanks bring the bar to
  // column 40.
  void party_name(std::string_view name) {
    write(name);
    write("          |\n");
  }

  // The counsel of each party under the name of the party they act for.
  bool counsel() {
    const std::optional<std::string> claimant_counsel = required("claimant_counsel");
    if (!claimant_counsel) return false;
    write("Counsel:\n\n");
    write(trim_trailing_blanks(*claimant_counsel));
    write("\n\t\tFor the Claimant\n\n");
    if (named_employer()) {
      if (const std::optional<std::string> employer_counsel =
              case_value(facts_, "employer_counsel")) {
        write(trim_trailing_blanks(*employer_counsel));
        write("\n\t\tFor the Employer\n\n");
      }
    }
    const std::optional<std::string> director_counsel = required("director_counsel");
    if (!director_counsel) return false;
    write(*director_counsel);
    write("\n\t\tFor the ");
    write(no_employer() ? "Respondent\n\n" : "Party-In-Interest\n\n");
    return true;
  }

  // What the decision does with the claim: a claim governed by Part 718 is
  // left undecided for the judge.
  enum class Outcome { awarded, denied, undecided };

  bool introduction(Outcome outcome) {
    std::optional<std::string> claimant = required("claimant");
    if (!claimant) return false;
    const bool undecided = outcome == Outcome::undecided;
    paragraph({
        "\tThis Decision and Order",
        undecided ? "decides" : outcome == Outcome::awarded ? "approves" : "denies",
        "the claim of",
        trim_trailing_blanks(*claimant),
        "to benefits under the Black Lung Benefits Act, 30 U.S.C. 901 et seq.,",
        "hereinafter referred to as the Act, and the regulations promulgated",
        undecided ? "thereunder and found at Title 20, Code of Federal Regulations."
                  : "thereunder and found at Title 20, Code of Federal Regulations on the",
        undecided ? "" : ground(outcome == Outcome::awarded),
        " Pneumoconiosis is defined in the Act as a chronic dust disease of the",
        "lung and its sequelae, including pulmonary and respiratory impairments,",
        "arising out of coal mine employment, and commonly is known as black lung.",
        "\n\n",
    });
    return true;
  }

  // The ground of an award or a denial: the evidence is (in)sufficient to
  // find the living miner, or the deceased Miner, totally disabled by
  // pneumoconiosis.
  std::string ground(bool eligible) const {
    const bool dead = has_fact({"miner_dead"});
    std::string miner_named;
    if (dead) {
      if (std::optional<std::string> miner = case_value(facts_, "miner")) {
        miner_named = " " + trim_trailing_blanks(*miner) + " hereafter referred to as the Miner,";
      }
    }
    return std::string("ground that the evidence in this record is ") +
           (eligible ? "sufficient" : "insufficient") + " to support a finding that " +
           (dead ? "the Miner" + miner_named +
                       " was totally disabled due to pneumoconiosis at the time of his death or "
                       "that his death was due to pneumoconiosis."
                 : "he is totally disabled due to pneumoconiosis.");
  }

  bool hearing() {
    std::optional<std::string> place = required("place_of_hearing");
    if (!place) return false;
    std::optional<std::string> date = required_date_words("date_of_hearing");
    if (!date) return false;
    paragraph({
        "\tA hearing in this matter was held at",
        trim_trailing_blanks(*place),
        "on",
        *date,
        "at which the Claimant was present and",
        blank_fact("claimant_counsel") ? "unrepresented.  All other" : "all",
        "parties were represented by counsel.",
        "\n\n",
    });
    return true;
  }

  bool filing() {
    std::optional<std::string> date = required_date_words("date_claim_filed");
    if (!date) return false;
    paragraph({
        "\tThe claim in this matter was filed on",
        *date,
        "and, thus, is",
        "subject to Parts 410 and 727 of the regulations.\n\n",
    });
    return true;
  }

  // The filing of a claim on or after April 1, 1980: Part 718 governs it,
  // not the interim presumption of Part 727.
  bool filing_under_part_718() {
    std::optional<std::string> date = required_date_words("date_claim_filed");
    if (!date) return false;
    namespace t = thresholds;
    paragraph({
        "\tThe claim in this matter was filed on",
        *date,
        "and, thus, is governed by Part 718 of the regulations (20 CFR Part 718),",
        std::string(text_of("which applies to the claims filed on or after ", t::kPart718From.date,
                            " (Sec. ", t::kPart718From.citation, "),")
                        .view()),
        "and not by Part 727, whose interim presumption covers only the claims",
        std::string(text_of("filed before that date (Sec. ", t::kClaimsFiledBefore.citation, ").")
                        .view()),
        "\n\n",
    });
    return true;
  }

  void sec204_paragraph() {
    namespace t = thresholds;
    paragraph({
        std::string(
            text_of("\tThe Miner died on or before ", t::kDeath727_204.date, " and had").view()),
        std::string(text_of("at least ", t::kYears727_204.years,
                            " years of coal mine employment prior to ", t::kEmployment727_204.date,
                            ", and,")
                        .view()),
        "thus, his eligible survivors are entitled to benefits under the Act unless",
        "the evidence in this case is sufficient to establish that at the time of his",
        "death the Miner",
        "was not partially or totally disabled due to pneumoconiosis.\n\n",
    });
  }

  // The recorded paragraphs, newest of each name, already filled.
  void findings() {
    for (std::string_view key : claim_rule_base(facts_).findings_order) {
      if (left_out_.count(std::string(key)) != 0) continue;
      std::optional<std::string> text = facts_.first_logtext(key);
      if (!text) continue;
      write(*text);
      write("\n\n");
    }
  }

  // The judge's yes or no to a finding: nullopt when it was not made (never
  // asked, or left with Esc), or when its paragraph is left out (a road the
  // consultation no longer takes).
  std::optional<bool> judge_found(std::string_view finding, std::string_view paragraph) const {
    if (left_out_.count(std::string(paragraph)) != 0) return std::nullopt;
    if (has_fact({std::string(finding)})) return true;
    if (has_fact({std::string(finding), "no"})) return false;
    return std::nullopt;
  }

  // The finding under Part 410 that ends the findings once the claim was
  // considered under Part 410 after it failed under Part 727, as the road
  // taken made it: a claimant without the 10 years is considered under Sec.
  // 410.490 (Sebben) and, found not entitled there, under Part 410, subpart
  // D; one with the 10 years only under subpart D (Pauley). Each finding
  // the judge made is stated; nothing when none was made.
  void part_410_finding() {
    if (has_fact({std::string(names::eligible)}) && !has_fact({std::string(names::eligible_410)})) {
      return;  // awarded under Part 727
    }
    Strings parts;
    std::optional<bool> under_410_490;
    if (facts_.known_false({std::string(names::cme_10_or_more)})) {
      under_410_490 = judge_found(names::eligible_410_judge, names::part_410_490);
    }
    if (under_410_490) {
      parts.insert(parts.end(),
                   {"\tUpon consideration of the evidence under Sec. 410.490 of the regulations",
                    "(Sebben v. Pittston Co., 488 U.S. 105 (1988)), it is found that the",
                    *under_410_490 ? "Claimant is entitled" : "Claimant is not entitled",
                    "to benefits under Sec. 410.490."});
    }
    const std::optional<bool> under_subpart_d =
        under_410_490.value_or(false)
            ? std::nullopt
            : judge_found(names::eligible_410_subpart_d, names::eligible_410_subpart_d);
    if (under_subpart_d) {
      parts.insert(parts.end(),
                   {under_410_490 ? " Upon consideration of the evidence under Part 410, subpart"
                                  : "\tUpon consideration of the evidence under Part 410, subpart",
                    "D, of the regulations (Secs. 410.401 to 410.476), it is found that the",
                    *under_subpart_d ? "Claimant is entitled" : "Claimant is not entitled",
                    "to benefits under Part 410, subpart D."});
    }
    if (parts.empty()) return;
    parts.back() += "\n\n";
    paragraph(parts);
  }

  // "augmented by one dependent,", "augmented by two dependents,": the
  // number in words from one to ten, in figures above; no dependents (or no
  // number recorded) augment nothing, and the clause is left out.
  std::string dependents_part() const {
    const std::optional<std::string> value = case_value(facts_, "no_of_dependents");
    if (!value) return "";
    const std::string n = trim_blanks(*value);
    if (n.empty() || n.find_first_not_of('0') == std::string::npos) return "";
    const std::optional<std::string_view> words = number_words(n);
    const bool one = words ? *words == "one" : false;
    return "augmented by " + (words ? std::string(*words) : n) +
           (one ? " dependent," : " dependents,");
  }

  // The order's commencing month: "of December, 2026."; the month is that of
  // the day the draft is composed.
  std::string commencing_month() const {
    const auto [month, year] = paid_from();
    return "of " + month + ", " + year + ".\n\n\n\n";
  }

  // The month and year from which benefits are paid (law/benefits_month.h);
  // today's when no date the rule needs can be read.
  std::pair<std::string, std::string> paid_from() const {
    if (const std::optional<BenefitsMonth> paid = benefits_month(facts_)) {
      return {std::string(month_name(paid->month)), std::to_string(paid->year)};
    }
    return {std::string(month_name(today_.month)), std::to_string(today_.year)};
  }

  bool order(bool eligible) {
    const std::string medical = has_fact({"miner_dead"}) ? "" : "including medical benefits,";
    const std::optional<std::string> employer = named_employer();
    if (eligible && !employer) {
      paragraph({
          "\tThe Director, Office of Workers' Compensation Programs, is ordered",
          "to arrange for the payment from the Black Lung Disability Trust Fund to the",
          "Claimant of all benefits,",
          medical,
          "to which the",
          "Claimant is entitled under the Act,",
          dependents_part(),
          "commencing with the Month",
          commencing_month(),
      });
      return true;
    }
    if (eligible) {
      paragraph({
          "\tThe",
          trim_trailing_blanks(*employer),
          "is ordered to pay the Claimant all benefits,",
          medical,
          "to which the Claimant is entitled under the Act,",
          dependents_part(),
          "together with all interest required by the Act, commencing with the Month",
          commencing_month(),
      });
      return true;
    }
    std::optional<std::string> claimant = required("claimant");
    if (!claimant) return false;
    paragraph({
        "\tThe Claim of",
        trim_trailing_blanks(*claimant),
        "for benefits under the Act is denied.",
        "\n\n\n\n",
    });
    return true;
  }

  bool signature_and_notice() {
    std::optional<std::string> judge = required("judge");
    if (!judge) return false;
    write("\t\t\t\t\t\t______________________________\n");
    write("\t\t\t\t\t\t");
    write(blank_fact("judge") ? kDefaultJudge : std::string_view(*judge));
    write("\n");
    write("\t\t\t\t\t\tAdministrative Law Judge\n\n\n");
    write("Pellmarsh\n");
    write(initials(judge_named()));
    write(":\n\n\n");
    // The 30 days run from the date the decision is filed in the office of
    // the district director (Sec. 802.205(a)).
    write("NOTICE OF APPEAL RIGHTS:  Any party dissatisfied with this Decision and\n");
    write("Order may appeal it to the Benefits Review Board within 30 days from\n");
    write("the date on which this Decision and Order is filed in the office of the\n");
    write("district director (Sec. 802.205(a)), by filing a Notice of Appeal with\n");
    write("the Benefits Review Board, Corbel Row, N.W., Suite 757, Pellmarsh 47110.");
    write("\n\n");
    return true;
  }

  const FactBase& facts_;
  const Date today_;
  const std::set<std::string>& left_out_;
  std::string out_;
  std::string missing_;
};

}  // namespace

Composition compose_decision(const FactBase& facts, const Date& today,
                             const std::set<std::string>& left_out) {
  return Composer(facts, today, left_out).compose();
}

}  // namespace kovi
