// What the rule base needs of the consultation that runs it. A rule
// establishes the findings it depends on, reads what the fact base holds,
// adds records, writes trace lines to the consultation window and attaches
// paragraphs of decision text, all through this handle; the consultation
// implements it (deriving a finding by the rules again, asking the judge,
// offering a paragraph for editing). So the rules read and test without a
// screen, and the recursion of a rule that establishes a finding that runs
// a rule passes through here instead of through includes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/lists.h"
#include "facts/fact_base.h"

namespace kovi {

struct Rule;
struct Alternative;
struct RuleBase;  // law/rule_base.h
struct Counts;
enum class Evidence;  // law/weighing_report.h

// How a paragraph built by a rule is stored: unseen, extending the newest
// paragraph of its name, or after the judge has edited it.
enum class ParagraphMode { no_prompt, prompt };

class Inquiry {
 public:
  virtual ~Inquiry() = default;

  // The fact base as it stands: the case record and everything recorded.
  virtual const FactBase& fact_base() const = 0;
  // The rule base the consultation applies: the one that decides the claim
  // by its filing date (law/rule_base.h). By default chosen from the fact
  // base each time it is asked.
  virtual const RuleBase& rule_base() const;
  // Succeeds when the finding holds: recorded, derived by the rules, or
  // answered by the judge. Once it has succeeded it is settled.
  virtual bool establish(const Finding& finding) = 0;
  // Adds a record at the front or at the end of its kind.
  virtual void add_front(Record record) = 0;
  virtual void add_end(Record record) = 0;
  // Writes a trace line (or a piece of one) to the consultation window.
  virtual void write(std::string_view text) = 0;
  // The same for a text the consultation may keep as it is instead of
  // copying it (a long list of exhibits).
  virtual void write_taken(std::string&& text) { write(text); }
  // A paragraph built from lines, joined with one blank between neighbours.
  virtual void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) = 0;
  // The stock paragraph of the finding and the selector, offered for
  // editing and stored; nothing when the catalogue has none.
  virtual void offer_paragraph(const Finding& finding, std::string_view selector) = 0;
  // The years of coal-mine employment found, as text: the years dialogue
  // shows the claimed figure the first time. nullopt when the case record
  // claims no years.
  virtual std::optional<std::string> years_of_employment() = 0;
  // The miner's height in whole inches, asked of the judge once in a
  // consultation when the case record gives none and a ventilatory study
  // has both values (the table of Sec. 727.203(a)(2) goes by it); the answer
  // is recorded as miner_height_found. nullopt when it is left
  // unknown. A handle that asks nothing leaves it unknown.
  virtual std::optional<int> miner_height() { return std::nullopt; }
  // Puts the finding's question to the judge and records the answer, unless
  // a value of the finding is recorded already ([name, value]).
  virtual void ask(const Finding& finding) = 0;

  // What the consultation keeps to explain itself: why a question is asked
  // (the goals it serves) and how each finding was settled. A handle that
  // explains nothing may leave them as they are.
  enum class RuleStep {
    trying,     // the alternative is being tried
    held,       // the alternative held: the rule derives its finding
    giving_up,  // no alternative held (alternative is nullptr)
  };
  virtual void rule_step(const Rule& /*rule*/, const Alternative* /*alternative*/,
                         RuleStep /*step*/) {}
  // A weighing of the medical exhibits has selected and counted its
  // exhibits (counts is nullptr when it found none to weigh), before it
  // judges the counts. What it selected is in the fact base
  // (law/weighing_report.h tells it record by record).
  virtual void weighed(Evidence /*evidence*/, const Counts* /*counts*/) {}
  // The X-ray weighing has selected and counted its readings, and counted
  // every reading of the record on the way (in_record).
  // (The same moment as weighed(x_ray, &counts), with more to go by.)
  virtual void weighed_x_rays(const Counts& /*counts*/, const Counts& /*in_record*/) {}
};

}  // namespace kovi
