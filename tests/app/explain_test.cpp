// The consultation explains itself on every route: a case of each route
// (Sec. 727.204 award and denial, Sec. 727.203(a) by each medical standard,
// rebuttal by each statement, Part 410, a late claim, fewer than 10 years)
// runs through the whole program with F2 and Esc before every key, and
// * the WHY window at each question cites the provisions of the chain from
//   the question up to the claim;
// * the reasons report names the outcome, the route and the provision of
//   each conclusion;
// * with or without the WHY windows, the run writes the same files and the
//   same transcript.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"
#include "ui/windows.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

using Lines = std::vector<std::string>;

// The case record of a living miner who claims 12 years, filed in 1979;
// fields may be replaced and exhibit records added.
std::string case_file(const std::map<std::string, std::string>& fields,
                      const std::vector<std::string>& exhibits) {
  // A vector of pairs and not a map, so that the facts are written in this order. Many values
  // carry trailing blanks, and a date or name that replaces one keeps the padding: the date of
  // death is eight blanks for a living miner, and "021077  " has eight characters too. Dates are
  // month, day and year, so "050579  " is May 5, 1979.
  const std::vector<std::pair<std::string, std::string>> base = {
      {"case_number", "79-BLA-0001    "},
      {"owcp_number", "111-22-3333"},
      {"claimant", "JOHN Q. MINER                 "},
      {"miner", "JOHN Q. MINER                 "},
      {"date_claim_filed", "050579  "},
      {"date_of_death", "        "},
      {"years_cme_claimed", "12"},
      {"employer", "                              "},
      {"claimant_counsel", "ANNA B. COUNSEL, ESQ.         "},
      {"director_counsel", "PAUL R. VENNER, ESQ."},
      {"place_of_hearing", "LOGAN, WEST VIRGINIA"},
      {"date_of_hearing", "070885  "},
      {"judge", "                              "},
  };
  std::string text;
  for (const auto& [field, value] : base) {
    // A value in fields wins over the one in base. A key that base does not have is never looked
    // up, so a misspelt field name leaves the record as it was, without an error.
    const auto replaced = fields.find(field);
    // Gives a line such as fact(["years_cme_claimed","9"]). The value goes in as it stands, with
    // no escaping, so it must hold no double quote.
    text += "fact([\"" + field + "\",\"" + (replaced != fields.end() ? replaced->second : value) +
            "\"])\n";
  }
  // An exhibit is the inside of the list, its quotes and commas already in it, which is why the
  // cases give them as raw strings. The records keep their order and come after the fields of the
  // case.
  for (const std::string& exhibit : exhibits) text += "fact([" + exhibit + "])\n";
  return text;
}

// Keeps the lines of each WHY window as it opens: the inside of the window,
// a line for each row that begins with two blanks and a character, the rows
// after it (four blanks) joined to it.
class WhyWindows : public MemoryRuntime {
 public:
  // The program waits for a character only after it has drawn the window, so the first read with
  // the WHY window on top is the moment to copy it. The copy is taken when the window was not on
  // top at the read before; further reads in the same window add nothing. Two openings count as
  // two only if another window reads a character between them, as the question underneath does
  // after Esc.
  int read_char() override {
    const bool open = current_window() == windows::kWhy.number;
    if (open && !seen_) {
      Lines lines;
      // The window is only as high as its chain needs, so the number of rows comes from the open
      // window and not from kWhy.height. The first inside row lies one below the top of the frame:
      // 2 + 1 = 3 on the screen.
      const Size size = window_size();
      const int top = windows::kWhy.row + 1;
      for (int r = 0; r < size.rows; ++r) {
        const std::string row = inner(top + r);
        // Four blanks are tested before two, since a row that begins with four also begins with
        // two and would otherwise start a line of its own. A row joined here needs a line before
        // it, so the first row of the window must be one that begins with two blanks and a
        // character.
        if (row.starts_with("    ")) {
          // The rows "  abc" and "    def" become the one line "abc def": the padding at the right
          // goes, and a single blank stands for the break, so that a phrase or a citation can be
          // found across it.
          lines.back() += " " + trimmed(row.substr(4));
        } else if (row.starts_with("  ")) {
          lines.push_back(trimmed(row.substr(2)));
        }
      }
      windows.push_back(lines);
    }
    // Set at every read, also when another window is on top: a read elsewhere is what makes the
    // next WHY window count as a new one.
    seen_ = open;
    // The character itself comes from the base class unchanged, so copying the window takes no key
    // away from the program.
    return MemoryRuntime::read_char();
  }

  // One entry for each opening, in the order in which the windows came. The member shares its name
  // with the namespace, yet windows::kWhy in read_char still means the namespace, because a name
  // in front of :: is looked up only among namespaces and types.
  std::vector<Lines> windows;

 private:
  // The 76 cells inside the frame of the WHY window (columns 2 to 77).
  std::string inner(int row) const {
    // The row comes as UTF-8, where one column of the screen may take several bytes, so both loops
    // below step by characters and not by bytes.
    const std::string text = row_text(row);
    // Column 0 is a blank of the screen under it or a frame (1 or 3 bytes);
    // column 1 is the WHY window's frame (3 bytes).
    std::size_t at = 0;
    for (int col = 0; col < 2; ++col) {
      // The first byte of a character tells its length: below 0x80 one byte, below 0xE0 two, below
      // 0xF0 three, otherwise four. A blank followed by a frame character leaves at = 4, and two
      // frame characters leave 6. The cast matters where char is signed: bytes from 0x80 up would
      // be negative there and would count as one byte.
      const auto b = static_cast<unsigned char>(text[at]);
      at += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    }
    std::string cells = text.substr(at);
    // Drop the right frame and what lies beyond it.
    std::size_t count = 0, pos = 0;
    // 76 is the window's width of 78 less the two columns of its frame. count goes by characters
    // and pos by bytes, so pos ends just behind the last character inside. A row that is shorter
    // ends the loop by its size, and then all of it is kept.
    while (pos < cells.size() && count < 76) {
      const auto b = static_cast<unsigned char>(cells[pos]);
      pos += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      ++count;
    }
    return cells.substr(0, pos);
  }
  // Takes blanks off the right end only. The indentation at the left tells a new line from a
  // continued one, so read_char looks at it first and cuts it itself.
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // Whether the WHY window was on top at the last read. It starts false, so that a WHY window open
  // at the very first read would be copied too.
  bool seen_ = false;
};

