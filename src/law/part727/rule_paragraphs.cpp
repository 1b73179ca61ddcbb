/*
 * Builds paragraphs of the decision that are added as a conclusion is reached. Each function
 * returns its text in pieces, with the values of the case as pieces of their own, trimmed so that
 * blanks padding a value do not show in the sentence. Nothing is checked here: the caller must
 * already have established what the text asserts.
 */
#include "law/rule_paragraphs.h"

#include <string>

#include "base/trim.h"

namespace kovi::paragraphs {

Strings no_standard_met() {
  return {"\tAlthough the Miner had at least 10 years of coal mine",
          "employment, none of the medical standards of Sec. 727.203(a) have been",
          "met and, therefore, this claim must be considered under Part 410 of the",
          "regulations."};
}

Strings ten_years_met() {
  return {"\tThe Miner has at least 10 years of coal mine employment and, thus,",
          "has met the years-of-work requirement which is a prerequisite for",
          "entitlement to the interim presumption at Sec. 727.203 of the regulations."};
}

Strings ten_years_not_met(std::string_view miner) {
  return {"\tSince the",
          trim_blanks(miner),
          "had less than 10 years",
          "of coal mine employment, he has not met the years-of-work requirement, which",
          "is an initial prerequisite for entitlement to benefits under the interim",
          "presumption at Sec. 727.203 of the regulations."};
}

Strings years_uncontested(std::string_view claimed, std::string_view miner) {
  return {"\tThe Claimant claimed",
          trim_blanks(claimed),
          "years of coal mine employment, which",
          "was not contested in this case.  Therefore, it is found that",
          trim_blanks(miner),
          "had",
          trim_blanks(claimed),
          "years of coal mine employment."};
}

// The miner comes first and the years second, the reverse of years_uncontested. Both are string
// views, so swapped arguments would compile and put the name where the figure belongs.
Strings years_found(std::string_view miner, std::string_view found) {
  return {"\tThe evidence in this case supports the finding that",
          trim_blanks(miner),
          "had",
          trim_blanks(found),
          "years of coal mine employment.  However, the subject requires",
          "discussion."};
}

// Opens with two blanks and "However" instead of a tab, so it reads on within a paragraph.
// rebutted_in_survivors_claim files it under the text of the first rebuttal statement, once no
// selected statement with a valid number cites anything but (b)(2).
Strings b2_alone_in_survivors_claim() {
  return {"  However, in a survivor's claim the interim presumption presumes both that",
          "the Miner was totally disabled due to pneumoconiosis and that his death was",
          "due to pneumoconiosis, and a showing under Sec. 727.203(b)(2) alone does not",
          "rebut the second (Jennings, 9 BLR 1-94).  Therefore, the interim presumption",
          "is not rebutted."};
}

Strings x_ray_board_and_b() {
  return {"\tX-ray evidence by Board Certified Radiologists and Certified B readers",
          "exists.  All other evidence is ignored."};
}

Strings x_ray_board_or_b() {
  return {"\tThere is no X-ray evidence by physicians qualified as both Board",
          "Certified Radiologist and Certified B Reader.  However, there is evidence",
          "by physicians qualified as either Board Certified Radiologist or Certified",
          "B Reader.  Thus, all other evidence is ignored."};
}

// Asserts that no reading by a Board Certified Radiologist exists, with or without the B reader
// qualification, so it fits only when both of those groups have been found empty.
Strings x_ray_b_reader() {
  return {"\tThere is no X-ray evidence by physicians qualified as Board Certified",
          "Radiologist or both Board Certified Radiologist and Certified B Reader.",
          "However, there is evidence by physicians qualified as Certified B Reader.  Thus, all "
          "other",
          "evidence is ignored."};
}

}  // namespace kovi::paragraphs
