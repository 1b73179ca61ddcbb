/*
 * Runs export_decision on in-memory files and compares the status, both message strings and the
 * stored files with exact values. The expected .docx comes from calling decision_docx directly,
 * with or without the table from exhibit_list, so these tests check what the export passes on and
 * where it puts the result, not the layout of the document. The command line and the naming of the
 * fact file are tested apart, through parse_arguments and fact_file_beside.
 */
#include "app/export.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "document/docx.h"
#include "platform/memory_runtime.h"

namespace kovi {
namespace {

const std::string kDecision = "\t\tDECISION AND ORDER -- AWARDING BENEFITS\n\n\tThe claim.\n";

TEST(ExportTest, WritesTheDocxBesideTheDecisionAndSaysWhere) {
  MemoryFiles files;
  files.put("86-123D.KVI", kDecision);
  const ExportEnd end = export_decision(files, "86-123D.KVI");
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.out, "kovi: 86-123D.KVI exported to 86-123D.docx\n");
  EXPECT_EQ(end.err, "");
  // The converter runs a second time here, so the same text must give the same bytes; anything
  // that varied between two calls would fail this.
  EXPECT_EQ(files.get("86-123D.docx"), decision_docx(kDecision).value());
  EXPECT_EQ(files.get("86-123D.KVI"), kDecision);
  EXPECT_EQ(files.all().size(), 2u);

  // A name without an extension gets .docx added, where 86-123D.KVI has its extension replaced.
  files.put("edited", "A decision edited elsewhere.\n");
  EXPECT_EQ(export_decision(files, "edited").out, "kovi: edited exported to edited.docx\n");
  EXPECT_TRUE(files.exists("edited.docx"));
}

TEST(ExportTest, AFileThatCannotBeReadOrADocxThatCannotBeWrittenIsStatus2) {
  MemoryFiles files;
  ExportEnd end = export_decision(files, "86-123D.KVI");
  EXPECT_EQ(end.status, kStatusBadInput);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(end.err, "kovi: 86-123D.KVI cannot be read: No such file or directory\n");
  EXPECT_TRUE(files.all().empty());

  files.put("86-123D.KVI", kDecision);
  files.put("86-123D.docx", "the earlier one");
  // The write is refused while an earlier .docx exists, to show that a failed export leaves the
  // old content whole.
  files.fail_writes_to("86-123D.docx");
  end = export_decision(files, "86-123D.KVI");
  EXPECT_EQ(end.status, kStatusBadInput);
  EXPECT_EQ(end.out, "");
  EXPECT_EQ(end.err, "kovi: 86-123D.docx cannot be written: No space left on device\n");
  EXPECT_EQ(files.get("86-123D.docx"), "the earlier one");
}

TEST(ExportTest, ControlCharactersInAFileNameAreShownAsEscapes) {
  MemoryFiles files;
  // Holds ESC, BEL, the two-byte U+009B, the direction override U+202E and a stray 0xFF, all of
  // which must come out as \x escapes. The last two bytes are a printable é and must pass
  // unchanged.
  const std::string name = "a\x1B]0;x\x07\xC2\x9B\xE2\x80\xAE\xFF\xC3\xA9.KVI";
  EXPECT_EQ(
      export_decision(files, name).err,
      "kovi: a\\x1b]0;x\\x07\\xc2\\x9b\\xe2\\x80\\xae\\xff\xC3\xA9.KVI cannot be read: No such "
      "file or directory\n");
  // The escapes belong to the messages: the file is stored and found under its raw name.
  files.put(name, "text");
  EXPECT_EQ(export_decision(files, name).out,
            "kovi: a\\x1b]0;x\\x07\\xc2\\x9b\\xe2\\x80\\xae\\xff\xC3\xA9.KVI exported to "
            "a\\x1b]0;x\\x07\\xc2\\x9b\\xe2\\x80\\xae\\xff\xC3\xA9.docx\n");
}

TEST(ExportTest, ADocxIsNotExportedOverItself) {
  // The first name would map to itself and be overwritten by its own export. The refusal ignores
  // the case of the extension.
  for (const std::string name : {"86-123D.docx", "letter.DOCX", "x.Docx"}) {
    MemoryFiles files;
    files.put(name, "PK...");
    const ExportEnd end = export_decision(files, name);
    EXPECT_EQ(end.status, kStatusBadInput) << name;
    EXPECT_EQ(end.err, "kovi: " + name + " is itself a .docx; name the decision file to export\n");
    EXPECT_EQ(files.get(name), "PK...");
    EXPECT_EQ(files.all().size(), 1u);
  }
}

TEST(ExportTest, TheCommandLineTakesExportWithOneFile) {
  // The word after --export is a file name even if it looks like an option. One nonempty name must
  // follow, and --export must come first.
  EXPECT_EQ(parse_arguments({"--export", "86-123D.KVI"}), Command::export_docx);
  EXPECT_EQ(parse_arguments({"--export", "--help"}), Command::export_docx);  // a file of that name
  EXPECT_EQ(parse_arguments({"--export"}), Command::refuse);
  EXPECT_EQ(parse_arguments({"--export", ""}), Command::refuse);
  EXPECT_EQ(parse_arguments({"--export", "a", "b"}), Command::refuse);
  EXPECT_EQ(parse_arguments({"86-123D.KVI", "--export"}), Command::refuse);
  EXPECT_NE(usage_text().find("kovi --export FILE"), std::string_view::npos);
}

// The exhibit list goes into the .docx when the fact file of the decision's
// stem lies beside it and shows a weighing; a fact file that cannot be read
// as one, or none, gives the decision alone.
TEST(ExportTest, TheFactFileBesideGivesTheExhibitList) {
  // A final D of the stem turns into F and the extension into .KVI, with the folder kept:
  // sub/86-123D.SAV gives sub/86-123F.KVI.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"86-123D.KVI", "86-123F.KVI"}, {"sub/86-123D.SAV", "sub/86-123F.KVI"},
      {"86-123D", "86-123F.KVI"},     {"86-123D1.SAV", ""},
      {"edited.KVI", ""},             {"dir.D/edited", ""},
      {"D.KVI", ""},                  {"sub/D", ""}};
  for (const auto& [decision, facts] : names) EXPECT_EQ(fact_file_beside(decision), facts) << decision;

