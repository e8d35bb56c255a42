/*
 * PlanDriver turns one raw command line into either a refusal or two finished tool command lines,
 * and runs nothing itself. SplitDriverLine cuts the line into words, BuildNames lays them over the
 * placeholder tables, and Derive rebuilds the texts that depend on those tables. The length checks
 * come before the lines are joined. FirstErrorLine and EditText work apart from this, on the
 * output of the tools.
 */
#include "driver/commandlines.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vs {

namespace {

// Argument k (1 to 9) and the slot it fills: in file1 or in path.
struct ArgSlot {
    bool inPath;
    size_t slot;
};
constexpr std::array<ArgSlot, kDriverArgs> kArgSlots{{
    {false, 0},   // "apivorn"
    {false, 1},   // "apivorn.rc"
    {false, 13},  // rules source
    {false, 14},  // "ddecom.cpp"
    {true, 1},    // VORN Path
    {true, 2},    // project directory
    {true, 3},    // compiler include
    {true, 4},    // compiler programs
    {true, 0},    // working directory
}};

// The file2 slots on the compiler's line, in their order.
constexpr std::array<size_t, 13> kCompiled{0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};

constexpr char kCompilerOptionsText[] =
    " -b -r -ff -u -X- -A- -AT -i55 -k -v -y -H"
    " -5 -p- -pc -Vmv -V -Jg -RT -xd"
    " -x -Od -w- -ff -W -P -T- ";

std::string Join(std::string_view dir, std::string_view name) {
    std::string s(dir);
    s += '\\';
    s += name;
    return s;
}

// Must run again after a change to file1 or path, since file2, search, tools, nom and exe are
// built from them. Slots 0 to 11 of file1 lie under path[1], slots 12 to 14 under path[2].
void Derive(DriverNames& n) {
    for (size_t i = 0; i < n.file1.size(); ++i)
        n.file2[i] = Join(i < 12 ? n.path[1] : n.path[2], n.file1[i]);
    n.search[0] = "-I" + n.path[3] + ";" + n.path[0] + ";" + n.path[1] + ";" + n.path[2];
    n.search[1] = "-n" + n.path[2];
    n.search[2] = "-i" + n.path[3];
    n.tools[0] = Join(n.path[4], "bcc32");
    n.tools[1] = Join(n.path[4], "brc32");
    const std::string& rules = n.file1[13];
    // "plantR.cpp" is cut at its first dot to "plantR", and the next step leaves "plant", so
    // exe[0] becomes "-eapiplant". A name without a dot is kept whole here, because substr accepts
    // npos as a length.
    n.nom = rules.substr(0, rules.find('.'));
    if (!n.nom.empty()) n.nom.pop_back();  // the "R" after the project's base name
    n.exe[0] = "-eapi" + n.nom;
    n.exe[1] = "-feapi" + n.nom;
}

std::string TooLong(std::string_view what, size_t limit) {
    return std::string(what) + " is longer than " + std::to_string(limit) +
           " characters: nothing was compiled.";
}

// The nine arguments as the refusal names them.
constexpr std::array<const char*, kDriverArgs> kArgNames{"apivorn",
                                                         "apivorn.rc",
                                                         "<rules source>",
                                                         "ddecom.cpp",
                                                         "<VORN Path>",
                                                         "<project directory>",
                                                         "<compiler include>",
                                                         "<compiler path>",
                                                         "<working directory>"};

// Only s is folded, so end must be given in lower case. The cast keeps bytes above 127 from
// reaching tolower as negative values.
bool EndsWithNoCase(std::string_view s, std::string_view end) {
    if (s.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

// Whether a word could be argument k (1 to 9): a file name of its kind, or a
// directory that is empty or absolute (a drive, or a root or network path).
bool LooksLike(size_t k, std::string_view w) {
    switch (k) {
        case 1:
            return !w.empty() && w.find_first_of("\\/:") == std::string_view::npos;
        case 2:
            return EndsWithNoCase(w, ".rc");
        case 3:
        case 4:
            return EndsWithNoCase(w, ".cpp");
        default:
            return w.empty() || w[0] == '\\' ||
                   (w.size() >= 2 && std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':');
    }
}

// Any count of words but nine arguments means a path held a blank (every
// later argument shifted) or the caller was not the Compile command: say
// which argument looks wrong rather than compile placeholders or shifted
// paths.
std::string WrongCount(const std::vector<std::string>& words) {
    // SplitDriverLine returns at least one word, so this cannot wrap below zero.
    const size_t given = words.size() - 1;
    std::string s = "vornbcc takes nine arguments separated by single blanks: ";
    for (size_t k = 0; k < kDriverArgs; ++k) s += std::string(k ? " " : "") + kArgNames[k];
    s += ". It was given " + std::to_string(given) + ". ";
    auto blank = [&](size_t k, size_t next) {
        return "Argument " + std::to_string(k) + " (" + kArgNames[k - 1] + ") looks wrong: \"" +
               words[k] + " " + words[next] + "\" holds a blank. ";
    };
    size_t k = 1;
    while (k <= std::min(given, kDriverArgs) && LooksLike(k, words[k])) ++k;
    if (k <= std::min(given, kDriverArgs)) {
        // With surplus words, word k may be the tail of the argument before it: "C:\My Work" as
        // argument 5 leaves "C:\My", which passes, and "Work", which fails as argument 6, so 5 is
        // blamed. With "my rules.cpp" as argument 3, "my" itself fails, and the next branch joins
        // it forward.
        if (k > 1 && given > kDriverArgs && LooksLike(k - 1, words[k - 1] + " " + words[k]))
            s += blank(k - 1, k);
        else if (k < given && given > kDriverArgs && LooksLike(k, words[k] + " " + words[k + 1]))
            s += blank(k, k + 1);
        else
            s += "Argument " + std::to_string(k) + " (" + kArgNames[k - 1] + ") looks wrong: \"" +
                 words[k] + "\". ";
    } else if (given > kDriverArgs) {
        s += blank(kDriverArgs, kDriverArgs + 1);
    } else {
        // Fewer than nine were given here, since PlanDriver calls this only for a wrong count.
        // kArgNames counts from 0, so index given is the first argument missing.
        s += std::string("The arguments from ") + kArgNames[given] + " on are missing. ";
    }
    return s + "Nothing was compiled.";
}

}  // namespace

// An empty line gives one empty word, and a trailing blank gives a final empty word, so the ninth
// argument can be passed empty.
std::vector<std::string> SplitDriverLine(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    std::string word;
    if (!line.empty() && line[0] == '"') {
        size_t close = line.find('"', 1);
        if (close == std::string_view::npos) close = line.size();
        word = line.substr(1, close - 1);
        // i stops just past the closing quote, so the blank there ends word 0 in the loop below.
        // Without a closing quote the whole rest of the line is word 0.
        i = close < line.size() ? close + 1 : close;
    }
    for (; i < line.size(); ++i) {
        if (line[i] == ' ') {
            words.push_back(std::move(word));
            word.clear();
        } else {
            word += line[i];
        }
    }
    words.push_back(std::move(word));
    return words;
}

DriverNames PlaceholderNames() {
    DriverNames n;
    n.file1 = {"apivorn.cpp", "apivorn.rc",   "vars.cpp",    "dfactres.cpp", "inf_eng.cpp",
               "system.cpp",  "datafact.cpp", "numeric.cpp", "utils.cpp",    "shell.h",
               "ddeml.h",     "VORNapi.h",    "consts.h",    "plantR.cpp",   "ddecom.cpp"};
    n.path = {"c:\\vs", "c:\\vorn", "c:\\work", "c:\\bc45\\include", "c:\\bc45\\bin", ""};
    Derive(n);
    return n;
}

DriverNames BuildNames(const std::vector<std::string>& words) {
    DriverNames n = PlaceholderNames();
    for (size_t k = 0; k < kDriverArgs && k + 1 < words.size(); ++k) {
        const ArgSlot& a = kArgSlots[k];
        (a.inPath ? n.path[a.slot] : n.file1[a.slot]) = words[k + 1];
    }
    // PlaceholderNames derived its texts from the placeholders, so they are built afresh from the
    // replaced slots.
    Derive(n);
    return n;
}

std::string CompilerLine(const DriverNames& n) {
    std::string s =
        n.tools[0] + kCompilerOptionsText + n.exe[0] + " " + n.search[1] + " " + n.search[0];
    // Slots 1 and 10 are left out: the resource script goes to ResourceLine, and ddeml.h is not
    // named on this line.
    for (size_t i : kCompiled) s += " " + n.file2[i];
    return s;
}

std::string ResourceLine(const DriverNames& n) {
    return n.tools[1] + " -v " + n.search[2] + " " + n.file2[1] + " " + n.exe[1];
}

DriverPlan PlanDriver(std::string_view commandLine) {
    DriverPlan p;
    std::vector<std::string> words = SplitDriverLine(commandLine);
    if (words.size() != kDriverArgs + 1) {
        p.refusal = WrongCount(words);
        return p;
    }
    for (size_t k = 1; k <= kDriverArgs; ++k)
        if (words[k].size() > kSlotMax) {
            p.refusal = TooLong("Argument " + std::to_string(k), kSlotMax);
            return p;
        }
    DriverNames& n = p.names = BuildNames(words);
    // Two parts that each fit can be too long once joined: a directory of 200 characters and a
    // name of 60 make 261 with the backslash, above 254.
    for (size_t i = 0; i < n.file2.size(); ++i)
        if (n.file2[i].size() > kSlotMax) {
            p.refusal = TooLong("The path of " + n.file1[i], kSlotMax);
            return p;
        }
    // exe[0] needs no entry, being one character shorter than exe[1] with the same nom.
    const std::pair<const char*, const std::string*> named[] = {
        {"The compiler's path", &n.tools[0]},
        {"The resource compiler's path", &n.tools[1]},
        {"The program's name", &n.exe[1]},
    };
    for (const auto& [what, text] : named)
        if (text->size() > kSlotMax) {
            p.refusal = TooLong(what, kSlotMax);
            return p;
        }
    // While the file2 slots fit, so do these; checked so that the bound below
    // holds by construction.
    static constexpr const char* kSearchNames[] = {
        "The include option", "The output directory option", "The resource include option"};
    // The include option can just reach the limit: path[3] and path[0] hold up to 254 each,
    // "datafact.cpp" caps path[1] at 241 and "consts.h" caps path[2] at 245, which with "-I" and
    // three semicolons makes 999. Shorter fixed names in file1 could raise that sum.
    for (size_t i = 0; i < n.search.size(); ++i)
        if (n.search[i].size() > kSearchMax) {
            p.refusal = TooLong(kSearchNames[i], kSearchMax);
            return p;
        }
    // With every slot and option within its table, both lines fit theirs.
    static_assert(kSlotMax + sizeof kCompilerOptionsText + kSlotMax + 2 * (kSearchMax + 1) +
                      kCompiled.size() * (kSlotMax + 1) <=
                  kLiniaMax);
    p.compilerLine = CompilerLine(n);
    p.resourceLine = ResourceLine(n);
    return p;
}

// Has to agree with the "-eapi" and "-n" options on the compiler's line: nom "plant" in c:\work
// gives c:\work\apiplant.exe.
std::string ProgramFile(const DriverNames& n) {
    return Join(n.path[2], "api" + n.nom + ".exe");
}

std::pair<size_t, size_t> FirstErrorLine(std::string_view text) {
    for (size_t begin = 0; begin < text.size();) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        size_t stop = end;
        if (stop > begin && text[stop - 1] == '\r') --stop;
        std::string line(text.substr(begin, stop - begin));
        for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
        // A plain "error" counts only at the line's start or after a colon and blank, so a summary
        // such as "0 errors" is passed over.
        if (line.starts_with("error") || line.find(": error") != std::string::npos ||
            line.find("fatal error") != std::string::npos ||
            line.find("undefined reference") != std::string::npos)
            return {begin, stop};
        begin = end + 1;
    }
    return {std::string_view::npos, std::string_view::npos};
}

std::string EditText(std::string_view output) {
    std::string s;
    s.reserve(output.size());
    for (size_t i = 0; i < output.size(); ++i) {
        // A LF at offset 0 has no byte before it, so that test comes first. An existing CR LF
        // passes unchanged.
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) s += '\r';
        s += output[i];
    }
    return s;
}

}  // namespace vs
