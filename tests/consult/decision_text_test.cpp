/*
 * Checks how paragraphs for the decision become logtext records. Without a prompt the pieces are
 * joined, filled into rows and stored unseen; with one, and for the catalogue's suggestions, an
 * editor opens in window 5 and the text it gives back is stored at the front, followed by a notice
 * on the transcript. The editor reads keys while the call runs, so a test queues them first; when
 * they run out in the middle of an edit, the run time throws RunAborted.
 */
#include "consult/decision_text.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::WindowCall;

// The text window in which a paragraph is edited.
WindowCall text_window(std::string title) {
  // In order: window 5, screen attribute 27, frame attribute 7, the title, row 0, column 0, 13
  // rows high and 80 columns wide. The comparison covers every field.
  return {5, 27, 7, std::move(title), 0, 0, 13, 80};
}

// Written once for each edit that ends, but not after an abort. Tests compare it with the whole
// transcript, so any other output fails them.
constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";

// The catalogue paragraph for ("not_disabled_due_to_cmp", "yes"), filled.
constexpr std::string_view kNotDisabledYes =
    "\tThe respondent established that the miner at the time of death was \n"
    "neither partially nor totally disabled due to pneumoconiosis, and, therefore, \n"
    "the Claimant is not entitled to benefits under the so-called 25-year \n"
    "presumption at Sec. 727.204 of the regulations.";

TEST(AddDecisionText, NoPromptStoresUnseenAndExtendsTheNewestParagraph) {
  Consultation c;
  ASSERT_TRUE(add_decision_text(
      c.ctx, "no_727_203a",
      {"\tAlthough the Miner had at least 10 years of coal mine",
       "employment, none of the medical standards of Sec. 727.203(a) have been",
       "met and, therefore, this claim must be considered under Part 410 of the", "regulations."},
      kNoPrompt));
  // Pieces are joined by one blank and filled anew, so rows do not break where the pieces did. A
  // broken row keeps a blank before its line break.
  const std::string first =
      "\tAlthough the Miner had at least 10 years of coal mine employment, \n"
      "none of the medical standards of Sec. 727.203(a) have been met and, \n"
      "therefore, this claim must be considered under Part 410 of the regulations.";
  EXPECT_EQ(c.facts.first_logtext("no_727_203a"), first);

  // The second paragraph follows the first directly and the two are filled
  // together; the record of the first alone stays behind the new one.
  ASSERT_TRUE(add_decision_text(c.ctx, "no_727_203a", {" More", "text."}, kNoPrompt));
  const auto& records = c.facts.records(Kind::logtext);
  ASSERT_EQ(records.size(), 2u);
  // The last row of the first paragraph has 75 characters and " More" would make it 80, so the row
  // breaks there and the blank stays at its end.
  EXPECT_EQ(records[0].at(1), first + " \nMore text.");
  EXPECT_EQ(records[1].at(1), first);

  // Nothing was shown.
  EXPECT_TRUE(c.rt.windows.empty());
  EXPECT_EQ(c.rt.transcript(), "");
}

TEST(AddDecisionText, NoPromptOfAnEmptyListStoresTheEmptyText) {
  Consultation c;
  ASSERT_TRUE(add_decision_text(c.ctx, "cme3", {}, kNoPrompt));
  // An empty list still makes a record: the lookup finds an empty text, which is not the same as
  // finding none.
  EXPECT_EQ(c.facts.first_logtext("cme3"), "");
}

TEST(AddDecisionText, PromptOpensTheEditorWithTheCursorAtTheEnd) {
  Consultation c;
  // The "!" is typed into the text, then F10 ends the edit and accepts it.
  c.keys({"!", keys::f10});
  ASSERT_TRUE(add_decision_text(c.ctx, "cme2", {"\tThe years", "were changed."}, kPrompt));
  EXPECT_EQ(c.rt.windows,
            std::vector<WindowCall>{text_window("Text to be inserted in the Decision")});
  // The character typed first lands after the last one of the paragraph.
  EXPECT_EQ(c.facts.first_logtext("cme2"), "\tThe years were changed.!");
  EXPECT_EQ(c.rt.transcript(), kIncluded);
  // Closing the editor makes window 0 current again; after an abort window 5 stays current.
  EXPECT_EQ(c.rt.current_window(), 0);
  EXPECT_FALSE(c.rt.keys_left());
}

TEST(AddDecisionText, OtherModesFailAndStoreNothing) {
  Consultation c;
  // The mode is matched exactly: "Prompt" is neither kPrompt nor kNoPrompt, so the call returns
  // false without a window or a record.
  EXPECT_FALSE(add_decision_text(c.ctx, "cme1", {"text"}, "Prompt"));
  EXPECT_FALSE(add_decision_text(c.ctx, "cme1", {"text"}, ""));
  EXPECT_TRUE(c.facts.empty());
  EXPECT_TRUE(c.rt.windows.empty());
}

TEST(OfferSuggestedText, OpensTheCatalogueParagraphInTheTextWindow) {
  Consultation c;
  // F10 alone accepts the paragraph as offered, so the stored text is the catalogue's own.
  c.keys({keys::f10});
  offer_suggested_text(c.ctx, {"not_disabled_due_to_cmp"}, "yes");
  EXPECT_EQ(c.rt.windows, std::vector<WindowCall>{text_window("Provide text for disability")});
  EXPECT_EQ(c.facts.first_logtext("not_disabled_due_to_cmp"), kNotDisabledYes);
  EXPECT_EQ(c.rt.transcript(), kIncluded);
}