  const std::string weighed =
      "fact([\"x_ray_evidence\",\"DX-12\",\"1/1\",\"1,2     \"])\n"
      "fact([\"positive_x_ray_evidence\"])\n";
  MemoryFiles files;
  files.put("86-123D.KVI", kDecision);
  files.put("86-123F.KVI", weighed);
  ASSERT_EQ(export_decision(files, "86-123D.KVI").status, 0);
  // The same two records as in the text above, padding included, so the expected table is built
  // without reading the file.
  FactBase facts;
  facts.add_end(Record(Kind::fact, {"x_ray_evidence", "DX-12", "1/1", "1,2     "}));
  facts.add_end(Record(Kind::fact, {"positive_x_ray_evidence"}));
  const std::optional<DocxTable> list = exhibit_list(facts);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->rows, (std::vector<std::vector<std::string>>{
                            {"DX-12", "X-ray reading", "1/1", "Board Certified, B Reader",
                             "yes, positive"}}));
  EXPECT_EQ(files.get("86-123D.docx"), decision_docx(kDecision, &*list).value());

  // Each pass exports over the .docx of the one before, so the exhibit list written earlier must
  // be gone.
  for (const std::string& beside : {std::string("not a fact file"), std::string("")}) {
    files.put("86-123F.KVI", beside);
    ASSERT_EQ(export_decision(files, "86-123D.KVI").status, 0);
    EXPECT_EQ(files.get("86-123D.docx"), decision_docx(kDecision).value());
  }
  EXPECT_EQ(exhibit_list(FactBase{}), std::nullopt);
}

}  // namespace
}  // namespace kovi