// The text with each run of blanks and line breaks made one blank, so that
// a sentence can be found however it was wrapped.
std::string flattened(const std::string& text) {
  // A blank is added only behind a character that is not one, so a run gives one blank and blanks
  // at the start give none, while a run at the end leaves one. The report and the text looked for
  // in it both pass through here, so that they are compared in the same form.
  std::string out;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

// The provisions a text cites, in order: "727.203(a)(1)", "410.490" ...
Lines citations(const std::string& text) {
  // Takes "Sec. " with exactly one blank, a number with dots, then groups in parentheses and at
  // most one range after a dash. "Sec. 727.203(a)(1)" gives 727.203(a)(1), and "Sec.
  // 410.401-410.476" gives the whole range as one provision. In "Sec. 727.203(b)(2) to
  // 727.203(b)(4)" only the first is taken, because the second has no "Sec." of its own. It is
  // static so that the pattern is compiled once and not at every call.
  static const std::regex kSec(R"(Sec\. ([0-9][0-9.]*(\([a-z0-9]+\))*(-[0-9.]+)?))");
  Lines out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kSec); it != std::sregex_iterator();
       ++it) {
    // Group 1 is the provision without "Sec. ". The pattern takes dots together with digits, so at
    // the end of a sentence it yields "410.490." and the loop has to cut the last dot before the
    // text can equal an expected provision.
    std::string c = (*it)[1];
    while (!c.empty() && c.back() == '.') c.pop_back();
    // Repeats are kept: several steps of a chain may cite the same provision, and the expected
    // lists name it once for each step.
    out.push_back(c);
  }
  return out;
}

// The provisions cited by a WHY window's chain (the lines after the first,
// which says what is asked).
Lines chain_citations(const Lines& why) {
  Lines out;
  // Begins at 1 because the first line may cite provisions as well, as the rebuttal question about
  // a dead miner does, and those are not steps of the chain. A window of one line, or of none,
  // gives an empty list.
  for (std::size_t i = 1; i < why.size(); ++i) {
    for (const std::string& c : citations(why[i])) out.push_back(c);
  }
  return out;
}

