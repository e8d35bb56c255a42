// The compiler driver's command lines, built from the line the Compile
// command gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/commandlines.h"

using namespace vs;

namespace {

// The program followed by its nine arguments, separated by single blanks. PlanDriver splits such a
// line, builds the names and paths from the arguments, and gives back either the compiler and
// resource lines or a refusal text; the tests below check that whole path and then its helpers.
// Here argument 3 is plantR.cpp, 5 the runtime directory, 6 the project, 7 the include directory,
// 8 the compiler's programs and 9 the working directory.
const std::string kPlant =
    "C:\\vs\\vornbcc.exe apivorn apivorn.rc plantR.cpp ddecom.cpp C:\\vorn C:\\work "
    "C:\\bc45\\include C:\\bc45\\bin C:\\vs";

// Fills arguments 3 and 5 to 9 and keeps the others fixed. An empty string still leaves its blank,
// so the argument stays in the line as an empty one and the later ones keep their numbers; a blank
// inside a string makes two arguments of it.
std::string Line(const std::string& rules, const std::string& vorn, const std::string& project,
                 const std::string& include, const std::string& programs, const std::string& work) {
    return "vornbcc apivorn apivorn.rc " + rules + " ddecom.cpp " + vorn + " " + project + " " +
           include + " " + programs + " " + work;
}

}  // namespace

TEST(DriverLines, ThePlantProjectGivesBothLinesToTheLetter) {
    DriverPlan p = PlanDriver(kPlant);
    ASSERT_EQ(p.refusal, "");
    // The program's name comes from the rules source: plantR.cpp loses its extension and the last
    // letter, which gives plant and so -eapiplant. The include list runs include, working,
    // runtime, project directory, which is not the order of the arguments.
    EXPECT_EQ(p.compilerLine,
              "C:\\bc45\\bin\\bcc32 -b -r -ff -u -X- -A- -AT -i55 -k -v -y -H -5 -p- -pc -Vmv -V "
              "-Jg -RT -xd -x -Od -w- -ff -W -P -T- -eapiplant -nC:\\work "
              "-IC:\\bc45\\include;C:\\vs;C:\\vorn;C:\\work C:\\vorn\\apivorn C:\\vorn\\vars.cpp "
              "C:\\vorn\\dfactres.cpp C:\\vorn\\inf_eng.cpp C:\\vorn\\system.cpp "
              "C:\\vorn\\datafact.cpp C:\\vorn\\numeric.cpp C:\\vorn\\utils.cpp "
              "C:\\vorn\\shell.h C:\\vorn\\VORNapi.h C:\\work\\consts.h C:\\work\\plantR.cpp "
              "C:\\work\\ddecom.cpp");
    EXPECT_EQ(p.resourceLine,
              "C:\\bc45\\bin\\brc32 -v -iC:\\bc45\\include C:\\vorn\\apivorn.rc -feapiplant");
    const DriverNames& n = p.names;
    EXPECT_EQ(n.path[3], "C:\\bc45\\include");
    EXPECT_EQ(n.path[2], "C:\\work");
    // The name table has a full path for ddeml.h, yet the compiler line must not list it.
    EXPECT_EQ(n.file2[10], "C:\\vorn\\ddeml.h");
    EXPECT_EQ(p.compilerLine.find("ddeml.h"), std::string::npos);
}

