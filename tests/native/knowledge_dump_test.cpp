// `vorn dump` on the knowledge resource files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/dat.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "scratch_dir.h"

namespace {

// Runs the real program through the shell and reads back its redirected output. The single quotes
// protect spaces in the paths, but a path must not hold a single quote itself. Each call
// overwrites stdout.txt in the scratch directory.
std::string Dump(const ScratchDir& d, const std::string& file) {
    std::string out = d.Path("stdout.txt");
    std::string cmd = std::string("'") + VORN_EXE + "' dump '" + file + "' >'" + out + "'";
    int st = std::system(cmd.c_str());
    // An EXPECT, because the ASSERT macros can't be used in a function that returns a value.
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << file;
    vs::Bytes b = ReadBytes(out);
    return std::string(b.begin(), b.end());
}

TEST(KnowledgeDump, FactsBaseShowsEveryWholeRecord) {
    ScratchDir d;
    vs::Dat t;
    t.Name = "Temp";
    t.Description = "Oven";
    t.KnowType = "DETECTION";
    t.Units = "C";
    t.inf_limit = -10;
    t.sup_limit = 250.5;
    t.Step = 0.5;
    t.normal = 180;
    t.Interval = 30;
    t.Ident = 8;
    vs::Bytes b = vs::WriteDats({t});
    // Ten bytes are too few for a record, so the output must show one fact only. The limits not
    // set above are shown as 0.
    b.resize(b.size() + 10, 'x');
    WriteBytes(d.Path("Plant.FAC"), b);
    EXPECT_EQ(Dump(d, d.Path("Plant.FAC")), R"({
  "Facts": [
    {
      "Name": "Temp",
      "Description": "Oven",
      "KnowType": "DETECTION",
      "Units": "C",
      "inf_limit": -10,
      "sup_limit": 250.5,
      "Step": 0.5,
      "lowest": 0,
      "low": 0,
      "normal": 180,
      "high": 0,
      "highest": 0,
      "Interval": 30,
      "Ident": 8
    }
  ]
}
)");
}

TEST(KnowledgeDump, NameFilesListTheirNamesInFileOrder) {
    ScratchDir d;
    // The three extensions share one layout and one output. "Hot" before "Cold" shows that the
    // names aren't sorted.
    for (const char* name : {"plant.typ", "alarms.rst", "words.tag"}) {
        WriteBytes(d.Path(name), NameFile({"Hot", "Cold"}));
        EXPECT_EQ(Dump(d, d.Path(name)), "{\n  \"Names\": [\n    \"Hot\",\n    \"Cold\"\n  ]\n}\n")
            << name;
    }
}

TEST(KnowledgeDump, DdeVarAndIkwFilesShowTheirRecords) {
    ScratchDir d;
    vs::Bytes dde = vs::EncodeDde({"Plant", {{"Level", "int"}, {"Flow", "float"}}});
    // 100 of the 150 bytes an item needs, so no third item may appear. The upper-case extension
    // must be recognised too.
    dde.resize(dde.size() + 100, 'x');
    WriteBytes(d.Path("io.DDE"), dde);
    EXPECT_EQ(Dump(d, d.Path("io.DDE")), R"({
  "Name": "Plant",
  "Items": [
    {
      "DName": "Level",
      "DType": "int"
    },
    {
      "DName": "Flow",
      "DType": "float"
    }
  ]
}
)");
    WriteBytes(d.Path("boiler.var"), vs::EncodeVars({{"Count", "unsigned long", "a * 2"}}));
    EXPECT_EQ(Dump(d, d.Path("boiler.var")), R"({
  "Vars": [
    {
      "Name": "Count",
      "Type": "unsigned long",
      "Val": "a * 2"
    }
  ]
}
)");
    // The empty value and the two blanks must come out unchanged, neither trimmed nor left out.
    WriteBytes(d.Path("boiler.ikw"), vs::EncodeInits({{"A", "", "  "}, {"B", "5", "HIGH"}}));
    EXPECT_EQ(Dump(d, d.Path("boiler.ikw")), R"({
  "Facts": [
    {
      "K_Name": "A",
      "K_Val": "",
      "Pres": "  "
    },
    {
      "K_Name": "B",
      "K_Val": "5",
      "Pres": "HIGH"
    }
  ]
}
)");
    // A file of no bytes is valid and gives an empty list with exit status 0.
    WriteBytes(d.Path("empty.var"), {});
    EXPECT_EQ(Dump(d, d.Path("empty.var")), "{\n  \"Vars\": []\n}\n");
}

}  // namespace