TEST(OfferSuggestedText, WithoutCatalogueEntryNothingHappens) {
  Consultation c;
  // No keys are queued, so an editor opened here would end in RunAborted. Finding and answer
  // select the entry together: not_disabled_due_to_cmp has a paragraph for "yes", but with "x" and
  // "maybe" there is none.
  offer_suggested_text(c.ctx, {"cme1"}, "new");
  offer_suggested_text(c.ctx, {"miner_dead"}, "inferred");
  offer_suggested_text(c.ctx, {"not_disabled_due_to_cmp", "x"}, "maybe");
  EXPECT_TRUE(c.rt.windows.empty());
  EXPECT_EQ(c.rt.transcript(), "");
  EXPECT_TRUE(c.facts.empty());
}

TEST(OfferSuggestedText, AnAbandonedEditIsStoredAsTheEditorGivesItBack) {
  Consultation c;
  // Typed, then abandoned and confirmed: the paragraph as it was offered.
  c.keys({"typed", keys::esc, "Y"});
  offer_suggested_text(c.ctx, {"not_disabled_due_to_cmp"}, "yes");
  // Abandoning drops the typed letters but not the paragraph: the record and the notice are the
  // same as after F10.
  EXPECT_EQ(c.facts.first_logtext("not_disabled_due_to_cmp"), kNotDisabledYes);
  EXPECT_EQ(c.rt.transcript(), kIncluded);
}

TEST(OfferRebuttalTexts, OneEditorPerStatementInTheOrderGiven) {
  Consultation c;
  // Both editors read from this one queue, and each F10 hands the rest to the next.
  c.keys({"1", keys::f10, "2", keys::f10});
  offer_rebuttal_texts(c.ctx, {"Claimant does not have CWP",
                               "Claimant is doing usual CME, or comparable gainful work"});
  EXPECT_EQ(c.rt.titles(5),
            (std::vector<std::string>{"Provide text for rebuttal", "Provide text for rebuttal"}));
  // Each record goes to the front, so the names come back in reverse order. The assertion also
  // ensures that both texts exist before they are dereferenced below.
  ASSERT_EQ(testing::logtext_names(c.facts),
            (std::vector<std::string>{"Claimant is doing usual CME, or comparable gainful work",
                                      "Claimant does not have CWP"}));
  // The first key went to the first statement's paragraph.
  const std::string first = *c.facts.first_logtext("Claimant does not have CWP");
  const std::string second =
      *c.facts.first_logtext("Claimant is doing usual CME, or comparable gainful work");
  // The cursor starts at the end of the paragraph, so the typed digit is its last character
  // whatever the catalogue says.
  EXPECT_EQ(first.back(), '1');
  EXPECT_EQ(second.back(), '2');
  EXPECT_EQ(c.rt.transcript(), std::string(kIncluded) + std::string(kIncluded));
}

TEST(OfferRebuttalTexts, NoStatementsNoEditor) {
  Consultation c;
  offer_rebuttal_texts(c.ctx, {});
  EXPECT_TRUE(c.rt.windows.empty());
}

// A hang-up while a paragraph is being edited: what was typed is kept in the
// fact base (which the program entry saves) and the abort goes on.
TEST(EditParagraph, AbortKeepsTheTypedTextAsTheParagraph) {
  Consultation c;
  // No F10 follows, so the editor asks for a key when none is left.
  c.keys({" typed"});
  std::optional<RunAborted> aborted;
  try {
    add_decision_text(c.ctx, "cme2", {"\tThe years."}, kPrompt);
  } catch (RunAborted& e) {
    // Copied out so that the checks run after the handler; if nothing is thrown, the optional
    // stays empty and the assertion fails.
    aborted = e;
  }
  ASSERT_TRUE(aborted.has_value());
  EXPECT_EQ(aborted->reason, RunAborted::Reason::input_ended);
  // The text is already a record by now, and the exception no longer carries it.
  EXPECT_FALSE(aborted->edited_text.has_value());
  EXPECT_EQ(c.facts.first_logtext("cme2"), "\tThe years. typed");
  EXPECT_EQ(c.rt.transcript(), "");

  // The editor was open in the text window with its captions.
  EXPECT_EQ(c.rt.current_window(), 5);
  EXPECT_NE(c.rt.row_text(0).find("Text to be inserted in the Decision"), std::string::npos);
  EXPECT_NE(c.rt.row_text(1).find("Suggested text for Decision"), std::string::npos);
  EXPECT_NE(c.rt.row_text(1).find("cme2"), std::string::npos);
  bool message_shown = false;
  // The window covers rows 0 to 12. Its title is on row 0, so the message is looked for on rows 1
  // to 11, without fixing which one.
  for (int row = 1; row < 12; ++row) {
    if (c.rt.row_text(row).find("Please enter text to include in the decision") !=
        std::string::npos) {
      message_shown = true;
    }
  }
  EXPECT_TRUE(message_shown);
}

}  // namespace
}  // namespace kovi