TEST(DriverLines, OddArgumentsLandInTheirSlots) {
    // Each case bends one argument and checks that the others still land where they belong.
    struct Case {
        const char* name;
        std::string line;
        std::string nom;
        std::string include;          // search 0
        std::string resourceInclude;  // search 2
        std::string project;          // path 2
        std::string work;             // path 0
    } cases[] = {
        {"empty include directory",
         Line("plantR.cpp", "C:\\vorn", "C:\\work", "", "C:\\bc", "C:\\vs"), "plant",
         "-I;C:\\vs;C:\\vorn;C:\\work", "-i", "C:\\work", "C:\\vs"},
        {"empty base name", Line("R.cpp", "C:\\vorn", "C:\\work", "C:\\inc", "C:\\bc", "C:\\vs"),
         "", "-IC:\\inc;C:\\vs;C:\\vorn;C:\\work", "-iC:\\inc", "C:\\work", "C:\\vs"},
        {"empty working directory (trailing blank)",
         Line("plantR.cpp", "C:\\vorn", "C:\\work", "C:\\inc", "C:\\bc", ""), "plant",
         "-IC:\\inc;;C:\\vorn;C:\\work", "-iC:\\inc", "C:\\work", ""},
        {"rules source without a dot",
         Line("plantR", "C:\\vorn", "C:\\work", "C:\\inc", "C:\\bc", "C:\\vs"), "plant",
         "-IC:\\inc;C:\\vs;C:\\vorn;C:\\work", "-iC:\\inc", "C:\\work", "C:\\vs"},
    };
    // An empty include directory leaves "-I;C:\\vs;..." with its leading semicolon, and a bare
    // "-i" for the resource compiler. "R.cpp" gives the empty name, so the option is just "-eapi";
    // "plantR" without a dot still loses its R.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverPlan p = PlanDriver(c.line);
        ASSERT_EQ(p.refusal, "");
        EXPECT_EQ(p.names.nom, c.nom);
        EXPECT_EQ(p.names.exe[0], "-eapi" + c.nom);
        EXPECT_EQ(p.names.exe[1], "-feapi" + c.nom);
        EXPECT_EQ(p.names.search[0], c.include);
        EXPECT_EQ(p.names.search[2], c.resourceInclude);
        EXPECT_EQ(p.names.path[2], c.project);
        EXPECT_EQ(p.names.path[0], c.work);
        EXPECT_EQ(p.names.file2[13], c.project + "\\" + p.names.file1[13]);
        // Searching for the three options with their blanks checks their order and that nothing
        // stands between them.
        EXPECT_NE(
            p.compilerLine.find(" " + p.names.exe[0] + " -n" + c.project + " " + c.include + " "),
            std::string::npos);
        EXPECT_TRUE(p.resourceLine.ends_with(" " + c.resourceInclude +
                                             " C:\\vorn\\apivorn.rc -feapi" + c.nom));
    }
}

TEST(DriverLines, TheLineSplitsAtEveryBlankAndOnlyTheProgramMayBeQuoted) {
    using W = std::vector<std::string>;
    // Two blanks in a row hold an empty argument between them, and a blank at the end is followed
    // by one: "a b  c " gives five parts.
    EXPECT_EQ(SplitDriverLine("a b  c "), (W{"a", "b", "", "c", ""}));
    EXPECT_EQ(SplitDriverLine(""), (W{""}));
    // Quotes after the program are ordinary characters, so "b c" splits at its blank and the
    // halves keep their quote marks.
    EXPECT_EQ(SplitDriverLine("\"C:\\Program Files\\vornbcc.exe\" a \"b c\""),
              (W{"C:\\Program Files\\vornbcc.exe", "a", "\"b", "c\""}));
    // When the line ends right at the closing quote, no empty argument follows.
    EXPECT_EQ(SplitDriverLine("\"C:\\vs\\vornbcc.exe\""), (W{"C:\\vs\\vornbcc.exe"}));
    // Without a closing quote the whole rest of the line, blanks included, is the program.
    EXPECT_EQ(SplitDriverLine("\"unclosed a"), (W{"unclosed a"}));
}

TEST(DriverLines, ArgumentsAreTakenFromAQuotedProgram) {
    // The part taken from kPlant starts at its first blank, so the separator comes along and the
    // nine arguments are the same; the compiler line must not depend on the program's own path.
    DriverPlan p =
        PlanDriver("\"C:\\Program Files\\vornbcc.exe\"" + kPlant.substr(kPlant.find(' ')));
    ASSERT_EQ(p.refusal, "");
    EXPECT_EQ(p.compilerLine, PlanDriver(kPlant).compilerLine);
}

