/*
 * Checks the catalogue of suggested paragraphs, in which a record is found by an exact pair of key
 * and selector. Some tests walk all the records from all_suggestions() and hold them to rules of
 * uniqueness, wording and layout; others fetch records with lookup_suggestion() and compare their
 * content or expect a miss. The last two tie the catalogue to the question table: the key of a
 * "yes" or "no" record must name a question, and the key of a "rebutted" record must be one of a
 * rebuttal question's choices. The tests share no state and can run in any order.
 */
#include "law/suggestions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "base/lists.h"
#include "law/questions.h"
#include "law/rule_paragraphs.h"
#include "law/trace_lines.h"

namespace kovi {
namespace {

TEST(SuggestionCatalogue, HoldsFiftyFiveRecordsWithUniqueKeyAndSelector) {
  const auto suggestions = all_suggestions();
  // This has to stop the test on a wrong size, because front() and back() below may not be called
  // on an empty list. Adding or removing a record means changing this number too.
  ASSERT_EQ(suggestions.size(), 55u);
  EXPECT_EQ(suggestions.front().key, "not_disabled_due_to_cmp");
  EXPECT_EQ(suggestions.front().selector, "yes");
  EXPECT_EQ(suggestions.back().key, "Miner did not have CWP");
  // The key alone does not identify a record: "positive_x_ray_evidence" is filed under both
  // "all_that_count" and "none_that_count". The set holds views and not copies, so the records
  // must outlive it.
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const Suggestion& s : suggestions) {
    // insert() returns false in second when the pair is already in the set, so of two equal pairs
    // the later one is reported. The loop goes on after a failure and names each further
    // duplicate.
    EXPECT_TRUE(seen.insert({s.key, s.selector}).second) << s.key << " " << s.selector;
  }
}

// The words a judge had to correct by hand before signing: none of them is
// left in a paragraph, a window title, a question or a trace line.
TEST(SuggestionCatalogue, NoTextCarriesAMisspellingOfEarlierVersions) {
  // The entries are matched as plain substrings, with case and punctuation. "therefore the" finds
  // a missing comma, while "therefore, the" passes; ", and therefore" rejects the form without a
  // comma after "and". A new entry must therefore not occur inside a correct phrase.
  const std::vector<std::string_view> misspelled = {"intially",
                                                    "sucessful",
                                                    "suceeded",
                                                    "benifits",
                                                    "benfits",
                                                    "hearafter",
                                                    "eligibile",
                                                    "exits",
                                                    "it's",
                                                    "Since, ",
                                                    "Worker's",
                                                    "Bloodgas",
                                                    "30,1971",
                                                    "other_medical",
                                                    "therefore the",
                                                    "(a)(2) subject",
                                                    "25-year-presumption",
                                                    "entitlement for",
                                                    ", and therefore"};
  // Texts from four sources are gathered here first, so one loop can check them all. They are
  // owned strings because the joined paragraphs are temporaries that a view would outlive.
  std::vector<std::pair<std::string, std::string>> texts;  // where, text
  for (const Suggestion& s : all_suggestions()) {
    // The pieces are joined before the search so that a phrase broken across two pieces is still
    // found: one piece ending in "therefore" and the next starting with "the" show the fault only
    // as "therefore the".
    texts.emplace_back(std::string(s.key) + " " + std::string(s.selector),
                       join_with_blank(s.lines));
    texts.emplace_back(std::string(s.key) + " title", std::string(s.title));
  }
  for (const Question& q : all_questions())
    texts.emplace_back(std::string(q.name), std::string(q.text));
  // These paragraphs come from functions and not from the catalogue, so the walk above does not
  // reach them. Those with parameters get sample values such as "MINER" and "12". A new function
  // of this kind is checked only once it is added to this list.
  const std::vector<Strings> built = {
      paragraphs::no_standard_met(),          paragraphs::ten_years_met(),
      paragraphs::ten_years_not_met("MINER"), paragraphs::years_uncontested("12", "MINER"),
      paragraphs::years_found("MINER", "14"), paragraphs::x_ray_board_and_b(),
      paragraphs::x_ray_board_or_b(),         paragraphs::x_ray_b_reader()};
  for (const Strings& lines : built) texts.emplace_back("rule paragraph", join_with_blank(lines));
  // Trace lines are constants with no table to walk, so they too are listed by name.
  for (const std::string_view line :
       {trace::kLateClaim, trace::kXRayBoardAndB, trace::kXRayBoardOrB, trace::kXRayBReader,
        trace::kBloodGasNegative, trace::kVentilatoryNegative, trace::kNoStandardMet}) {
    texts.emplace_back("trace", std::string(line));
  }
  for (const auto& [where, text] : texts) {
    for (const std::string_view word : misspelled) {
      // npos means the word was not found. EXPECT lets the loops finish, so one run lists every
      // bad word in every text, with the record it came from.
      EXPECT_EQ(text.find(word), std::string::npos) << where << ": " << word << " in " << text;
    }
  }
}

TEST(SuggestionCatalogue, ParagraphsOpenWithTheirIndentOnly) {
  // The full set of selectors a record may carry. The comparison is exact, so "Inferred" would
  // fail, and a new selector has to be added here before a record can use it.
  const std::set<std::string_view> selectors = {
      "inferred", "not_inferred",    "yes",  "no",      "all",   "all_that_count",
      "none",     "none_that_count", "text", "rebutted", "sebben"};
  for (const Suggestion& s : all_suggestions()) {
    EXPECT_TRUE(selectors.count(s.selector)) << s.key << " " << s.selector;
    EXPECT_FALSE(s.title.empty()) << s.key;
    // Must end the test on an empty list, since the next line reads lines[0].
    ASSERT_FALSE(s.lines.empty()) << s.key;
    // substr(0, 1) is valid even on an empty piece: it gives "", which then fails the comparison
    // and does not throw.
    EXPECT_EQ(s.lines[0].substr(0, 1), "\t") << s.key;
    const std::string paragraph = join_with_blank(s.lines);
    // The search starts at position 1 to skip the indent just checked. Because the whole paragraph
    // is searched, a tab at the head of a later piece is found as well.
    EXPECT_EQ(paragraph.find('\t', 1), std::string::npos) << s.key;
    // The division into pieces carries no line breaks: a piece ends where the source does, and
    // joining puts a blank there.
    EXPECT_EQ(paragraph.find('\n'), std::string::npos) << s.key;
  }
}

TEST(SuggestionCatalogue, RecordsAreExact) {
  struct Case {
    std::string_view key;
    std::string_view selector;
    std::string_view title;
    Strings lines;
  };
  // A sample of the catalogue, written out in full. The title can change with the selector under
  // one key: for "positive_x_ray_evidence", "all_that_count" speaks of evidence "required to
  // invoke the presumption" and "none_that_count" of evidence "available".
  const Case cases[] = {
      {"not_disabled_due_to_cmp",
       "yes",
       "Provide text for disability",
       {"\tThe respondent established that the miner at the time of",
        "death was neither partially nor totally disabled due to pneumoconiosis, and,",
        "therefore, the Claimant is not entitled to benefits under the so-called",
        "25-year presumption at Sec. 727.204 of the regulations."}},
      {"positive_x_ray_evidence",
       "all_that_count",
       "Provide text for X-ray evidence required to invoke the presumption",
       {"\tAll of the X-ray reports that count are positive for",
        "pneumoconiosis, and, therefore, the interim presumption has been initially",
        "invoked pursuant to Sec. 727.203(a)(1), subject to possible rebuttal."}},
      {"positive_x_ray_evidence",
       "none_that_count",
       "Provide text for X-ray evidence available",
       {"\tNone of the X-ray reports that count are positive for", "pneumoconiosis."}},
      {"one_ventilatory",
       "not_inferred",
       "Provide text for ventilatory evidence available",
       {"\tThere are no ventilatory reports in the record which show a chronic",
        "respiratory or pulmonary disease, and, therefore, the interim presumption",
        "has not been invoked pursuant to Sec. 727.203(a)(2)."}},
      {"positive_ventilatory_evidence",
       "all",
       "Provide text for ventilatory evidence required to invoke the presumption",
       {"\tAll of the ventilatory reports in the record show a chronic respiratory or",
        "pulmonary disease, and, therefore, the interim presumption has been",
        "initially invoked pursuant to Sec. 727.203(a)(2), subject to possible", "rebuttal."}},
      {"positive_ventilatory_evidence",
       "all_that_count",
       "Provide text for ventilatory evidence required to invoke the presumption",
       {"\tAll of the ventilatory reports that count show a chronic respiratory or",
        "pulmonary disease, and, therefore, the interim presumption has been",
        "initially invoked pursuant to Sec. 727.203(a)(2), subject to possible", "rebuttal."}},
      {"positive_ventilatory_evidence",
       "none_that_count",
       "Provide text for ventilatory evidence available",
       {"\tNone of the ventilatory reports that count show a chronic respiratory or",
        "pulmonary disease."}},
      {"one_other_medical",
       "yes",
       "Provide text for other medical evidence",
       {"\tThere is at least one report of other medical evidence that shows a totally",
        "disabling respiratory or pulmonary impairment, and, therefore, the interim",
        "presumption has been initially invoked pursuant to Sec. 727.203(a)(4),",
        "subject to possible rebuttal."}},
      {"one_lay",
       "no",
       "Provide text for lack of lay evidence",
       {"\tIn this case the Miner is deceased, no medical evidence is available,",
        "and there is no affidavit of or testimony by the survivor or another person with",
        "knowledge of his physical condition, which affidavit or testimony",
        "demonstrates the presence of a totally disabling respiratory or pulmonary",
        "impairment, and, therefore, the interim presumption has not been invoked", "pursuant to",
        "Sec. 727.203(a)(5)."}},
      {"Claimant's disability did not arise in whole or in part out of CME",
       "rebutted",
       "Provide text for rebuttal",
       {"\tThe respondent has shown that Claimant's disability",
        "did not arise in whole or in part out of coal mine employment, and,", "therefore,",
        "has succeeded",
        "in rebutting the interim presumption pursuant to Sec. 727.203(b)(3) of the",
        "regulations.  A discussion of the evidence which supports that conclusion",
        "is necessary."}},
      {"Miner did not have CWP",
       "rebutted",
       "Provide text for rebuttal",
       {"\tThe respondent has shown that the Miner did not have",
        "pneumoconiosis, and, therefore, has succeeded",
        "in rebutting the interim presumption pursuant to Sec. 727.203(b)(4) of the",
        "regulations.  A discussion of the evidence which supports that conclusion",
        "is necessary."}},
  };
  for (const Case& c : cases) {
    const auto s = lookup_suggestion(c.key, c.selector);
    // A missing record ends the test here, since the lines below dereference the result; the cases
    // after it are then not checked.
    ASSERT_TRUE(s) << c.key << " " << c.selector;
    EXPECT_EQ(s->key, c.key);
    EXPECT_EQ(s->selector, c.selector);
    EXPECT_EQ(s->title, c.title);
    // The pieces are compared as stored, not joined. Moving a word from one piece to the next
    // fails here even though the paragraph would read the same.
    EXPECT_EQ(s->lines, c.lines);
  }
}

TEST(LookupSuggestion, JoinedPiecesFormOneParagraph) {
  const auto s = lookup_suggestion("one_ventilatory", "not_inferred");
  ASSERT_TRUE(s);
  // Each border between pieces becomes one blank: "chronic" and "respiratory" stand in different
  // pieces and come out as "chronic respiratory". The leading tab is kept.
  EXPECT_EQ(join_with_blank(s->lines),
            "\tThere are no ventilatory reports in the record which show a chronic respiratory "
            "or pulmonary disease, and, therefore, the interim presumption has not been "
            "invoked pursuant to Sec. 727.203(a)(2).");
}

TEST(LookupSuggestion, BothRebuttalQuestionsWithNoneGiveTheSameParagraph) {
  const auto alive = lookup_suggestion("rebuttal_alive", "none");
  const auto dead = lookup_suggestion("rebuttal_dead", "none");
  ASSERT_TRUE(alive);
  ASSERT_TRUE(dead);
  // Only the lines and the title are compared, because the two records are filed under different
  // keys. Whoever changes one paragraph must change the other.
  EXPECT_EQ(alive->lines, dead->lines);
  EXPECT_EQ(alive->title, dead->title);
}

TEST(LookupSuggestion, FailsWithoutAnExactMatch) {
  // Near misses, to show that the lookup neither folds case nor trims or merges blanks. The long
  // statement is a real key with "rebutted", yet it fails with a small first letter, a blank at
  // its end, two blanks inside, or the selector "yes". An empty pair finds nothing either.
  const std::pair<std::string_view, std::string_view> misses[] = {
      {"one_x_ray", "yes"},
      {"cme_10_or_more", "new"},
      {"cme_10_or_more", "not_10"},
      {"one_x_ray", "Inferred"},
      {"one_x_ray ", "inferred"},
      {"claimant's disability did not arise in whole or in part out of CME", "rebutted"},
      {"Claimant's disability did not arise in whole or in part out of CME ", "rebutted"},
      {"Claimant's  disability did not arise in whole or in part out of CME", "rebutted"},
      {"Claimant's disability did not arise in whole or in part out of CME", "yes"},
      {"", ""},
  };
  for (const auto& [key, selector] : misses) {
    // The brackets make a blank at the end of a key visible in the failure message.
    EXPECT_FALSE(lookup_suggestion(key, selector)) << "[" << key << "] [" << selector << "]";
  }
}

// The answer of a rebuttal question is the chosen statement itself, and its
// paragraph is filed under that statement: the two tables must agree letter
// for letter.
TEST(SuggestionCatalogue, RebuttalKeysAreTheStatementsOfTheRebuttalQuestions) {
  // A set, so a statement offered by both questions counts once. It holds copies, because q is
  // gone at the end of each pass.
  std::set<std::string> statements;
  for (std::string_view name : {"rebuttal_alive", "rebuttal_dead"}) {
    const auto q = lookup_question(name, QuestionKind::multiple);
    ASSERT_TRUE(q) << name;
    statements.insert(q->choices.begin(), q->choices.end());
    // "none" is no statement of its own, so its paragraph is filed under the name of the question,
    // with "none" as the selector.
    EXPECT_TRUE(lookup_suggestion(name, "none")) << name;
  }
  std::set<std::string> keys;
  for (const Suggestion& s : all_suggestions()) {
    if (s.selector == "rebutted") keys.insert(std::string(s.key));
  }
  // Equality checks both directions: a statement without a paragraph fails, and so does a
  // "rebutted" paragraph that no question offers.
  EXPECT_EQ(keys, statements);
}

// A paragraph chosen by the user's yes or no is filed under the name of the
// question that was asked.
TEST(SuggestionCatalogue, AnsweredParagraphsBelongToYesNoQuestions) {
  for (const Suggestion& s : all_suggestions()) {
    // Records with other selectors are skipped: their keys need not be questions, as "Miner did
    // not have CWP" shows.
    if (s.selector != "yes" && s.selector != "no") continue;
    const auto q = lookup_question(s.key, QuestionKind::single);
    ASSERT_TRUE(q) << s.key;
    // The order counts as well: "yes" must come before "no".
    EXPECT_EQ(q->choices, (Strings{"yes", "no"})) << s.key;
  }
}

}  // namespace
}  // namespace kovi