// A route as data: fields and exhibits make the case file, prompts are the keys, and the other
// members are what the run must show. why runs parallel to prompts but is one shorter, since the
// last prompt is the decision editor: x_ray has six prompts and five entries in why. A new case
// has to keep the two in step, or the test stops at the comparison of their sizes. part_718 stands
// last with a default, so that a case may leave it out.
struct RouteCase {
  std::string name;
  // Replacements for case_file. Empty means the living miner with 12 years, so a case names only
  // what sets it apart.
  std::map<std::string, std::string> fields;
  std::vector<std::string> exhibits;
  // The keys of each prompt, in order (a prompt may take several keys).
  Lines prompts;
  // Chooses the title of the decision and the outcome in the reasons that are expected. part_718
  // overrides it, as neither an award nor a denial is drafted then.
  bool awarded;
  // Texts of the reasons' route, in order.
  Lines route;
  // For each prompt: words of what the WHY window says is asked and the
  // provisions its chain cites.
  std::vector<std::pair<std::string, Lines>> why;
  // The provisions of the conclusions, in order ("" for none), and the
  // texts the report must hold.
  Lines conclusions;
  // These may stand anywhere in the report and in any order, unlike route and conclusions, where
  // the order is checked.
  Lines report;
  // Filed on or after April 1, 1980: Part 718 governs, nothing is decided.
  bool part_718 = false;
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of RouteCase. It makes a failing case appear by its name; without it GoogleTest would
// fall back to printing the bytes of the object.
void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

// What is kept of a run. The results are taken out of the runtime because that is a local of
// run_case and ends with it.
struct RouteRun {
  ProgramEnd end;
  std::map<std::string, std::string> files;
  std::string transcript;
  // One entry for each WHY window opened; empty when the run was made without F2.
  std::vector<Lines> why;
};

// Runs the whole program on one case and collects its results. The two ways of calling it differ
// in the F2 and Esc keys alone, so whatever differs between their files or transcripts is due to
// the windows that F2 opens.
RouteRun run_case(const RouteCase& c, bool ask_why) {
  WhyWindows rt;
  // Each run gets a runtime of its own, so that no file or key of one run reaches another. The
  // case file has to be in place before run_kovi starts.
  rt.memory_files().put("blcase.kvi", case_file(c.fields, c.exhibits));
  std::string keys;
  for (const std::string& prompt : c.prompts) {
    // F2 and Esc go in once for each prompt, even if it takes several keys: kDown + kEnter + kF10
    // becomes F2, Esc, Down, Enter, F10. At the last prompt F2 opens the reasons, whose window has
    // the number 88 and not 86, so WhyWindows does not copy it.
    if (ask_why) keys += std::string(kb::f2) + std::string(kb::esc);
    keys += prompt;
  }
  // The script is complete before the program starts and cannot react to it. One key too many or
  // too few for a question would send the keys after it to the wrong prompt.
  rt.push_keys(keys);
  RouteRun run;
  run.end = run_kovi(rt, false);
  // This is EXPECT and not ASSERT because GoogleTest's fatal assertions can be used only in
  // functions that return void. Keys left over mean that the program ended before it reached the
  // last prompt the case counts on.
  EXPECT_FALSE(rt.keys_left()) << "a key was never read";
  run.files = rt.memory_files().all();
  run.transcript = rt.transcript();
  run.why = rt.windows;
  return run;
}

// Strings of their own, so that the keys of one prompt can be joined with +. kEnter + kF10 is a
// single prompt of two keys, whereas kEnter, kF10 in a list are two prompts, each with its own F2
// in the asked run.
const std::string kF10(kb::f10);
const std::string kEnter(kb::enter);
const std::string kEsc(kb::esc);
const std::string kDown(kb::down);

// The dates of a miner who died before March 1, 1978 (his widow claims:
// the 25-year presumption is a survivor's), and of one who died after it
// (his own claim, pursued after his death).
const std::map<std::string, std::string> kDiedIn1977 = {
    {"date_of_death", "021077  "},
    {"years_cme_claimed", "27"},
    {"claimant", "MARY Q. MINER                 "}};
// Only the date of death is replaced, so the claimant still bears the miner's name and the 12
// years stay. The claim was filed on May 5, 1979 and the miner died on September 1, 1979. That is
// why Sec. 727.204 is expected not to hold in these cases although the miner is dead, and why the
// autopsy question comes up.
const std::map<std::string, std::string> kDiedIn1979 = {{"date_of_death", "090179  "}};

// The chains of the questions every route meets.
const std::pair<std::string, Lines> kYears{"The claimant claimed 12 years",
                                           {"727.203(a)", "727.203(a)"}};
// In this and the following pairs, the first part is a piece of the window's first line and the
// second is the full list of provisions in its chain. Three steps cite 727.203(b) here, so it
// stands three times; leaving one out would fail the comparison. The living miner's menu has four
// statements: Enter marks the first, (b)(1), and three Downs lead to (b)(4).
const std::pair<std::string, Lines> kRebuttal{"You are asked which of the statements",
                                              {"727.203(b)", "727.203(b)", "727.203(b)"}};
// For a dead miner the menu starts at (b)(2), so the same keys mean other statements: Enter alone
// marks (b)(2), and one Down before it gives (b)(3). The provision in the first part belongs to
// the window's first line, which chain_citations leaves out, so it is missing from the list on
// purpose.
const std::pair<std::string, Lines> kRebuttalDead{"(Sec. 727.203(b)(2) to 727.203(b)(4))",
                                                  {"727.203(b)", "727.203(b)", "727.203(b)"}};
// Put only in the cases built on kDiedIn1977, where the widow claims and 27 years are claimed. The
// quotation mark is opened and not closed because just the first words of the question are
// compared.
const std::pair<std::string, Lines> kYears25{"You are asked: \"Did the miner have 25 years",
                                             {"727.204", "727.204"}};
// The question is put in the negative, so "n" helps the claimant: sec204_award answers "n", and
// sec204_denial answers "y" and goes on to the other routes. In sec204_skipped it is left with
// Esc, which counts as not established and so leads to an award as well. No paragraph is offered
// after Esc, which makes that case one prompt shorter.
const std::pair<std::string, Lines> kNotDisabled{"You are asked: \"Was miner not disabled",
                                                 {"727.204", "727.204"}};
// Comes up for a dead miner once the standards before it have failed. After "n", as in the lay
// case, the question about lay evidence follows; after "y", as in sec204_denial, it is passed over
// and Part 410 is next. The chain differs from that of kStandard: it names 727.203(a)(5) twice and
// 727.203(a) not at all.
const std::pair<std::string, Lines> kAnyMedical{"You are asked: \"Is there any medical evidence",
                                                {"727.203(a)(5)", "727.203(a)(5)", "727.203(b)"}};
// The judge's findings under Part 410: under Sec. 410.490 for fewer than 10
// years (Sebben), under Part 410, subpart D after any denial under Part 727.
const std::pair<std::string, Lines> kSebbenParagraph{"which the decision files under part_410_490",
                                                     {"410.490"}};
// Used with kSebbenParagraph in nine_years, where the order is the reverse of the medical
// standards: the paragraph is offered first and the question follows. Hence the keys there are F10
// and then "n".
const std::pair<std::string, Lines> kEligible410{"You are asked: \"Is the claimant eligible",
                                                 {"410.490"}};
// The range is one provision to citations(), so the chain has a single entry. The question is
// expected in each case that is denied under Part 727, and its answer decides between the award of
// part_410_judge and the denial of the rebutted cases.
const std::pair<std::string, Lines> kSubpartD{
    "You are asked: \"Is the claimant entitled under Part", {"410.401-410.476"}};
// The paragraph is offered after either answer, so an F10 follows both "y" and "n" in the keys.
const std::pair<std::string, Lines> kSubpartDParagraph{
    "which the decision files under eligible_410_subpart_d", {"410.401-410.476"}};
// The question about dependents comes in the awards only, just before the decision editor. Its
// words are the same on every route, but its chain cites the provision that carries the award:
// 727.203(b) here, Part 410 or Sec. 727.204 in the two pairs below.
const std::pair<std::string, Lines> kDependents{"You are asked: \"Please enter the number",
                                                {"727.203(b)"}};
// For awards that rest on Part 410, whether the presumption was rebutted before, as in
// subpart_d_after_rebuttal, or never arose, as in part_410_judge.
const std::pair<std::string, Lines> kDependents410{"You are asked: \"Please enter the number",
                                                   {"410.401-410.476"}};
// For awards to the widow under Sec. 727.204. They do not reach Sec. 727.203, so none of its
// provisions may appear in the chain.
const std::pair<std::string, Lines> kDependents204{"You are asked: \"Please enter the number",
                                                   {"727.204"}};
// Expected where a ventilatory study gives values, since those are judged against a table by
// height. It is a line input: Esc leaves the height unknown, and "70" with Enter gives it. In
// ventilatory_height the text "7o" is refused first and the input is asked again; that remains one
// prompt with one WHY window, because F2 is pressed only before the first key.
const std::pair<std::string, Lines> kHeight{"The case file gives no height of the miner",
                                            {"727.203(a)(2)", "727.203(a)", "727.203(b)"}};
// Builds the pair for a medical standard from the first words of its question. With "Is there
// sufficient positive lay" and 727.203(a)(5) the chain is 727.203(a)(5), 727.203(a), 727.203(b):
// from the standard through the presumption to its rebuttal provision. The steps above the
// standard are the same for all of them, so only the first varies.
const std::pair<std::string, Lines> kStandard(const std::string& question,
                                              const std::string& citation) {
  return {"You are asked: \"" + question, {citation, "727.203(a)", "727.203(b)"}};
}
// Builds the pair for a paragraph offered for editing. The key is the name under which the
// decision files the paragraph; for a rebuttal it is the statement chosen, of which the first
// words are enough, as in "Claimant is able". Those words also prove that the keys marked the
// intended item of the menu.
const std::pair<std::string, Lines> kParagraphOf(const std::string& key, Lines citations) {
  // citations is the parameter here and hides the function of the same name. It is taken by value,
  // so it can be moved into the pair.
  return {"which the decision files under " + key, std::move(citations)};
}

// Has no state of its own. Both tests below run once for each case, and each builds its runs
// afresh.
class Routes : public ::testing::TestWithParam<RouteCase> {};

// Runs the case without and with the WHY windows and checks three things in turn: that both runs
// leave the same results, that each window explains its prompt, and that the reasons report gives
// the outcome, the route and the conclusions. The report is read from the plain run, which is
// enough because the files were compared before.
TEST_P(Routes, WhyAtEachQuestionAndTheReasonsCiteTheProvisions) {
  const RouteCase& c = GetParam();
  const RouteRun plain = run_case(c, false);
  const RouteRun asked = run_case(c, true);
  // Fatal, because a run that ended with an error may have left no decision, and the lookups of
  // the files below would then throw instead of showing the program's message.
  ASSERT_EQ(plain.end.status, 0) << plain.end.message;
  ASSERT_EQ(asked.end.status, 0) << asked.end.message;
  // The windows change nothing: the same files, the same transcript.
  EXPECT_EQ(asked.files, plain.files);
  // A WHY window is written in fields of the screen only, so opening one must add no text to the
  // transcript.
  EXPECT_EQ(asked.transcript, plain.transcript);

  // The names come from the case number: 79-BLA-0001 gives 79-0001D.KVI for the decision and
  // 79-0001R.KVI for the reasons. No case replaces that number, so the names are fixed here; at()
  // throws, and so fails the test, if the file was not written.
  const std::string decision = plain.files.at("79-0001D.KVI");
  const char* title = c.awarded ? "AWARDING BENEFITS" : "DENIAL OF BENEFITS";
  const char* outcome =
      c.awarded ? "Outcome: benefits are awarded." : "Outcome: benefits are denied.";
  // awarded is false in such a case but means nothing: the title keeps both alternatives in
  // brackets and the outcome says that none was drafted. The outcome is the beginning of a longer
  // sentence, so it ends without a full stop.
  if (c.part_718) {
    title = "DECISION AND ORDER -- [AWARDING OR DENYING BENEFITS]";
    outcome = "Outcome: none drafted. Part 718 governs the claim";
  }
  EXPECT_NE(decision.find(title), std::string::npos);
  const std::string reasons = plain.files.at("79-0001R.KVI");
  EXPECT_NE(reasons.find(outcome), std::string::npos) << reasons;

  // One WHY window for each prompt but the decision editor's, where F2
  // shows the reasons.
  ASSERT_EQ(asked.why.size(), c.why.size());
  // The sizes were asserted equal just before, so one index serves both lists.
  for (std::size_t i = 0; i < c.why.size(); ++i) {
    // Fatal, since the next line takes the first line of the window.
    ASSERT_FALSE(asked.why[i].empty());
    // The first line needs only to contain the expected words, so the rest of its wording may
    // change without touching the cases.
    EXPECT_NE(asked.why[i][0].find(c.why[i].first), std::string::npos)
        << "prompt " << i << ": " << asked.why[i][0];
    // The chain has to agree exactly, in order, number and repeats: a step added to or dropped
    // from the program's chain fails here.
    EXPECT_EQ(chain_citations(asked.why[i]), c.why[i].second)
        << "prompt " << i << ": " << ::testing::PrintToString(asked.why[i]);
  }

  // The route, in order.
  const std::size_t route_end = reasons.find("CONCLUSIONS");
  // The route is what stands above the heading CONCLUSIONS, so a sentence further down cannot pass
  // for a part of it. The heading has to be in the report; without it the substr for the
  // conclusions below would throw. Line breaks are flattened because the sentences are wrapped to
  // the width of the report.
  const std::string route = flattened(reasons.substr(0, route_end));
  // Each text is looked for from the start of the one found before it, which is what checks the
  // order. In biopsy "Sec. 727.203(a) held" has to come before "a biopsy establishes
  // pneumoconiosis". Neighbours may overlap, since at is not moved past the text.
  std::size_t at = 0;
  for (const std::string& text : c.route) {
    const std::size_t found = route.find(flattened(text), at);
    EXPECT_NE(found, std::string::npos) << "route: " << text << "\n" << route;
    // After a miss at stays where it was, so the remaining texts are still looked for and one
    // failure does not bring on others.
    if (found != std::string::npos) at = found;
  }
  // The provision of each conclusion, on its first line.
  Lines cited;
  // The conclusions run from their heading to the next line that begins with "THE " in capitals.
  // If there is no such line, the count becomes very large and substr stops at the end of the
  // report.
  std::istringstream lines(reasons.substr(route_end, reasons.find("\nTHE ") - route_end));
  // statement gathers the wrapped lines of the conclusion being read. Empty means that none is
  // open, and then lines without a number are passed over.
  std::string line, statement;
  // A conclusion begins at the left margin with its number, a dot and a blank, as in "14. ".
  const std::regex kNumbered(R"(^[0-9]+\. )");
  // Closes the open conclusion and notes the first provision it cites, or "" so that a conclusion
  // without one still holds its place in the list. Clearing the statement marks it as closed; a
  // second call then does nothing, which lets the loop call it wherever a conclusion might end.
  const auto flush = [&] {
    if (statement.empty()) return;
    const Lines found = citations(statement);
    cited.push_back(found.empty() ? "" : found.front());
    statement.clear();
  };
  while (std::getline(lines, line)) {
    if (std::regex_search(line, kNumbered)) {
      // The conclusion before may still be open if its text did not end in a full stop, and it has
      // to be noted before its text is replaced.
      flush();
      statement = line;
    } else if (!statement.empty() && line.starts_with("   ") && !line.starts_with("     ") &&
               statement.back() != '.') {
      // A wrapped line is indented by three blanks, which are cut and replaced by one. Lines
      // indented by five or more are details and are not joined. Joining stops once the statement
      // ends in a full stop, so that provisions named in the notes under a conclusion are not
      // taken for its own.
      statement += " " + line.substr(3);
    } else if (!statement.empty() && statement.back() == '.') {
      // The first line after the full stop that is not a new number closes the conclusion. The
      // lines after it find the statement empty and fall through all three branches.
      flush();
    }
  }
  // The last conclusion has no number after it to close it. If it was closed already, this adds
  // nothing.
  flush();
  // Compares the whole list, so a conclusion missing, added or moved shows as well as a wrong
  // provision. x_ray expects eight, two of them without a provision.
  EXPECT_EQ(cited, c.conclusions) << reasons;
  // Rows of a table as they stand, sentences however they are wrapped.
  const std::string flat = flattened(reasons);
  // Either form of match is enough. Table rows in the cases keep their runs of blanks and match
  // the report as it stands; a sentence broken over lines matches only in the flattened copy.
  for (const std::string& text : c.report) {
    EXPECT_TRUE(reasons.find(text) != std::string::npos ||
                flat.find(flattened(text)) != std::string::npos)
        << text << "\n"
        << reasons;
  }
}

// To read a case, lay prompts beside why. In x_ray Enter confirms the years, F10 accepts the X-ray
// paragraph, F10 leaves the rebuttal menu with nothing marked, F10 accepts the rebuttal paragraph,
// "2" is the number of dependents, and the last F10 finishes the decision editor. The function at
// the end makes the name of each case part of its test's name, so names must be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Routes,
    ::testing::Values(
        // --- Sec. 727.203(a), by each medical standard --------------------
        RouteCase{
            "x_ray",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")",
             R"("x_ray_evidence","DX-2","0/0","        ")"},
            {kEnter, kF10, kF10, kF10, "2", kF10},
            true,
            {"Sec. 727.204 did not hold: not established that the miner has died",
             "Sec. 727.203(a) held",
             "the medical standard met: a chest X-ray establishes pneumoconiosis, "
             "Sec. 727.203(a)(1)"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "", "727.203(b)",
             ""},
            {"  DX-1         1/1            Board Certified, B Reader    yes       yes",
             "  DX-2         0/0            neither                      no        no",
             "Counted: 1 of 1 positive: all positive, established."}},
        RouteCase{
            "biopsy",
            {},
            {},
            {kEnter, "y", kF10, kF10, kF10, "0", kF10},
            true,
            {"Sec. 727.203(a) held",
             "a biopsy establishes pneumoconiosis, "
             "Sec. 727.203(a)(1)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)", "727.203(b)",
             "", "727.203(b)", ""},
            {"Not weighed: there are no X-ray readings",
             "Settled by the judge's answer to \"Is there sufficient positive biopsy "
             "evidence ?\": yes."}},
        RouteCase{"autopsy",
                  kDiedIn1979,
                  {},
                  {kEnter, "n", kF10, "y", kF10, kF10, kF10, "1", kF10},
                  true,
                  {"Sec. 727.204 did not hold: established that the miner has died",
                   "an autopsy establishes pneumoconiosis (a deceased miner), Sec. 727.203(a)(1)"},
                  {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
                   kParagraphOf("positive_biopsy_evidence",
                                {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
                   kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
                   kParagraphOf("positive_autopsy_evidence",
                                {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
                   kRebuttalDead,
                   kParagraphOf("rebuttal_dead", {"727.203(b)", "727.203(b)", "727.203(b)"}),
                   kDependents},
                  {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(1)",
                   "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
                  {">> the claimant is the miner: the claim is his own, not a survivor's"}},
        RouteCase{
            "ventilatory",
            {},
            {R"("ventilatory_evidence","DX-20","3.10","85","GOOD","GOOD","YES","2.2","60","YES")",
             R"("ventilatory_evidence","DX-21","","","FAIR","GOOD","YES","","","NO")",
             R"("ventilatory_evidence","DX-22","","","GOOD","GOOD","YES","","","YES")"},
            // The height left with Esc: the flags decide.
            {kEnter, "n", kF10, kEsc, kF10, kF10, kF10, "0", kF10},
            true,
            {"ventilatory studies establish a chronic respiratory or pulmonary disease, "
             "Sec. 727.203(a)(2)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kHeight,
             kParagraphOf("positive_ventilatory_evidence",
                          {"727.203(a)(2)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)",
             "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
            {"  DX-20       3.10 85 2.2 60     GOOD/GOOD, valid         yes      yes",
             "  DX-21                          FAIR/GOOD, valid         no       no",
             "Counted: 2 of 2 positive: all positive, established.",
             "1. The years of coal-mine employment (claimed: 12): 12.",
             "3. The miner's height in inches: left unanswered (Esc).",
             "! The miner's height in inches was left with Esc: the ventilatory studies are "
             "judged by their flags, not by their values against the table of Sec. "
             "727.203(a)(2). Conclusion 5 (established that ventilatory studies establish a "
             "chronic respiratory or pulmonary disease) rests on it.",
             "the miner's height left unknown (Esc): the flags decided",
             ">> DX-20: the miner's height is not known"}},
        RouteCase{
            // The height asked, a text that is no height refused, then a
            // height whose row the values meet against the flag.
            "ventilatory_height",
            {},
            {R"("ventilatory_evidence","DX-20","2.40","90","GOOD","GOOD","YES","","","NO")"},
            {kEnter, "n", kF10, "7o" + kEnter + "70" + kEnter, kF10, kF10, kF10, "0", kF10},
            true,
            {"ventilatory studies establish a chronic respiratory or pulmonary disease, "
             "Sec. 727.203(a)(2)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kHeight,
             kParagraphOf("positive_ventilatory_evidence",
                          {"727.203(a)(2)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)",
             "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
            {"Counted: 1 of 1 positive: all positive, established.",
             "3. The miner's height in inches: 70 inches.",
             "None: every question put was answered.",
             "the miner's height 70 inches (the judge's answer)",
             ">> The miner's height: 70 inches",
             "the values decide, not the flag NO"}},
        RouteCase{
            "blood_gas",
            {},
            {R"("blood_gas_evidence","DX-30","62","38","rest","","YES")",
             R"("blood_gas_evidence","DX-31","","","","","YES")"},
            {kEnter, "n", kF10, kF10, kF10, kF10, "0", kF10},
            true,
            {"blood gas studies show an impairment in the transfer of oxygen, "
             "Sec. 727.203(a)(3)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kParagraphOf("positive_blood_gas_evidence",
                          {"727.203(a)(3)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)",
             "727.203(a)(3)", "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
            {"  DX-30       62 38 rest                                  yes      yes",
             "Not weighed: there is no valid study without a POOR rating"}},
        RouteCase{
            "other_medical",
            {},
            {},
            {kEnter, "n", kF10, "y", kF10, kF10, kF10, "0", kF10},
            true,
            {"other medical evidence shows a totally disabling respiratory or pulmonary "
             "impairment, Sec. 727.203(a)(4)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive other medical", "727.203(a)(4)"),
             kParagraphOf("positive_other_medical_evidence",
                          {"727.203(a)(4)", "727.203(a)", "727.203(b)"}),
             kRebuttal, kParagraphOf("rebuttal_alive", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)",
             "727.203(a)(3)", "727.203(a)(4)", "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
            {}},
        RouteCase{
            "lay",
            kDiedIn1979,
            {},
            {kEnter, "n", kF10, "n", kF10, "n", kF10, "n", "y", kF10, kF10, kF10, "0", kF10},
            true,
            {"for a deceased miner without medical evidence, lay affidavits show a totally "
             "disabling impairment, Sec. 727.203(a)(5)"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
             kParagraphOf("positive_autopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive other medical", "727.203(a)(4)"),
             kParagraphOf("positive_other_medical_evidence",
                          {"727.203(a)(4)", "727.203(a)", "727.203(b)"}),
             kAnyMedical, kStandard("Is there sufficient positive lay", "727.203(a)(5)"),
             kParagraphOf("positive_lay_evidence", {"727.203(a)(5)", "727.203(a)", "727.203(b)"}),
             kRebuttalDead,
             kParagraphOf("rebuttal_dead", {"727.203(b)", "727.203(b)", "727.203(b)"}),
             kDependents},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(1)",
             "727.203(a)(2)", "727.203(a)(3)", "727.203(a)(4)", "727.203(a)(5)", "727.203(a)(5)",
             "727.203(a)", "727.203(b)", "", "727.203(b)", ""},
            {}},
        // --- Sec. 727.204 -------------------------------------------------
        RouteCase{"sec204_award",
                  kDiedIn1977,
                  {},
                  {kEnter, "y", "n", kF10, "1", kF10},
                  true,
                  {"Sec. 727.204 held"},
                  {{"The claimant claimed 27 years", {"727.204", "727.204"}},
                   kYears25,
                   kNotDisabled,
                   kParagraphOf("not_disabled_due_to_cmp", {"727.204", "727.204"}),
                   kDependents204},
                  {"727.204", "727.204", "727.204", "727.204", "727.204", "", ""},
                  {"cme1: attached by conclusion 3; printed in the findings.",
                   "not_disabled_due_to_cmp: attached by conclusion 5; printed in the findings."}},
        RouteCase{
            "sec204_denial",
            kDiedIn1977,
            {},
            {kEnter, "y", "y", kF10, "n", kF10, "n", kF10, "n", kF10, "y", "n", kF10, kF10},
            false,
            {"Sec. 727.204 did not hold: established that the miner was not disabled",
             "Sec. 727.203(a) did not hold: not established that a medical standard",
             "Part 410 did not hold: not established that the claimant is entitled "
             "under Part 410"},
            {{"The claimant claimed 27 years", {"727.204", "727.204"}},
             kYears25,
             kNotDisabled,
             kParagraphOf("not_disabled_due_to_cmp", {"727.204", "727.204"}),
             kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
             kParagraphOf("positive_autopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive other medical", "727.203(a)(4)"),
             kParagraphOf("positive_other_medical_evidence",
                          {"727.203(a)(4)", "727.203(a)", "727.203(b)"}),
             kAnyMedical,
             kSubpartD,
             kSubpartDParagraph},
            {"727.204", "727.204", "727.204", "727.204", "727.204", "727.203(a)", "727.203(a)(1)",
             "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)", "727.203(a)(3)", "727.203(a)(4)",
             "727.203(a)(5)", "727.203(a)", "410.401-410.476", "", ""},
            {"no_727_203a: attached by conclusion 14; printed in the findings."}},
        RouteCase{"sec204_skipped",
                  kDiedIn1977,
                  {},
                  {kEnter, "y", kEsc, "1", kF10},
                  true,
                  {"Sec. 727.204 held"},
                  {{"The claimant claimed 27 years", {"727.204", "727.204"}},
                   kYears25,
                   kNotDisabled,
                   kDependents204},
                  {"727.204", "727.204", "727.204", "727.204", "727.204", "", ""},
                  {"NOT ANSWERED: \"Was miner not disabled (even partially) due to "
                   "pneumoconiosis?\" was left with Esc; it counts as not established.",
                   "! \"Was miner not disabled (even partially) due to pneumoconiosis?\" was left "
                   "with Esc: it counts as not established. Conclusion 7 (established that the "
                   "claimant is entitled to benefits) rests on it."}},
        // --- Sec. 727.203(b): rebuttal by each statement ----------------------
        RouteCase{
            "rebutted_b1",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")"},
            {kEnter, kF10, kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"Sec. 727.203(a) did not hold: established that the interim presumption is "
             "rebutted"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal,
             kParagraphOf("Claimant is doing usual CME",
                          {"727.203(b)(1)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "727.203(b)",
             "410.401-410.476", "", ""},
            {"\"Claimant is doing usual CME, or comparable gainful work\" (Sec. "
             "727.203(b)(1))"}},
        RouteCase{
            "rebutted_b2",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")"},
            {kEnter, kF10, kDown + kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"established that the interim presumption is rebutted"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal,
             kParagraphOf("Claimant is able", {"727.203(b)(2)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "727.203(b)",
             "410.401-410.476", "", ""},
            {"(Sec. 727.203(b)(2))"}},
        RouteCase{
            "rebutted_b3",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")"},
            {kEnter, kF10, kDown + kDown + kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"established that the interim presumption is rebutted"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal,
             kParagraphOf("Claimant's disability", {"727.203(b)(3)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "727.203(b)",
             "410.401-410.476", "", ""},
            {"(Sec. 727.203(b)(3))"}},
        RouteCase{
            "rebutted_b4",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")"},
            {kEnter, kF10, kDown + kDown + kDown + kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"established that the interim presumption is rebutted"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal,
             kParagraphOf("Claimant does not have CWP",
                          {"727.203(b)(4)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "727.203(b)",
             "410.401-410.476", "", ""},
            {"(Sec. 727.203(b)(4))"}},
        RouteCase{"rebutted_dead_b2",
                  kDiedIn1979,
                  {},
                  {kEnter, "n", kF10, "y", kF10, kEnter + kF10, kF10, "n", kF10, kF10},
                  false,
                  {"established that the interim presumption is rebutted"},
                  {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
                   kParagraphOf("positive_biopsy_evidence",
                                {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
                   kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
                   kParagraphOf("positive_autopsy_evidence",
                                {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
                   kRebuttalDead,
                   kParagraphOf("Miner was able", {"727.203(b)(2)", "727.203(b)", "727.203(b)"}),
                   kSubpartD, kSubpartDParagraph},
                  {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(1)",
                   "727.203(a)", "727.203(b)", "727.203(b)", "410.401-410.476", "", ""},
                  {"\"Miner was able to do usual CME, or comparable gainful work at death\" (Sec. "
                   "727.203(b)(2))"}},
        RouteCase{
            "rebutted_dead_b3",
            kDiedIn1979,
            {},
            {kEnter, "n", kF10, "y", kF10, kDown + kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"established that the interim presumption is rebutted"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
             kParagraphOf("positive_autopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttalDead,
             kParagraphOf("Miner's disability", {"727.203(b)(3)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(1)",
             "727.203(a)", "727.203(b)", "727.203(b)", "410.401-410.476", "", ""},
            {"(Sec. 727.203(b)(3))"}},
        RouteCase{
            "rebutted_dead_b4",
            kDiedIn1979,
            {},
            {kEnter, "n", kF10, "y", kF10, kDown + kDown + kEnter + kF10, kF10, "n", kF10, kF10},
            false,
            {"established that the interim presumption is rebutted"},
            {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
             kParagraphOf("positive_biopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kStandard("Is there sufficient positive autopsy", "727.203(a)(1)"),
             kParagraphOf("positive_autopsy_evidence",
                          {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttalDead,
             kParagraphOf("Miner did not have CWP", {"727.203(b)(4)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(1)",
             "727.203(a)", "727.203(b)", "727.203(b)", "410.401-410.476", "", ""},
            {"(Sec. 727.203(b)(4))"}},
        // --- Part 410 -------------------------------------------------------
        RouteCase{
            "subpart_d_after_rebuttal",
            {},
            {R"("x_ray_evidence","DX-1","1/1","1,2     ")"},
            {kEnter, kF10, kDown + kDown + kDown + kEnter + kF10, kF10, "y", kF10, "0", kF10},
            true,
            {"Sec. 727.203(a) did not hold: established that the interim presumption is "
             "rebutted",
             "Part 410 held: the claimant is entitled under Part 410"},
            {kYears,
             kParagraphOf("positive_x_ray_evidence", {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
             kRebuttal,
             kParagraphOf("Claimant does not have CWP",
                          {"727.203(b)(4)", "727.203(b)", "727.203(b)"}),
             kSubpartD, kSubpartDParagraph, kDependents410},
            {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)", "727.203(b)", "727.203(b)",
             "410.401-410.476", "", "", ""},
            {"Settled by Sec. 410.401-410.476: the judge finds the claimant entitled under "
             "Part 410, subpart D"}},
        RouteCase{"part_410_judge",
                  {},
                  {},
                  {kEnter, "n", kF10, "n", kF10, "y", kF10, "3", kF10},
                  true,
                  {"Sec. 727.203(a) did not hold: not established that a medical standard",
                   "Part 410 held"},
                  {kYears, kStandard("Is there sufficient positive biopsy", "727.203(a)(1)"),
                   kParagraphOf("positive_biopsy_evidence",
                                {"727.203(a)(1)", "727.203(a)", "727.203(b)"}),
                   kStandard("Is there sufficient positive other medical", "727.203(a)(4)"),
                   kParagraphOf("positive_other_medical_evidence",
                                {"727.203(a)(4)", "727.203(a)", "727.203(b)"}),
                   kSubpartD, kSubpartDParagraph, kDependents410},
                  {"727.204", "727.203(a)", "727.203(a)(1)", "727.203(a)(1)", "727.203(a)(2)",
                   "727.203(a)(3)", "727.203(a)(4)", "727.203(a)", "410.401-410.476", "", "", ""},
                  {"Settled by Sec. 410.401-410.476: the judge finds the claimant entitled under "
                   "Part 410, subpart D"}},
        // --- fewer than 10 years, and a claim filed too late ------------------
        RouteCase{"nine_years",
                  {{"years_cme_claimed", "9"}},
                  {},
                  {kEnter, kF10, kF10, "n", "n", kF10, kF10},
                  false,
                  {"Sec. 727.203(a) did not hold: not established that the miner had 10 or more "
                   "years"},
                  {{"The claimant claimed 9 years", {"727.203(a)", "727.203(a)"}},
                   kParagraphOf("cme3", {"727.203(a)", "727.203(a)"}),
                   kSebbenParagraph,
                   kEligible410,
                   kSubpartD,
                   kSubpartDParagraph},
                  {"727.204", "727.203(a)", "410.490", "410.401-410.476", "", ""},
                  {"the years found: 9 (the judge confirmed the 9 claimed)"}},
        RouteCase{"late_claim",
                  {{"date_claim_filed", "040180  "}},
                  {},
                  {kF10},
                  false,
                  {"Route: none. The claim was filed on April 1, 1980, not before April 1, 1980"},
                  {},
                  {},
                  {"***** Sorry, KOVI, in its current version, is only able to"},
                  true}),
    [](const auto& info) { return info.param.name; });

// Each question put again from the review of the answers (F4 in the decision
// editor) is explained by F2 as it was when first put, and F2 and Esc there
// change nothing.
TEST_P(Routes, WhyInTheReviewIsWhyAtTheFirstAsking) {
  // The first run supplies the windows expected; the second answers the prompts without F2, opens
  // the review and asks why there. Only the review can therefore add to the second run's windows.
  const RouteCase& c = GetParam();
  const RouteRun first = run_case(c, true);
  ASSERT_EQ(first.end.status, 0) << first.end.message;
  std::vector<Lines> questions;
  for (const Lines& why : first.why) {
    // The review holds answers and not paragraphs, so the windows of paragraphs are left out,
    // known by how their first line begins. Of the five windows of x_ray three remain: the years,
    // the rebuttal and the dependents.
    if (!why.empty() && !why[0].starts_with("You are asked to edit the paragraph")) {
      questions.push_back(why);
    }
  }

  // run_case cannot be used here, as it would put F2 before every prompt and would have no place
  // for the keys of the review.
  WhyWindows rt;
  rt.memory_files().put("blcase.kvi", case_file(c.fields, c.exhibits));
  std::string keys;
  // Stops before the last prompt, whose F10 would finish the decision editor; it is pressed after
  // the review instead. Writing i + 1 < size() avoids subtracting from an unsigned size. In
  // late_claim no key at all is sent before F4.
  for (std::size_t i = 0; i + 1 < c.prompts.size(); ++i) keys += c.prompts[i];
  keys += std::string(kb::f4);
  for (std::size_t i = 0; i < questions.size(); ++i) {
    // Enter puts the marked question again, F2 opens its WHY window, the first Esc closes that,
    // the second leaves the question without a new answer, and Down goes to the next one. This
    // counts on the review listing the questions in the order in which they were first put.
    keys += kEnter + std::string(kb::f2) + kEsc + kEsc + kDown;
  }
  // Esc closes the review and F10 finishes the decision, as in the first run. With no questions,
  // as in late_claim, the review is opened and closed again.
  keys += kEsc + kF10;
  rt.push_keys(keys);
  const ProgramEnd end = run_kovi(rt, false);
  ASSERT_EQ(end.status, 0) << end.message;
  EXPECT_FALSE(rt.keys_left()) << "a key was never read";
  // Here the whole text of each window is compared, not just its citations, so a chain built from
  // the later state of the consultation would show.
  EXPECT_EQ(rt.windows, questions);
  // The second Esc at a question must keep the earlier answer. If it counted as leaving the
  // question unanswered, the decision or the reasons would differ from those of the first run.
  EXPECT_EQ(rt.memory_files().all(), first.files);
}

}  // namespace
}  // namespace kovi