TEST(DriverLines, NothingIsPlannedFromTextsLongerThanTheirTables) {
    // Three characters of "C:\\" and 251 letters make exactly 254, the longest argument accepted.
    std::string arg254 = "C:\\" + std::string(251, 'd');
    std::string arg255 = arg254 + "d";
    struct Case {
        const char* name;
        std::string line;
        const char* refusal;  // nullptr: planned
    } cases[] = {
        {"an argument of 254 characters",
         Line("plantR.cpp", "C:\\v", "C:\\w", "C:\\i", "C:\\b", arg254), nullptr},
        {"an argument of 255 characters",
         Line("plantR.cpp", "C:\\v", "C:\\w", "C:\\i", "C:\\b", arg255),
         "Argument 9 is longer than 254 characters: nothing was compiled."},
        {"a runtime path over 254", Line("plantR.cpp", arg254, "C:\\w", "C:\\i", "C:\\b", "C:\\vs"),
         "The path of apivorn is longer than 254 characters: nothing was compiled."},
        {"a project path over 254", Line("plantR.cpp", "C:\\v", arg254, "C:\\i", "C:\\b", "C:\\vs"),
         "The path of consts.h is longer than 254 characters: nothing was compiled."},
        {"a program directory over 248",
         Line("plantR.cpp", "C:\\v", "C:\\w", "C:\\i", arg254, "C:\\vs"),
         "The compiler's path is longer than 254 characters: nothing was compiled."},
        {"a program name over 254", Line(std::string(249, 'p') + "R", "C:", "C:", "C:", "C:", "C:"),
         "The program's name is longer than 254 characters: nothing was compiled."},
    };
    // Apart from the first two cases, the arguments themselves fit and what is built from them
    // does not. A project directory of 254 with "\\consts.h" makes 263. "\\bcc32" takes 6
    // characters, so a program directory may have at most 248. A rules source of 249 letters and R
    // is 250 long, but "-feapi" with the 249 letters is 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverPlan p = PlanDriver(c.line);
        if (!c.refusal) {
            EXPECT_EQ(p.refusal, "");
            EXPECT_FALSE(p.compilerLine.empty());
        } else {
            EXPECT_EQ(p.refusal, c.refusal);
        }
    }
}

// A blank in a path shifts every later argument: any count but nine is
// refused, naming the argument that looks wrong.
TEST(DriverLines, AnyCountButNineArgumentsIsRefusedNamingTheOneThatLooksWrong) {
    // The fixed start of the refusal; the number of arguments found, without the program, follows
    // it directly.
    const std::string head =
        "vornbcc takes nine arguments separated by single blanks: apivorn apivorn.rc <rules "
        "source> ddecom.cpp <VORN Path> <project directory> <compiler include> <compiler path> "
        "<working directory>. It was given ";
    struct Case {
        std::string line;
        std::string refusal;  // after head
    } cases[] = {
        {Line("plantR.cpp", "C:\\vorn", "C:\\my work", "C:\\inc", "C:\\bc", "C:\\vs"),
         "10. Argument 6 (<project directory>) looks wrong: \"C:\\my work\" holds a blank. "},
        {Line("plantR.cpp", "C:\\vorn", "C:\\w", "C:\\inc", "C:\\bc", "C:\\my work"),
         "10. Argument 9 (<working directory>) looks wrong: \"C:\\my work\" holds a blank. "},
        {Line("my plantR.cpp", "C:\\vorn", "C:\\w", "C:\\inc", "C:\\bc", "C:\\vs"),
         "10. Argument 3 (<rules source>) looks wrong: \"my plantR.cpp\" holds a blank. "},
        {Line("plantR.cpp", "C:\\vorn", "C:\\w", "", "C:\\Program Files\\bc", "C:\\vs"),
         "10. Argument 8 (<compiler path>) looks wrong: \"C:\\Program Files\\bc\" holds a "
         "blank. "},
        {Line("plantR.cpp", "C:\\vorn", "C:\\w", "C:\\i", "C:\\bc", "C:\\vs") + " extra",
         "10. Argument 9 (<working directory>) looks wrong: \"C:\\vs extra\" holds a blank. "},
        {"vornbcc apivorn apivorn.rc plantR.cpp ddecom.cpp C:\\vorn C:\\work C:\\inc C:\\bc",
         "8. The arguments from <working directory> on are missing. "},
        {"vornbcc", "0. The arguments from apivorn on are missing. "},
        {"vornbcc apivorn apivorn.rc plantR.cpp ddecom.cpp vorn C:\\w C:\\i C:\\b C:\\vs x",
         "10. Argument 5 (<VORN Path>) looks wrong: \"vorn\". "},
    };
    // "C:\\my work" as argument 6 arrives as "C:\\my" and "work", which makes ten, and the refusal
    // shows the two joined again. An empty include directory counts as an argument and is not the
    // one blamed. With too few, the first one lacking is named: eight given means the ninth, the
    // working directory. Where no blank explains the count, as with "vorn" for argument 5, the
    // text is quoted without that remark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DriverPlan p = PlanDriver(c.line);
        EXPECT_EQ(p.refusal, head + c.refusal + "Nothing was compiled.");
        // A refused line must leave no compiler line that could be run.
        EXPECT_EQ(p.compilerLine, "");
    }
}

TEST(DriverLines, TheFirstErrorLineIsFoundInTheToolsOutput) {
    struct Case {
        std::string text;
        std::string line;  // empty: none
    } cases[] = {
        {"bcc32 stand-in\r\nZ:\\p\\plantR.cpp:\r\nZ:/p/plantR.cpp: In function 'int f()':\r\n"
         "Z:/p/plantR.cpp:12:5: error: 'x' was not declared\r\n"
         "Z:/p/plantR.cpp:13:5: error: 'y' was not declared\r\n",
         "Z:/p/plantR.cpp:12:5: error: 'x' was not declared"},
        {"Error: source file C:\\x.cpp not found\r\n", "Error: source file C:\\x.cpp not found"},
        {"a.cpp:1:10: fatal error: b.h: No such file or directory\n",
         "a.cpp:1:10: fatal error: b.h: No such file or directory"},
        {"ld: a.o: in function `main':\nmain.cpp:(.text+0x5): undefined reference to `g()'\n",
         "main.cpp:(.text+0x5): undefined reference to `g()'"},
        {"a.cpp:3:1: warning: unused\r\nbcc32: apiplant.exe linked\r\n", ""},
        {"", ""},
    };
    // The line found need not contain the word error: the linker's undefined reference counts,
    // while its "in function" line and a warning do not. Of two errors the first is taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The two values are offsets into the text, the second just past the line and before its
        // CR LF; npos as the first means no error line.
        auto [first, last] = FirstErrorLine(c.text);
        if (c.line.empty()) {
            EXPECT_EQ(first, std::string::npos);
        } else {
            // An ASSERT, because substr throws when its start lies past the end of the text.
            ASSERT_NE(first, std::string::npos);
            EXPECT_EQ(c.text.substr(first, last - first), c.line);
        }
    }
}

TEST(DriverLines, MissingArgumentsKeepTheirPlaceholders) {
    // The vector starts with the program, so "apivorn" is argument 1 and fills file1[0]. The slots
    // whose arguments are absent must equal those of PlaceholderNames().
    DriverNames n = BuildNames({"vornbcc", "apivorn"});
    DriverNames ph = PlaceholderNames();
    EXPECT_EQ(n.file1[0], "apivorn");
    EXPECT_EQ(n.file1[13], ph.file1[13]);
    EXPECT_EQ(n.path, ph.path);
    EXPECT_EQ(ph.tools[0], "c:\\bc45\\bin\\bcc32");
}

TEST(DriverLines, OutputLinesEndWithCrLfInTheTextWindow) {
    // A bare LF gains a CR, and a CR LF pair is left as it is, not given a second CR.
    EXPECT_EQ(EditText("a\nb\r\nc\n\n"), "a\r\nb\r\nc\r\n\r\n");
    // A CR without LF stays alone, and a text without a final line end gets none added.
    EXPECT_EQ(EditText("\nx\r"), "\r\nx\r");
    EXPECT_EQ(EditText(""), "");
}
